/*
 * Presents several speech engines as one: a start picks the engine by kind, and later calls and
 * platform messages go to that engine. Before the first start there is none, so speaking, stopping
 * and shutting down do nothing and the queries report idle, no failure and no texts.
 */
#include "engines/engine_dispatcher.h"

#include "engines/espeak_adapter.h"
#include "engines/speech_dispatcher_adapter.h"
#include "platform/platform.h"

namespace zb {

namespace {

constexpr uint16_t kStartPollMs = 50;

}  // namespace

EngineDispatcher::EngineDispatcher(Platform& platform, EventPump& pump, WaveOut& waveOut,
                                   const std::string& speechHelper)
    : platform_(platform),
      pump_(pump),
      espeak_(std::make_unique<EspeakAdapter>(platform, pump, waveOut, speechHelper)),
      speechDispatcher_(std::make_unique<SpeechDispatcherAdapter>(
          platform, pump, waveOut, VoiceLibrary::SpeechDispatcher, speechHelper)),
      espeakKind54_(std::make_unique<SpeechDispatcherAdapter>(
          platform, pump, waveOut, VoiceLibrary::Espeak, speechHelper)) {
  // The engines' notifications are handled as messages are processed, on
  // the main thread, whichever wait is pumping.
  platform_.SetMessageListener(this);
}

EngineDispatcher::~EngineDispatcher() {
  // Clears the listener only while it is still this object, so that one installed later stays in
  // place.
  if (platform_.messageListener() == this) platform_.SetMessageListener(nullptr);
}

void EngineDispatcher::OnMessage() {
  if (active_) active_->OnMessage();
}

void EngineDispatcher::SetEngine(int32_t kind, SpeechEngine* engine) {
  overrideKind_ = kind;
  overrideEngine_ = engine;
}

SpeechEngine* EngineDispatcher::EngineFor(int32_t kind) {
  // The override wins for its one kind, and a null override brings the built-in choice back. The
  // result is null for the Quiva kind until an engine has been set.
  if (overrideEngine_ && kind == overrideKind_) return overrideEngine_;
  switch (kind) {
    case kQuivaKind: return quiva_;
    case kSpeechDispatcherKind: return speechDispatcher_.get();
    case kEspeakKind54: return espeakKind54_.get();
    default: return espeak_.get();
  }
}

bool EngineDispatcher::EngineStart(int32_t voice, int32_t speed, int32_t pitch, int32_t kind,
                                   const std::string& outputFile) {
  activeEngineKind_ = kind;
  // Set before the start because the wait below pumps messages, and OnMessage passes them to the
  // active engine. It stays set when the start fails.
  active_ = EngineFor(kind);
  if (active_ == nullptr) return false;
  const bool started = active_->EngineStart(voice, speed, pitch, kind, outputFile);
  if (started) {
    while (EngineBusy(true)) pump_.Pause(kStartPollMs);
  }
  return started;
}

void EngineDispatcher::EngineShutdown() {
  if (active_) active_->EngineShutdown();
}

void EngineDispatcher::EngineSpeak(std::string_view text) {
  if (active_) active_->EngineSpeak(text);
}

bool EngineDispatcher::EngineBusy(bool textOnly) {
  // Pumping comes first so that notifications already queued reach the engine before it is asked;
  // it happens even with no engine active.
  pump_.PumpMessages();
  return active_ != nullptr && active_->EngineBusy(textOnly);
}

void EngineDispatcher::EngineStop() {
  if (active_) active_->EngineStop();
}

bool EngineDispatcher::EngineFailed() const { return active_ != nullptr && active_->EngineFailed(); }

std::vector<std::string> EngineDispatcher::EngineTakeLostTexts() {
  return active_ != nullptr ? active_->EngineTakeLostTexts() : std::vector<std::string>{};
}

}  // namespace zb

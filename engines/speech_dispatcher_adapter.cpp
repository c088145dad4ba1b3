#include "engines/speech_dispatcher_adapter.h"

#include <algorithm>

#include "platform/platform.h"
#include "engines/engine_messages.h"
#include "engines/engine_text.h"
#include "engines/espeak_voices.h"

namespace zb {

namespace {

constexpr std::chrono::milliseconds kCompletionWait{20};
constexpr uint16_t kStopPauseMs = 50;
constexpr uint16_t kShutdownPauseMs = 300;
constexpr int32_t kDaemonRatePerStep = 10;

}  // namespace

SpeechDispatcherAdapter::SpeechDispatcherAdapter(Platform& platform, EventPump& pump,
                                                 WaveOut& waveOut, VoiceLibrary library,
                                                 std::string helper)
    : HelperVoiceAdapter(platform, pump, waveOut,
                         library == VoiceLibrary::Espeak ? "espeak" : "speechd", std::move(helper)),
      platform_(platform),
      library_(library) {}

bool SpeechDispatcherAdapter::EngineStart(int32_t voice, int32_t speed, int32_t /*pitch*/,
                                          int32_t /*kind*/, const std::string& outputFile) {
  const bool daemon = library_ == VoiceLibrary::SpeechDispatcher;
  if (daemon && !outputFile.empty()) return false;
  if (!voice_.Start(outputFile)) return false;
  std::vector<helper::VoiceEntry> voices = voice_.voices();
  if (!daemon) voices = OrderEspeakVoices(std::move(voices));
  if (voices.empty()) {
    voice_.Shutdown();
    return false;
  }
  const int32_t count = static_cast<int32_t>(std::min<size_t>(voices.size(), INT32_MAX));
  if (voice < 1 || voice > count) {
    voice = 1;
    speed = 0;
  }
  voiceName_ = voices[static_cast<size_t>(voice - 1)].identifier;
  rate_ = speed;
  helper::SettingsInfo settings;
  settings.voice = voiceName_;
  if (daemon) {
    settings.rate = std::clamp(speed, -10, 10) * kDaemonRatePerStep;
  } else if (speed != 0) {
    settings.rate = WordsPerMinuteFromSapi5Rate(speed);
  }
  voice_.Configure(settings);
  return true;
}

void SpeechDispatcherAdapter::EngineShutdown() {
  if (!voice_.started()) return;
  while (EngineBusy(false)) pump_.Pause(kShutdownPauseMs);
  voice_.Shutdown();
}

// An empty text is spoken as a blank; a text the voice cannot take is kept
// as lost, for the voice that takes over.
void SpeechDispatcherAdapter::EngineSpeak(std::string_view text) {
  std::string utf8 = text.empty() ? std::string(" ") : EngineUtf8(CutToEngineBuffer(text));
  voice_.Speak(utf8, text);
}

bool SpeechDispatcherAdapter::Complete() {
  voice_.Process();
  return !voice_.TextsInFlight() && !voice_.audioActive() && !voice_.SamplesWaiting();
}

// Waits a little for the end; while speech goes on, a posted message wakes
// whoever waits for the next message so that it tests again.
bool SpeechDispatcherAdapter::EngineBusy(bool /*textOnly*/) {
  if (Complete()) return false;
  voice_.WaitForNews(kCompletionWait);
  if (Complete()) return false;
  PostEngineMessage(platform_);
  return true;
}

void SpeechDispatcherAdapter::EngineStop() {
  voice_.Cancel();
  pump_.Pause(kStopPauseMs);
}

}  // namespace zb

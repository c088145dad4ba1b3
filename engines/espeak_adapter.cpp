#include "engines/espeak_adapter.h"

#include "audio/wave_out.h"
#include "engines/engine_text.h"
#include "engines/espeak_voices.h"

namespace zb {

namespace {

constexpr uint16_t kPendingTextPauseMs = 20;

}  // namespace

EspeakAdapter::EspeakAdapter(Platform& platform, EventPump& pump, WaveOut& waveOut,
                             std::string helper)
    : HelperVoiceAdapter(platform, pump, waveOut, "espeak", std::move(helper)),
      waveOut_(waveOut) {
  voice_.SetNotices({
      .textStarted = [this] { ++pendingText_; },
      .textDone =
          [this] {
            if (pendingText_ > 0) --pendingText_;
          },
      .audioStarted = [this] { audioActive_ = true; },
      .audioStopped = [this] { audioActive_ = false; },
  });
}

void EspeakAdapter::Reset() {
  pendingText_ = 0;
  audioActive_ = false;
}

bool EspeakAdapter::EngineStart(int32_t voice, int32_t speed, int32_t pitch, int32_t /*kind*/,
                                const std::string& outputFile) {
  Reset();
  if (!voice_.Start(outputFile)) return false;
  const std::vector<helper::VoiceEntry> modes = OrderEspeakVoices(voice_.voices());
  if (modes.empty()) {
    voice_.Shutdown();
    return false;
  }
  helper::SettingsInfo settings;
  modeName_ = modes[VoiceIndex(voice == 0 ? 1 : voice, modes.size())].identifier;
  settings.voice = modeName_;
  settings.rate = EspeakWordsPerMinute(speed);
  if (pitch != 0) settings.pitch = EspeakPitchFromHertz(pitch);
  voice_.Configure(settings);
  return true;
}

void EspeakAdapter::EngineShutdown() {
  voice_.Shutdown();
  Reset();
}

void EspeakAdapter::EngineSpeak(std::string_view text) {
  std::string_view trimmed = TrimBlanksAndControls(text);
  if (trimmed.empty()) return;
  std::string utf8;
  if (trimmed.size() == 1 && trimmed[0] >= '0' && trimmed[0] <= '9') {
    utf8 = std::string(trimmed) + ".";
  } else {
    utf8 = EngineUtf8(CutToEngineBuffer(trimmed));
  }
  if (!voice_.started()) return;
  if (waveOut_.settings().stopOnKey && pump_.KeyWaiting()) return;
  if (pendingText_ > 0) pump_.Pause(kPendingTextPauseMs);
  if (!voice_.Speak(utf8, text)) EngineStop();
}

// Texts handed over but not yet begun count as in progress too: a key that
// arrives before the engine's begin must still stop them. Samples a waiting
// key kept from our audio output are audio still to come, even once their
// text has ended: the key's stop must drop them.
bool EspeakAdapter::EngineBusy(bool textOnly) {
  voice_.Process();
  const bool text = pendingText_ > 0 || voice_.TextsNotBegun();
  return textOnly ? text : text || audioActive_ || voice_.SamplesWaiting();
}

// Our audio output is silenced by the caller; the engine drops its queue
// at once, so no settling pauses are needed around the reset.
void EspeakAdapter::EngineStop() {
  if (audioActive_ || voice_.TextsInFlight() || voice_.SamplesWaiting()) voice_.Cancel();
  Reset();
}

}  // namespace zb

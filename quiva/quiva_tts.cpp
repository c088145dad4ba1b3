/*
 * Joins the Quiva engine to the program: start, speak, busy test, stop and shutdown go on to the
 * engine, and the speed and pitch settings become its ratios. The busy test also acts: a waiting
 * key makes it stop the speech.
 */
#include "quiva/quiva_tts.h"

#include <algorithm>

#include "audio/wave_out.h"
#include "platform/event_pump.h"
#include "platform/platform.h"

namespace zb::quiva {

// Neither sped up nor shortened by dropped periods.
void WaveOutAudio::PlayWaveImage(const uint8_t* image, size_t size) {
  waveOut_.PlayWaveImage(image, size, PlaybackOptions{});
}

void WaveOutAudio::StopSound() { waveOut_.StopSound(); }

bool WaveOutAudio::SoundPlaying() { return waveOut_.SoundPlaying(); }

double PitchRatioOf(int32_t pitch) {
  // Pitch 0 gives 1.0, 11 gives 2.0 and -7 gives 4/11, about 0.36.
  return (std::clamp(pitch, kLowestPitch, kHighestPitch) + 11.0) / 11.0;
}

double DurationRatioOf(int32_t speed) {
  // Faster speech means shorter phonemes: speed 0 gives 0.8, 10 about 0.13 and -10 about 1.47.
  return 0.8 - std::clamp(speed, kSlowestSpeed, kFastestSpeed) / 15.0;
}

// Members are built in the order of their declaration: settings_ and engine_ both use registry_,
// so it must stay declared before them.
QuivaTts::QuivaTts(EventPump& pump, Platform& platform, WaveOut& waveOut,
                   const ConfigReader& readConfig, const std::string& systemDir,
                   const std::string& dataRoot, MbrolaLoader loader, MessageBoxHook showMessage)
    : pump_(pump),
      platform_(platform),
      registry_(systemDir),
      settings_(LoadQuivaSettings(readConfig, registry_, dataRoot)),
      audio_(waveOut),
      engine_(&audio_, std::move(loader), registry_, std::move(showMessage)) {
  engine_.SetConfiguredLibrary(settings_.library);
}

bool QuivaTts::QuivaStart(int32_t, int32_t speed, int32_t pitch, std::string outputFile) {
  // The name must be set first, because QuivaOpen creates the file.
  engine_.QuivaSetOutputFile(std::move(outputFile));
  const bool ok = engine_.QuivaOpen(settings_.database, settings_.rulesFile,
                                    settings_.exceptionsFile, settings_.abbreviationsFile,
                                    settings_.prosodyFile, settings_.diphonesFile);
  engine_.QuivaSetRates(PitchRatioOf(pitch), DurationRatioOf(speed));
  return ok;
}

// Lets the speech finish, but a waiting key ends the wait, since QuivaBusy then stops the sound
// and gives false.
void QuivaTts::QuivaShutdown() {
  while (QuivaBusy()) pump_.Pause(500);
  QuivaStop();
  engine_.QuivaClose();
}

void QuivaTts::QuivaSpeak(std::string_view text) {
  engine_.QuivaSynthesize(text);
  PostWakeMessage();
}

bool QuivaTts::QuivaBusy() {
  bool playing = engine_.QuivaPlaying();
  if (pump_.KeyWaiting()) {
    QuivaStop();
    playing = false;
  }
  PostWakeMessage();
  return playing;
}

void QuivaTts::QuivaStop() {
  engine_.QuivaCancel();
  PostWakeMessage();
}

void QuivaTts::PostWakeMessage() {
  Event event;
  event.type = EventType::Message;
  event.message = kSpeechWakeMessage;
  platform_.PostEvent(event);
}

}  // namespace zb::quiva

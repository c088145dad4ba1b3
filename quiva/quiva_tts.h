#pragma once
// The Quiva engine as the engine dispatcher reaches it, as engine kind 3:
// start with the settings read at start-up, speak a text, report and stop
// the audio, shut down. Every call but start posts window message 2980,
// which wakes a loop waiting for the end of speech.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engines/speech_engine.h"
#include "quiva/quiva_engine.h"
#include "quiva/quiva_settings.h"

namespace zb {
class EventPump;
class Platform;
class WaveOut;
}  // namespace zb

namespace zb::quiva {

constexpr uint32_t kSpeechWakeMessage = 2980;

// Plays the engine's images through the program's audio output, at their
// own rate and sample size whatever the output's speech settings are.
class WaveOutAudio : public QuivaAudio {
 public:
  explicit WaveOutAudio(WaveOut& waveOut) : waveOut_(waveOut) {}
  void PlayWaveImage(const uint8_t* image, size_t size) override;
  void StopSound() override;
  bool SoundPlaying() override;

 private:
  WaveOut& waveOut_;
};

class QuivaTts final : public SpeechEngine {
 public:
  // Constructing it is the start-up step LoadQuivaSettings: [QUIVATTS] is
  // read whether or not the engine is ever started.
  QuivaTts(EventPump& pump, Platform& platform, WaveOut& waveOut, const ConfigReader& readConfig,
           const std::string& systemDir, const std::string& dataRoot, MbrolaLoader loader,
           MessageBoxHook showMessage);

  bool QuivaStart(int32_t voice, int32_t speed, int32_t pitch, std::string outputFile);
  void QuivaShutdown();
  void QuivaSpeak(std::string_view text);
  bool QuivaBusy();
  void QuivaStop();

  // The engine's operations are the ones above. The engine tells no text
  // from its audio, so the busy test ignores textOnly.
  bool EngineStart(int32_t voice, int32_t speed, int32_t pitch, int32_t /*kind*/,
                   const std::string& outputFile) override {
    return QuivaStart(voice, speed, pitch, outputFile);
  }
  void EngineShutdown() override { QuivaShutdown(); }
  void EngineSpeak(std::string_view text) override { QuivaSpeak(text); }
  bool EngineBusy(bool /*textOnly*/) override { return QuivaBusy(); }
  void EngineStop() override { QuivaStop(); }
  bool EngineFailed() const override { return engine_.Failed(); }
  std::vector<std::string> EngineTakeLostTexts() override { return engine_.TakeLostTexts(); }

  const QuivaSettings& settings() const { return settings_; }
  QuivaEngine& engine() { return engine_; }

 private:
  void PostWakeMessage();

  EventPump& pump_;
  Platform& platform_;
  RegistryStore registry_;
  QuivaSettings settings_;
  WaveOutAudio audio_;
  QuivaEngine engine_;
};

// Pitch ratio (pitch + 11) / 11 and duration ratio 0.8 - speed / 15, for a
// pitch (TOM) in kLowestPitch..kHighestPitch and a speed (VELOCIDADE) in
// -10..10; a value outside is taken as the nearer end. The lowest pitch
// keeps the bottom level of the shipped prosody (68 % of 200 Hz) near
// 50 Hz; below it the voice would fall to 0 Hz and be refused.
inline constexpr int32_t kLowestPitch = -7;
inline constexpr int32_t kHighestPitch = 11;
inline constexpr int32_t kSlowestSpeed = -10;
inline constexpr int32_t kFastestSpeed = 10;
double PitchRatioOf(int32_t pitch);
double DurationRatioOf(int32_t speed);

}  // namespace zb::quiva

#pragma once
// The engine of kind 4 and of every kind without an engine of its own:
// espeak-ng in our helper process, with the behaviour of the classic speech
// interface's engines: a mode chosen by number, speed and pitch set once,
// texts handed over asynchronously, and progress followed by two counters
// that the engine's notifications move (`pendingText` from the begin and
// end of each text, `audioActive` from our audio output playing its
// samples). See espeak_voices.h for how voice, speed and pitch are read.
#include <cstdint>
#include <string>

#include "tradutor/engine/helper_voice.h"
#include "tradutor/engine/speech_engine.h"

namespace zb {

class Console;
class Platform;
class WaveOut;

class Sapi4Adapter : public SpeechEngine {
 public:
  Sapi4Adapter(Platform& platform, Console& console, WaveOut& waveOut);

  bool Start(int32_t voice, int32_t speed, int32_t pitch, const std::string& outputFile) override;
  void Shutdown() override;
  void Speak(std::string_view text) override;
  bool Busy(bool textOnly) override;
  void Stop() override;
  void OnMessage() override { voice_.Process(); }
  bool Failed() const override { return voice_.failed(); }

  int32_t pendingText = 0;  // texts the engine has started and not finished
  bool audioActive = false;
  // The identifier of the espeak-ng voice the last start chose.
  const std::string& modeName() const { return modeName_; }
  HelperVoice& voice() { return voice_; }

 private:
  Console& console_;
  WaveOut& waveOut_;
  HelperVoice voice_;
  std::string modeName_;
};

}  // namespace zb

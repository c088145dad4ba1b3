#pragma once
// The engine of kind 4 and of every kind without an engine of its own:
// espeak-ng in our helper process, with the behaviour of the classic speech
// interface's engines: a mode chosen by number, speed and pitch set once,
// texts handed over asynchronously, and progress followed by two counters
// that the engine's notifications move (texts pending, from the begin and
// end of each text; audio active, from our audio output playing its
// samples). See espeak_voices.h for how voice, speed and pitch are read.
#include <cstdint>
#include <string>

#include "engines/helper_voice_adapter.h"

namespace zb {

class EspeakAdapter : public HelperVoiceAdapter {
 public:
  EspeakAdapter(Platform& platform, EventPump& pump, WaveOut& waveOut, std::string helper);

  bool EngineStart(int32_t voice, int32_t speed, int32_t pitch, int32_t kind,
                   const std::string& outputFile) override;
  void EngineShutdown() override;
  void EngineSpeak(std::string_view text) override;
  bool EngineBusy(bool textOnly) override;
  void EngineStop() override;

  // Texts the engine has started and not finished.
  int32_t pendingText() const { return pendingText_; }
  bool audioActive() const { return audioActive_; }
  // The identifier of the espeak-ng voice the last start chose.
  const std::string& modeName() const { return modeName_; }

 private:
  void Reset();

  WaveOut& waveOut_;
  std::string modeName_;
  int32_t pendingText_ = 0;
  bool audioActive_ = false;
};

}  // namespace zb

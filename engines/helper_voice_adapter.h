#pragma once
// What the adapters over a helper-process engine share: the engine's voice
// in our helper process, its notifications handled on every engine message,
// and its failure handed on to the dispatcher.
#include <string>

#include "engines/helper_voice.h"
#include "engines/speech_engine.h"

namespace zb {

class EventPump;
class Platform;
class WaveOut;

class HelperVoiceAdapter : public SpeechEngine {
 public:
  void OnMessage() override { voice_.Process(); }
  bool EngineFailed() const override { return voice_.failed(); }
  std::vector<std::string> EngineTakeLostTexts() override { return voice_.TakeLostTexts(); }
  HelperVoice& voice() { return voice_; }

 protected:
  // `engine` is the helper's argument: "espeak" or "speechd"; `helper` the
  // helper program's path.
  HelperVoiceAdapter(Platform& platform, EventPump& pump, WaveOut& waveOut, std::string engine,
                     std::string helper)
      : pump_(pump), voice_(platform, waveOut, std::move(engine), std::move(helper)) {}

  EventPump& pump_;
  HelperVoice voice_;
};

}  // namespace zb

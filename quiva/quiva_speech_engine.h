#pragma once
// The Quiva engine as engine kind 3 of the engine dispatcher: each of the
// five operations goes to the wrapper's own. The engine tells no text from
// its audio, so the busy test ignores textOnly.
#include <cstdint>
#include <string>
#include <string_view>

#include "quiva/quiva_tts.h"
#include "engines/speech_engine.h"

namespace zb::quiva {

class QuivaSpeechEngine : public SpeechEngine {
 public:
  explicit QuivaSpeechEngine(QuivaTts& tts) : tts_(tts) {}

  bool Start(int32_t voice, int32_t speed, int32_t pitch, const std::string& outputFile) override {
    return tts_.QuivaStart(voice, speed, pitch, outputFile);
  }
  void Shutdown() override { tts_.QuivaShutdown(); }
  void Speak(std::string_view text) override { tts_.QuivaSpeak(text); }
  bool Busy(bool /*textOnly*/) override { return tts_.QuivaBusy(); }
  void Stop() override { tts_.QuivaStop(); }
  bool Failed() const override { return tts_.engine().Failed(); }
  std::vector<std::string> TakeLostTexts() override { return tts_.engine().TakeLostTexts(); }

 private:
  QuivaTts& tts_;
};

}  // namespace zb::quiva

#pragma once
// One external engine as the speech front end drives it: the operations
// every engine kind offers, which the dispatcher offers too, over the engine
// it chose. Texts arrive in code page 1252, as the front end has them; each
// engine converts at its own edge.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;
  // Starts the engine; true when it runs. `kind` is the engine kind asked
  // for ([SERVFALA] TIPOSAPI): the dispatcher starts the engine of that
  // kind, an engine of one kind ignores it. An empty `outputFile` speaks
  // aloud; otherwise the speech goes to that WAV file.
  virtual bool EngineStart(int32_t voice, int32_t speed, int32_t pitch, int32_t kind,
                           const std::string& outputFile) = 0;
  virtual void EngineShutdown() = 0;
  // Asynchronous: returns once the text is handed over.
  virtual void EngineSpeak(std::string_view text) = 0;
  // True while text is in progress (textOnly) or, with false, also while
  // the engine's audio plays.
  virtual bool EngineBusy(bool textOnly) = 0;
  virtual void EngineStop() = 0;
  // Called on the main thread for every engine message and every returned
  // audio slot: the engine's notifications are handled here.
  virtual void OnMessage() {}
  // True once the engine has given up (it failed again and again): the
  // built-in voice speaks from then on.
  virtual bool EngineFailed() const { return false; }
  // The texts it was given and lost (its process ended or was ended with
  // them, or could not take them), oldest first, in code page 1252; each
  // is given once. The built-in voice speaks them, so no line goes unsaid.
  virtual std::vector<std::string> EngineTakeLostTexts() { return {}; }
};

}  // namespace zb

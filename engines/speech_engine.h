#pragma once
// One external engine behind the dispatcher: the five operations every
// engine kind offers. Texts arrive in code page 1252, as the front end has
// them; each engine converts at its own edge.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;
  virtual bool Start(int32_t voice, int32_t speed, int32_t pitch, const std::string& outputFile) = 0;
  virtual void Shutdown() = 0;
  // Asynchronous: returns once the text is handed over.
  virtual void Speak(std::string_view text) = 0;
  virtual bool Busy(bool textOnly) = 0;
  virtual void Stop() = 0;
  // Called on the main thread for every engine message and every returned
  // audio slot: the engine's notifications are handled here.
  virtual void OnMessage() {}
  // True once the engine has given up (it failed again and again): the
  // built-in voice speaks from then on.
  virtual bool Failed() const { return false; }
  // The texts it was given and lost (its process ended or was ended with
  // them, or could not take them), oldest first, in code page 1252; each
  // is given once. The built-in voice speaks them, so no line goes unsaid.
  virtual std::vector<std::string> TakeLostTexts() { return {}; }
};

}  // namespace zb

#pragma once
// The 80 x 25 character-cell console, as one module object that owns and
// connects its four parts: the text screen (buffer and text device), the
// window (painting and display settings), keyboard input (key queue and
// braille) and the event loop. Callers use the part they need; what only
// waits and pumps takes the event loop (events()) as an EventPump.
#include <cstdint>
#include <memory>

#include "console/console_window.h"
#include "console/event_loop.h"
#include "console/keyboard.h"
#include "console/text_screen.h"
#include "platform/configuration.h"
#include "platform/platform.h"

namespace zb {

class Console final {
 public:
  // The display settings come from `configuration` when the console opens;
  // the window's title is its program path.
  Console(Platform& platform, Configuration& configuration);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  TextScreen& screen();
  const TextScreen& screen() const;
  ConsoleWindow& window();
  const ConsoleWindow& window() const;
  Keyboard& keyboard();
  EventLoop& events();
  Platform& platform();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace zb

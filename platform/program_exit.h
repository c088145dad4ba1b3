#pragma once
// Ending the program from deep inside a wait (a quit message, Ctrl+Break, the
// window closed, the game's end) unwinds to main() with this, so every
// module's shut-down step runs on the way out and tests can catch it.
namespace zb {

struct ProgramExit {
  int code = 0;
};

}  // namespace zb

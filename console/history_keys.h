#pragma once
// Where the speech history plugs into the keyboard's key handlers. Alt+Up,
// Alt+Down and Alt+Insert are taken before the key queue, so the program
// never sees them; every other key leaves the history.
#include <cstdint>

namespace zb {

class HistoryKeys {
 public:
  virtual ~HistoryKeys() = default;
  // A key-down with Alt held and Ctrl up: true when it is a history key
  // (it is then consumed).
  virtual bool HistoryKeyDown(uint8_t virtualKey) = 0;
  // Any other key-down (modifier keys alone excepted).
  virtual void LeaveHistory() = 0;
  // The console waits for a key with none queued: a safe point to say what
  // a history key asked for.
  virtual void KeyWaitIdle() = 0;
};

}  // namespace zb

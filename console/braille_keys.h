#pragma once
// Where the braille keyboard mode plugs into the keyboard's key handlers.
// Until one is installed, braille mode counts as off for typing; the
// configured mode is still stored in the keyboard (Keyboard::brailleMode).
#include <cstdint>

namespace zb {

class BrailleKeys {
 public:
  virtual ~BrailleKeys() = default;
  // A key-down while braille mode is on and Ctrl is up: true when it is a
  // chord key (the key is then consumed).
  virtual bool BrailleKeyDown(uint8_t virtualKey) = 0;
  // A key-up while braille mode is on: true when handled.
  virtual bool BrailleKeyUp(uint8_t virtualKey) = 0;
  // Switches the mode (with its tones) and stores it with Keyboard::StoreBrailleMode.
  virtual void SetBrailleMode(int32_t mode) = 0;
};

}  // namespace zb

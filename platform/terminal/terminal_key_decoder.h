#pragma once
// Turns the bytes a terminal sends for key presses (escape sequences, control
// bytes, UTF-8) into the key events the window backend delivers: KeyDown (or
// SysKeyDown when Alt is held without Ctrl) with a Windows virtual key, the
// translated Char when the key makes one, then KeyUp. Pure: bytes in, events
// out; a sequence split across reads waits for its remaining bytes. The
// terminal's quit key, Ctrl+Backslash (byte 28), is Ctrl+Break, virtual key 3.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event.h"

namespace zb {

// One event and the modifier state the terminal reported with it.
struct DecodedKey {
  Event event;
  Modifiers modifiers;
};

class TerminalKeyDecoder {
 public:
  // A lone Esc is told from the start of a sequence by silence: this long (ms)
  // without a further byte.
  static constexpr uint64_t kLoneEscapeWaitMs = 50;

  // `eraseByte` is the byte the terminal sends for Backspace (its erase
  // character, 127 or 8); the other of the two is Ctrl+Backspace.
  explicit TerminalKeyDecoder(uint8_t eraseByte = 127);

  // Decodes every complete key in `bytes` (after what is pending) into `out`.
  void Feed(std::string_view bytes, std::vector<DecodedKey>& out);
  // The terminal has been silent: whatever is pending is taken as it stands
  // (a lone Esc becomes the Esc key).
  void Flush(std::vector<DecodedKey>& out);
  bool HasPending() const { return !pending_.empty(); }

 private:
  void Decode(bool final, std::vector<DecodedKey>& out);

  uint8_t eraseByte_;
  std::string pending_;
  bool skipping_ = false;  // inside an overlong sequence, dropped up to its end
};

}  // namespace zb

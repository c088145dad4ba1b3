#pragma once
// The keys that produce extended codes (0 followed by a code), and the codes
// of Alt with a letter or digit, in the manner of the PC keyboard interface.
#include <cstdint>
#include <optional>

namespace zb {

struct KeyTableEntry {
  uint8_t virtualKey;
  uint8_t code;
  uint8_t ctrlCode;  // 255 also marks the one key whose Shift variant differs
};

// The extended code of a key, or nothing when the key has none.
std::optional<uint8_t> ExtendedKeyCode(uint32_t virtualKey, bool ctrl, bool shift);

// The code of Alt with a letter A .. Z (its set-1 scan code) or a digit
// (1 -> 120 .. 9 -> 128, 0 -> 129); nothing for other keys.
std::optional<uint8_t> AltKeyCode(uint32_t virtualKey);

}  // namespace zb

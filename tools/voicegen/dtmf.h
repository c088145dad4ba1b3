#pragma once
// Dial tones: the sum of one row and one column frequency of the telephone
// keypad, as unsigned 8-bit samples at 11 025 Hz.
#include <cstdint>
#include <vector>

namespace zb::voicegen {

// `key` is '0'..'9', '*' or '#'; an unknown key gives no samples.
std::vector<uint8_t> DialTone(char key, int milliseconds);

}  // namespace zb::voicegen

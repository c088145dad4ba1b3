/*
 * Computes a key's tone directly: the key's place in the keypad string selects two frequencies,
 * whose sines are summed, then faded and converted by the dsp.cpp functions.
 */
#include "tools/voicegen/dtmf.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "tools/voicegen/dsp.h"

namespace zb::voicegen {

std::vector<uint8_t> DialTone(char key, int milliseconds) {
  constexpr std::string_view kKeys = "123456789*0#";
  constexpr double kRows[4] = {697, 770, 852, 941};  // Hz
  constexpr double kColumns[3] = {1209, 1336, 1477};
  const size_t k = kKeys.find(key);
  if (k == std::string_view::npos) return {};
  // '6' has index 5: row 5 / 3 = 1 (770 Hz), column 5 % 3 = 2 (1477 Hz).
  const double low = kRows[k / 3], high = kColumns[k % 3];
  const size_t count = static_cast<size_t>(11025 * milliseconds / 1000);
  std::vector<float> tone(count);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / 11025.0;
    // Half amplitude each keeps the sum within -1..1, so the gain of 90 gives bytes from 38 to
    // 218.
    tone[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * low * t) +
                                 0.5 * std::sin(2 * std::numbers::pi * high * t));
  }
  ApplyFades(tone, 55);  // 5 ms, so the tone starts and stops without a click
  return ToUnsigned8(tone, 90.0f);
}

}  // namespace zb::voicegen

// Any bytes as a unit name, as our phoneme text and as espeak-ng mnemonics:
// no crash, no read outside the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/support/phoneme_compare.h"
#include "tools/voicegen/unit_phonemes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)zb::voicegen::UnitToEspeakPhonemes(text);
  const auto ours = zb::voicebench::FromOurPhonemeText(text);
  const auto theirs = zb::voicebench::FromEspeak(text);
  (void)zb::voicebench::SamePhonemes(ours, theirs, true);
  return 0;
}

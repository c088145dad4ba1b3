// The unit splitter alone on any phoneme text: words between "[" "/" "]",
// groups split from both ends, unit names, pauses. The letter rules before
// it are fuzzed with it in fuzz_text_to_phonemes; here every input reaches
// the splitter as written.
#include <cstddef>
#include <cstdint>

#include "fuzz/tradutor/discarding_target.h"
#include "tradutor/unit_splitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  zb::fuzz::DiscardingTarget target;
  zb::UnitSplitter splitter(target);
  // The first byte: punctuation spelled or paused.
  splitter.SplitText(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                     data[0] & 1, 100);
  return 0;
}

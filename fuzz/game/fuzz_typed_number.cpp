// Any bytes typed as an answer: the parser never reads outside the text, and
// a number it accepts reads back the same from its decimal form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/typed_number.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string owned(reinterpret_cast<const char*>(data), size);
  const std::string_view answer = zb::TrimAnswer(owned);
  if (const auto value = zb::ParseTypedNumber(answer)) {
    if (zb::ParseTypedNumber(std::to_string(*value)) != value) std::abort();
  }
  return 0;
}

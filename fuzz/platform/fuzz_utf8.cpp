// Clipboard and typed text arrive as UTF-8 from outside: any bytes must
// convert, and whatever comes out must convert back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string cp1252 = zb::Utf8ToCp1252(input);
  if (cp1252.size() > input.size()) std::abort();
  if (zb::Utf8ToCp1252(zb::Cp1252ToUtf8(cp1252)) != cp1252) std::abort();
  if (zb::Utf8ToCp1252(zb::Cp1252ToUtf8(input)) != input) std::abort();
  return 0;
}

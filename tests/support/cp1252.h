#pragma once
// Expected texts in tests are written in UTF-8 and compared as code page 1252.
#include <string>
#include <string_view>

#include "platform/text_encoding.h"

namespace zb::test {

inline std::string Cp(std::string_view utf8) { return Utf8ToCp1252(utf8); }

}  // namespace zb::test

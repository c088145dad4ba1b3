#pragma once
// What each byte of 128 or more becomes in the prepared text: mostly a base
// letter followed by an accent mark, for the code page 1252 letters (192..255)
// and the DOS Portuguese letters (128..165). Empty means unknown.
#include <string_view>

namespace zb {

std::string_view AccentTable(unsigned char byte);

}  // namespace zb

#pragma once
// The rules for a whole number typed as an answer.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zb {

// The answer without the blanks and control characters (codes 0..32) at
// either end.
std::string_view TrimAnswer(std::string_view answer);

// A signed 32-bit number: an optional "-" or "+" and decimal digits within
// -2147483648..2147483647; or, without a sign, "$", "x", "X", "0x" or "0X"
// and one to eight hexadecimal digits taken as a 32-bit pattern ($FFFFFFFF
// is -1). Anything else, including an empty text, gives nothing.
std::optional<int32_t> ParseTypedNumber(std::string_view text);

}  // namespace zb

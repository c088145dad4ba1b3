#pragma once
// The pure rules for values read from ZEMBRA.INI: the program-root marker,
// integers (read like a typed number) and yes/no flags.
#include <cstdint>
#include <string>
#include <string_view>

namespace zb {

// Replaces the program-root marker: a leading "@" becomes `root` (joined to
// the rest without a separator), then every later "@" followed by "\" or "/"
// becomes `root`, left to right. Inserted text is not examined again.
// Finally every "\" becomes "/".
std::string ReplaceRootMarker(std::string_view value, std::string_view root);

// A number as the game reads a typed one: leading blanks, then an optional
// sign and decimal digits, or (unsigned) "$", "x", "X", "0x", "0X" and one to
// eight hexadecimal digits taken as a 32-bit pattern.
struct ConfigNumber {
  bool wellFormed = false;
  int32_t value = 0;    // the value when well formed
  int32_t leading = 0;  // the digits read before the first invalid character, no sign
};
ConfigNumber ParseConfigNumber(std::string_view text);

// A well-formed value gives itself; a malformed one the digits read before
// the first invalid character (0 for an empty value).
int32_t LeadingNumber(std::string_view text);
// A well-formed value gives itself; anything else gives `defaultValue`.
int32_t NumberOrDefault(std::string_view text, int32_t defaultValue);
// On when not empty and not beginning with "N" or "n".
bool ConfigFlag(std::string_view text);

}  // namespace zb

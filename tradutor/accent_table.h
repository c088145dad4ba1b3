#pragma once
// What each byte of 128 or more becomes in the prepared text: mostly a base
// letter followed by an accent mark, for the code page 1252 letters (192..255)
// and the DOS Portuguese letters (128..165), but for the typographic signs
// of code page 1252 (below). Empty means unknown.
#include <string>
#include <string_view>

namespace zb {

std::string_view AccentTable(unsigned char byte);

// The code page 1252 typographic signs among bytes 128..159: the euro sign
// as "euro", the curly quotes, dashes, ellipsis, bullet and angle quotes as
// their ASCII counterparts. Empty for every other byte. The speaking
// operation reads them so, and so they get the character sounds and pauses
// of their ASCII signs; the accent table gives the rules a blank for each
// (the ASCII quotes are accent marks to the rules) and the word "euro".
std::string_view TypographicAscii(unsigned char byte);
// `text` with every typographic sign replaced by its ASCII counterpart.
std::string WithTypographicAscii(std::string_view text);

}  // namespace zb

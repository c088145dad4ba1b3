#pragma once
// Code page 1252 inside, UTF-8 at the edges (drawing, terminal, clipboard).
#include <string>
#include <string_view>

namespace zb {

std::string Cp1252ToUtf8(std::string_view cp1252);
// Characters with no code page 1252 form become '?'; malformed UTF-8 bytes too.
std::string Utf8ToCp1252(std::string_view utf8);
// Text from outside (a command line, standard input), character by
// character: a valid UTF-8 character becomes its code page 1252 byte, or
// nothing when it has none (an emoji); a byte that begins no valid UTF-8
// character is taken as a code page 1252 byte already.
std::string InputToCp1252(std::string_view bytes);
// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t codePoint);
// The Unicode code point of one code page 1252 byte.
char32_t Cp1252ToCodePoint(unsigned char byte);
// The code page 1252 byte of a code point, or 0 when it has none.
unsigned char CodePointToCp1252(char32_t codePoint);

}  // namespace zb

#pragma once
// Text as it is sent to a terminal: code page 1252 to UTF-8 with every
// control character replaced, so that screen or title text can never be
// taken for a control sequence; base64 for the clipboard sequence.
#include <cstdint>
#include <string>
#include <string_view>

namespace zb {

// Appends the UTF-8 form of one code page 1252 byte; control bytes (C0, DEL)
// become a blank and bytes with no character a '?'.
void AppendTerminalChar(std::string& out, uint8_t cp1252);
std::string TerminalText(std::string_view cp1252);

std::string Base64(std::string_view bytes);

}  // namespace zb

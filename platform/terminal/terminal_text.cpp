/*
 * Turns code page 1252 text into UTF-8 for the terminal byte by byte, and encodes bytes as base64.
 */
#include "platform/terminal/terminal_text.h"

#include "platform/text_encoding.h"

namespace zb {

void AppendTerminalChar(std::string& out, uint8_t cp1252) {
  if (cp1252 < 0x20 || cp1252 == 0x7F) {
    out += ' ';
    return;
  }
  if (cp1252 < 0x80) {
    out += static_cast<char>(cp1252);
    return;
  }
  char32_t codePoint = Cp1252ToCodePoint(cp1252);
  // Byte 0x80 becomes U+20AC and is sent as three bytes, while 0x81 maps to itself and ends as
  // '?'.
  if (codePoint < 0xA0) {  // undefined in code page 1252: would be a C1 control
    out += '?';
  } else {
    AppendUtf8(out, codePoint);
  }
}

std::string TerminalText(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  for (char c : cp1252) AppendTerminalChar(out, static_cast<uint8_t>(c));
  return out;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Rounds up to whole groups of four: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The cast to uint8_t comes first, because a negative char would fill the upper bits with
    // ones.
    uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 2]);
    out += kDigits[(group >> 18) & 63];
    out += kDigits[(group >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
  }
  return out;
}

}  // namespace zb

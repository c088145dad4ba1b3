/*
 * Prepares code page 1252 text for an engine; trimming and cutting return views into the caller's
 * text, so that text must outlive them.
 */
#include "engines/engine_text.h"

#include "platform/text_encoding.h"

namespace zb {

namespace {

// The unsigned type matters: as a signed char, an accented letter such as 0xE9 would be negative
// and pass for a control.
bool IsBlankOrControl(unsigned char c) { return c <= ' ' || c == 127; }

bool IsUndefinedOrControl(unsigned char c) {
  return c < ' ' || c == 127 || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

}  // namespace

std::string_view TrimBlanksAndControls(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlankOrControl(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

std::string_view CutToEngineBuffer(std::string_view text) {
  constexpr size_t kLimit = kEngineTextBuffer - 1;
  if (text.size() <= kLimit) return text;
  std::string_view head = text.substr(0, kLimit);
  // The word that crosses the limit is left out whole.
  if (text[kLimit] != ' ') {
    // If the last blank is at 63989, the first 63989 bytes remain. Without a blank, or with one
    // only at position 0, the cut stays at the limit.
    size_t blank = head.rfind(' ');
    if (blank != std::string_view::npos && blank > 0) head = head.substr(0, blank);
  }
  return head;
}

std::string EngineUtf8(std::string_view cp1252) {
  std::string cleaned(cp1252);
  for (char& c : cleaned) {
    if (IsUndefinedOrControl(static_cast<unsigned char>(c))) c = ' ';
  }
  return Cp1252ToUtf8(cleaned);
}

}  // namespace zb

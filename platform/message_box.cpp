/*
 * Converts title and text from code page 1252 to UTF-8 separately, then joins them into one error
 * line.
 */
#include <string>

#include "platform/error_lines.h"
#include "platform/platform.h"
#include "platform/text_encoding.h"

namespace zb {

bool Platform::ShowMessageBox(std::string_view cp1252Title, std::string_view cp1252Text) {
  WriteErrorLine(Cp1252ToUtf8(cp1252Title) + ": " + Cp1252ToUtf8(cp1252Text));
  return false;
}

}  // namespace zb

// The window's clipboard: texts in code page 1252, zero-terminated.
#include <algorithm>
#include <cstring>

#include "console/console_window.h"

namespace zb {

namespace {
// Clipboard texts are zero-terminated: a NUL ends them.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }
}  // namespace

// The clipboard belongs to the window system: an open console makes its
// window first, as a key wait would.
void ConsoleWindow::CopyToClipboard(std::string_view text) {
  EnsureWindow();
  platform_.clipboard().SetText(UpToNul(text));
}

std::string ConsoleWindow::PasteFromClipboard(int32_t capacity) {
  if (capacity <= 0) return {};
  EnsureWindow();
  std::string text;
  if (!platform_.clipboard().GetText(text)) return {};
  // A long text is cut to capacity - 1 characters, leaving room for the zero.
  text.resize(std::min<size_t>(UpToNul(text).size(), static_cast<size_t>(capacity) - 1));
  return text;
}

void ConsoleWindow::PasteFromClipboard(char* buffer, int32_t capacity) {
  if (capacity <= 0 || buffer == nullptr) return;
  const std::string text = PasteFromClipboard(capacity);
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
}

}  // namespace zb

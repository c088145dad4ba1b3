#include "platform/terminal/terminal_clipboard.h"

#include "platform/terminal/terminal_text.h"
#include "platform/text_encoding.h"

namespace zb {
namespace {

// Terminals refuse (or cut) longer OSC 52 payloads; tmux's default limit is
// about this size. Longer texts stay in the process only.
constexpr size_t kMaxTerminalClipboardBytes = 65536;

}  // namespace

TerminalClipboard::TerminalClipboard(std::function<void(std::string_view)> sendToTerminal)
    : sendToTerminal_(std::move(sendToTerminal)) {}

bool TerminalClipboard::SetText(std::string_view cp1252) {
  text_ = cp1252;
  std::string utf8 = Cp1252ToUtf8(cp1252);
  if (sendToTerminal_ && utf8.size() <= kMaxTerminalClipboardBytes) {
    sendToTerminal_("\x1b]52;c;" + Base64(utf8) + "\x07");
  }
  return true;
}

bool TerminalClipboard::GetText(std::string& cp1252) {
  if (text_.empty()) return false;
  cp1252 = text_;
  return true;
}

}  // namespace zb

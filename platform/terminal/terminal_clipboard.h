#pragma once
// The terminal backend's clipboard: kept in the process, and also handed to
// the terminal with OSC 52 where the terminal takes it (over SSH too).
#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace zb {

class TerminalClipboard : public Clipboard {
 public:
  // `sendToTerminal` writes a control sequence; empty when OSC is not wanted.
  explicit TerminalClipboard(std::function<void(std::string_view)> sendToTerminal);
  bool SetText(std::string_view cp1252) override;
  bool GetText(std::string& cp1252) override;

 private:
  std::function<void(std::string_view)> sendToTerminal_;
  std::string text_;
};

}  // namespace zb

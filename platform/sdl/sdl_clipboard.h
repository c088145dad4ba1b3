#pragma once
// The desktop clipboard through SDL: UTF-8 outside, code page 1252 inside.
#include "platform/platform.h"

namespace zb {

class SdlClipboard : public Clipboard {
 public:
  bool SetText(std::string_view cp1252) override;
  bool GetText(std::string& cp1252) override;
};

}  // namespace zb

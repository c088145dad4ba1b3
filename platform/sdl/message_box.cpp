#include "platform/message_box.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/error_lines.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/text_encoding.h"

namespace zb {

bool ShowMessageBox(Platform& platform, std::string_view cp1252Title,
                    std::string_view cp1252Text) {
  const std::string title = Cp1252ToUtf8(cp1252Title);
  const std::string text = Cp1252ToUtf8(cp1252Text);
  if (dynamic_cast<SdlPlatform*>(&platform) &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                               nullptr) == 0)
    return true;
  WriteErrorLine(title + ": " + text);
  return false;
}

}  // namespace zb

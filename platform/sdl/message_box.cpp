#include <SDL2/SDL.h>

#include <string>

#include "platform/sdl/sdl_platform.h"
#include "platform/text_encoding.h"

namespace zb {

// SDL's modal box; when the window system refuses it, the interface's line
// on standard error.
bool SdlPlatform::ShowMessageBox(std::string_view cp1252Title, std::string_view cp1252Text) {
  const std::string title = Cp1252ToUtf8(cp1252Title);
  const std::string text = Cp1252ToUtf8(cp1252Text);
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                               nullptr) == 0)
    return true;
  return Platform::ShowMessageBox(cp1252Title, cp1252Text);
}

}  // namespace zb

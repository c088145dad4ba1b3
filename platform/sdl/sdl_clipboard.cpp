/*
 * Each call converts the text between code page 1252 and SDL's UTF-8; a failed read returns false
 * with the caller's string untouched.
 */
#include "platform/sdl/sdl_clipboard.h"

#include <SDL2/SDL.h>

#include "platform/text_encoding.h"

namespace zb {

bool SdlClipboard::SetText(std::string_view cp1252) {
  return SDL_SetClipboardText(Cp1252ToUtf8(cp1252).c_str()) == 0;
}

bool SdlClipboard::GetText(std::string& cp1252) {
  if (!SDL_HasClipboardText()) return false;
  char* utf8 = SDL_GetClipboardText();
  if (!utf8) return false;
  cp1252 = Utf8ToCp1252(utf8);
  SDL_free(utf8);
  return true;
}

}  // namespace zb

#pragma once
// SDL keyboard events as the Windows keyboard messages the console expects:
// virtual-key codes and the modifier state.
#include <SDL2/SDL_keyboard.h>

#include <cstdint>

#include "platform/event.h"

namespace zb {

// The virtual-key code of a key, or 0 for keys the system does not know.
// Letters and digits follow the keyboard layout (the key's symbol) and fall
// back to the key's position; the keypad follows Num Lock as on Windows.
uint32_t VirtualKeyFromSdl(SDL_Keycode symbol, SDL_Scancode position, uint16_t sdlMods);

// Right Alt (or the layout's Mode key) is AltGr, a modifier of its own.
Modifiers ModifiersFromSdl(uint16_t sdlMods);

}  // namespace zb

/*
 * Feeds SDL key symbols, physical positions and modifier bits straight to the mapping functions,
 * with no window opened, and compares the virtual key or modifier flags that come back. The symbol
 * decides for Latin letters, the position for punctuation and for letters of a non-Latin layout,
 * and the modifier bits for the keypad 7 and Pause. The second test covers the modifier flags on
 * their own.
 */
#include "platform/sdl/sdl_keymap.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

TEST(SdlKeymap, VirtualKeys) {
  struct Case {
    SDL_Keycode symbol;
    SDL_Scancode position;
    uint16_t mods;
    // 0 means that the key has no virtual key, as in the last row.
    uint32_t expected;
  } cases[] = {
      {SDLK_F1, SDL_SCANCODE_F1, 0, vk::F1},
      {SDLK_F12, SDL_SCANCODE_F12, 0, vk::F12},
      {SDLK_INSERT, SDL_SCANCODE_INSERT, 0, vk::Insert},
      {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_LCTRL, vk::Prior},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 0, vk::Return},
      {SDLK_BACKSLASH, SDL_SCANCODE_NONUSBACKSLASH, KMOD_LCTRL, vk::Backslash},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, vk::Return},
      {SDLK_a, SDL_SCANCODE_Q, 0, vk::KeyA},            // layout decides the letter
      {SDLK_0, SDL_SCANCODE_0, 0, vk::Key0},
      {0x3b1, SDL_SCANCODE_A, 0, vk::KeyA},            // non-Latin layout: position
      {SDLK_KP_7, SDL_SCANCODE_KP_7, 0, vk::Home},      // Num Lock off
      {SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, 0x67},   // Num Lock on: VK_NUMPAD7
      {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0, vk::Delete},
      {SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_RCTRL, vk::Cancel},
      {SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, vk::Menu},
      // Punctuation keys by their place, whatever the layout puts there.
      {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0, 0xBA},
      {0xE7, SDL_SCANCODE_SEMICOLON, 0, 0xBA},           // c cedilla (Brazilian)
      {SDLK_COMMA, SDL_SCANCODE_COMMA, 0, 0xBC},
      {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 0, 0xBE},
      {SDLK_MINUS, SDL_SCANCODE_MINUS, 0, 0xBD},
      {SDLK_SLASH, SDL_SCANCODE_SLASH, 0, 0xBF},
      {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0, 0xDE},
      {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0, 0xBB},
      {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0, 0xC0},
      {SDLK_UNKNOWN, SDL_SCANCODE_LEFTBRACKET, 0, 0},     // a dead key there: none
  };
  for (const Case& c : cases) {
    // The printed symbol alone may not name the failing row: SDLK_KP_7 has two, told apart by Num
    // Lock.
    EXPECT_EQ(VirtualKeyFromSdl(c.symbol, c.position, c.mods), c.expected) << c.symbol;
  }
}

TEST(SdlKeymap, RightAltIsAltGr) {
  Modifiers leftAlt = ModifiersFromSdl(KMOD_LALT | KMOD_LSHIFT);
  EXPECT_TRUE(leftAlt.alt);
  EXPECT_TRUE(leftAlt.shift);
  EXPECT_FALSE(leftAlt.altGr);
  // AltGr leaves alt and ctrl clear, so code testing those flags does not take it for a shortcut.
  Modifiers altGr = ModifiersFromSdl(KMOD_RALT);
  EXPECT_FALSE(altGr.alt);
  EXPECT_FALSE(altGr.ctrl);
  EXPECT_TRUE(altGr.altGr);
  EXPECT_TRUE(ModifiersFromSdl(KMOD_RCTRL).ctrl);
}

}  // namespace
}  // namespace zb

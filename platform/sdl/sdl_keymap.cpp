#include "platform/sdl/sdl_keymap.h"

namespace zb {
namespace {

constexpr uint32_t kNumpad0 = 0x60;  // VK_NUMPAD0..9 = 0x60..0x69
constexpr uint32_t kMultiply = 0x6A, kAdd = 0x6B, kSubtract = 0x6D, kDecimal = 0x6E,
                   kDivide = 0x6F;
constexpr uint32_t kPause = 0x13, kCapital = 0x14, kNumLock = 0x90, kScroll = 0x91;
constexpr uint32_t kSnapshot = 0x2C, kApps = 0x5D, kLeftWin = 0x5B, kRightWin = 0x5C;

struct ScancodeKey {
  SDL_Scancode scancode;
  uint32_t virtualKey;
};

// Keys whose code does not depend on the layout.
constexpr ScancodeKey kFixedKeys[] = {
    {SDL_SCANCODE_RETURN, vk::Return},     {SDL_SCANCODE_KP_ENTER, vk::Return},
    {SDL_SCANCODE_BACKSPACE, vk::Back},    {SDL_SCANCODE_TAB, vk::Tab},
    {SDL_SCANCODE_ESCAPE, vk::Escape},     {SDL_SCANCODE_SPACE, vk::Space},
    {SDL_SCANCODE_PAGEUP, vk::Prior},      {SDL_SCANCODE_PAGEDOWN, vk::Next},
    {SDL_SCANCODE_END, vk::End},           {SDL_SCANCODE_HOME, vk::Home},
    {SDL_SCANCODE_LEFT, vk::Left},         {SDL_SCANCODE_UP, vk::Up},
    {SDL_SCANCODE_RIGHT, vk::Right},       {SDL_SCANCODE_DOWN, vk::Down},
    {SDL_SCANCODE_INSERT, vk::Insert},     {SDL_SCANCODE_DELETE, vk::Delete},
    {SDL_SCANCODE_LSHIFT, vk::Shift},      {SDL_SCANCODE_RSHIFT, vk::Shift},
    {SDL_SCANCODE_LCTRL, vk::Control},     {SDL_SCANCODE_RCTRL, vk::Control},
    {SDL_SCANCODE_LALT, vk::Menu},         {SDL_SCANCODE_RALT, vk::Menu},
    {SDL_SCANCODE_PAUSE, kPause},          {SDL_SCANCODE_CAPSLOCK, kCapital},
    {SDL_SCANCODE_NUMLOCKCLEAR, kNumLock}, {SDL_SCANCODE_SCROLLLOCK, kScroll},
    {SDL_SCANCODE_PRINTSCREEN, kSnapshot}, {SDL_SCANCODE_APPLICATION, kApps},
    {SDL_SCANCODE_LGUI, kLeftWin},         {SDL_SCANCODE_RGUI, kRightWin},
    {SDL_SCANCODE_KP_MULTIPLY, kMultiply}, {SDL_SCANCODE_KP_PLUS, kAdd},
    {SDL_SCANCODE_KP_MINUS, kSubtract},    {SDL_SCANCODE_KP_DIVIDE, kDivide},
    {SDL_SCANCODE_F1, vk::F1},             {SDL_SCANCODE_F2, vk::F1 + 1},
    {SDL_SCANCODE_F3, vk::F1 + 2},         {SDL_SCANCODE_F4, vk::F1 + 3},
    {SDL_SCANCODE_F5, vk::F1 + 4},         {SDL_SCANCODE_F6, vk::F1 + 5},
    {SDL_SCANCODE_F7, vk::F1 + 6},
    {SDL_SCANCODE_F8, vk::F1 + 7},
    {SDL_SCANCODE_F9, vk::F1 + 8},
    {SDL_SCANCODE_F10, vk::F1 + 9},
    {SDL_SCANCODE_F11, vk::F1 + 10},
    {SDL_SCANCODE_F12, vk::F1 + 11},
};

// Keypad keys: with Num Lock on they are digits, otherwise editing keys.
struct KeypadKey {
  SDL_Scancode scancode;
  uint32_t withNumLock;
  uint32_t withoutNumLock;
};

// Keypad 7, for example, is 0x60 + 7 = 0x67 with Num Lock on and Home with it off.
constexpr KeypadKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_0, kNumpad0, vk::Insert},
    {SDL_SCANCODE_KP_1, kNumpad0 + 1, vk::End},
    {SDL_SCANCODE_KP_2, kNumpad0 + 2, vk::Down},
    {SDL_SCANCODE_KP_3, kNumpad0 + 3, vk::Next},
    {SDL_SCANCODE_KP_4, kNumpad0 + 4, vk::Left},
    {SDL_SCANCODE_KP_5, kNumpad0 + 5, 0x0C},  // VK_CLEAR
    {SDL_SCANCODE_KP_6, kNumpad0 + 6, vk::Right},
    {SDL_SCANCODE_KP_7, kNumpad0 + 7, vk::Home},
    {SDL_SCANCODE_KP_8, kNumpad0 + 8, vk::Up},
    {SDL_SCANCODE_KP_9, kNumpad0 + 9, vk::Prior},
    {SDL_SCANCODE_KP_PERIOD, kDecimal, vk::Delete},
};

// Left and right Shift, Ctrl and Alt share one code, as do the two Enter keys, so the result does
// not tell them apart; the two Windows keys stay distinct.
uint32_t FixedKey(SDL_Scancode scancode) {
  for (const ScancodeKey& key : kFixedKeys) {
    if (key.scancode == scancode) return key.virtualKey;
  }
  return 0;
}

// The symbol goes first so that the layout wins: a key at US position Q whose symbol is a gives
// KeyA. One at US position 1 whose symbol is & matches neither symbol range and falls through to
// Key0 + 1.
uint32_t LetterOrDigit(SDL_Keycode symbol, SDL_Scancode position) {
  if (symbol >= SDLK_a && symbol <= SDLK_z) return vk::KeyA + static_cast<uint32_t>(symbol - SDLK_a);
  if (symbol >= SDLK_0 && symbol <= SDLK_9) return vk::Key0 + static_cast<uint32_t>(symbol - SDLK_0);
  // Layouts whose keys carry no Latin letter: use the key's US position.
  if (position >= SDL_SCANCODE_A && position <= SDL_SCANCODE_Z) {
    return vk::KeyA + static_cast<uint32_t>(position - SDL_SCANCODE_A);
  }
  // SDL numbers the digit scancodes 1 to 9 and then 0, so 0 needs its own test after this range.
  if (position >= SDL_SCANCODE_1 && position <= SDL_SCANCODE_9) {
    return vk::Key0 + 1 + static_cast<uint32_t>(position - SDL_SCANCODE_1);
  }
  if (position == SDL_SCANCODE_0) return vk::Key0;
  return 0;
}

// Punctuation keys that the console's control characters need, by the
// character the layout puts on them.
uint32_t BracketOrBackslash(SDL_Keycode symbol) {
  switch (symbol) {
    case SDLK_LEFTBRACKET: return vk::OpenBracket;
    case SDLK_BACKSLASH: return vk::Backslash;
    case SDLK_RIGHTBRACKET: return vk::CloseBracket;
    default: return 0;
  }
}

// The other punctuation keys, by their place on the keyboard (Windows' "OEM"
// codes of a US keyboard). They type through text input; their codes let a
// release be seen (braille mode ends its signs on it). The bracket places
// are left out: their codes make control characters with Ctrl, and on other
// layouts those places hold other characters (the acute accent, on a
// Brazilian keyboard).
constexpr ScancodeKey kPunctuationKeys[] = {
    {SDL_SCANCODE_SEMICOLON, 0xBA},      {SDL_SCANCODE_EQUALS, 0xBB},
    {SDL_SCANCODE_COMMA, 0xBC},          {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_PERIOD, 0xBE},         {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0},          {SDL_SCANCODE_APOSTROPHE, 0xDE},
    {SDL_SCANCODE_INTERNATIONAL1, 0xC1},  // the extra key of Brazilian keyboards
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
};

uint32_t PunctuationKey(SDL_Scancode position) {
  for (const ScancodeKey& key : kPunctuationKeys) {
    if (key.scancode == position) return key.virtualKey;
  }
  return 0;
}

}  // namespace

uint32_t VirtualKeyFromSdl(SDL_Keycode symbol, SDL_Scancode position, uint16_t sdlMods) {
  // Ctrl+Pause is Ctrl+Break.
  if (position == SDL_SCANCODE_PAUSE && (sdlMods & KMOD_CTRL)) return vk::Cancel;
  if (uint32_t key = FixedKey(position)) return key;
  for (const KeypadKey& key : kKeypadKeys) {
    if (key.scancode == position) return (sdlMods & KMOD_NUM) ? key.withNumLock : key.withoutNumLock;
  }
  if (uint32_t key = BracketOrBackslash(symbol)) return key;
  if (uint32_t key = LetterOrDigit(symbol, position)) return key;
  return PunctuationKey(position);
}

Modifiers ModifiersFromSdl(uint16_t sdlMods) {
  Modifiers mods;
  // The Shift and Ctrl masks cover both sides, while alt tests the left key alone, so that right
  // Alt sets altGr without alt.
  mods.shift = (sdlMods & KMOD_SHIFT) != 0;
  mods.ctrl = (sdlMods & KMOD_CTRL) != 0;
  mods.alt = (sdlMods & KMOD_LALT) != 0;
  mods.altGr = (sdlMods & (KMOD_RALT | KMOD_MODE)) != 0;
  return mods;
}

}  // namespace zb

/*
 * Checks which control character a virtual key and its modifiers yield, and whether a key press is
 * reported as a system key or a plain one.
 */
#include "platform/key_translation.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

// Modifiers is filled by position as shift, ctrl, alt, altGr, so reordering its fields would
// change the meaning of these constants.
constexpr Modifiers kNone{};
constexpr Modifiers kCtrl{false, true, false, false};
constexpr Modifiers kShift{true, false, false, false};
constexpr Modifiers kAlt{false, false, true, false};
constexpr Modifiers kCtrlAlt{false, true, true, false};
constexpr Modifiers kAltGr{false, false, false, true};
constexpr Modifiers kCtrlShift{true, true, false, false};

// Ctrl turns a letter into its place in the alphabet: KeyA + 7 gives 8, and KeyA + 25 gives 26
// even with Shift. Alt, AltGr and Ctrl+Alt suppress the character, which is reported as 0.
TEST(KeyTranslation, CharactersOfKeys) {
  struct Case {
    uint32_t key;
    Modifiers mods;
    uint8_t expected;
  } cases[] = {
      {vk::Return, kNone, 13},      {vk::Return, kCtrl, 10},  {vk::Return, kShift, 13},
      {vk::Back, kNone, 8},         {vk::Back, kCtrl, 127},   {vk::Tab, kNone, 9},
      {vk::Escape, kNone, 27},      {vk::KeyA, kCtrl, 1},     {vk::KeyA + 7, kCtrl, 8},
      {vk::KeyA + 12, kCtrl, 13},   {vk::KeyA + 25, kCtrlShift, 26},
      {vk::KeyA, kNone, 0},         // printable: comes as text input
      {vk::Space, kNone, 0},        {vk::Key0 + 5, kCtrl, 0}, {vk::F1, kNone, 0},
      {vk::Left, kCtrl, 0},         {vk::KeyA, kAlt, 0},      {vk::Return, kAlt, 0},
      {vk::KeyA, kCtrlAlt, 0},      {vk::KeyA, kAltGr, 0},    {vk::Cancel, kCtrl, 3},
      {vk::Backslash, kCtrl, 28},   {vk::Backslash, kNone, 0}, {vk::OpenBracket, kCtrl, 27},
      {vk::CloseBracket, kCtrl, 29},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateKeyToChar(c.key, c.mods), c.expected) << "key " << c.key;
  }
}

// Alt alone makes a system key, as does F10 without modifiers. Adding Ctrl turns either back into
// a plain KeyDown.
TEST(KeyTranslation, SystemKeyDowns) {
  EXPECT_EQ(KeyDownEventType(vk::Left, kAlt), EventType::SysKeyDown);
  EXPECT_EQ(KeyDownEventType(vk::KeyA, kAlt), EventType::SysKeyDown);
  EXPECT_EQ(KeyDownEventType(vk::F1 + 9, kNone), EventType::SysKeyDown);  // F10
  EXPECT_EQ(KeyDownEventType(vk::F1 + 9, kCtrl), EventType::KeyDown);
  EXPECT_EQ(KeyDownEventType(vk::KeyA, kCtrlAlt), EventType::KeyDown);
  EXPECT_EQ(KeyDownEventType(vk::KeyA, kAltGr), EventType::KeyDown);
  EXPECT_EQ(KeyDownEventType(vk::F1, kNone), EventType::KeyDown);
}

}  // namespace
}  // namespace zb

#include "platform/key_translation.h"

#include <array>

namespace zb {
namespace {

// Keys that translate to a control character, without and with Ctrl
// (0: no character).
struct ControlKey {
  uint32_t virtualKey;
  uint8_t plain;
  uint8_t withCtrl;
};

// The bracket and backslash keys make their characters as text input; with
// Ctrl they make the control characters 27, 28 and 29 (Ctrl+\ dials).
constexpr std::array<ControlKey, 8> kControlKeys = {{
    {vk::Return, 13, 10},
    {vk::Back, 8, 127},
    {vk::Tab, 9, 0},
    {vk::Escape, 27, 27},
    {vk::Cancel, 3, 3},
    {vk::OpenBracket, 0, 27},
    {vk::Backslash, 0, 28},
    {vk::CloseBracket, 0, 29},
}};

constexpr uint32_t kF10 = vk::F1 + 9;

bool IsLetter(uint32_t virtualKey) { return virtualKey >= vk::KeyA && virtualKey <= vk::KeyA + 25; }

}  // namespace

uint8_t TranslateKeyToChar(uint32_t virtualKey, const Modifiers& mods) {
  // Alt combinations make system characters, not character messages; AltGr
  // characters arrive as text input.
  if (mods.alt || mods.altGr) return 0;
  for (const ControlKey& key : kControlKeys) {
    if (key.virtualKey == virtualKey) return mods.ctrl ? key.withCtrl : key.plain;
  }
  if (mods.ctrl && IsLetter(virtualKey)) return static_cast<uint8_t>(virtualKey - vk::KeyA + 1);
  return 0;
}

EventType KeyDownEventType(uint32_t virtualKey, const Modifiers& mods) {
  if (mods.ctrl) return EventType::KeyDown;
  if (mods.alt || virtualKey == kF10) return EventType::SysKeyDown;
  return EventType::KeyDown;
}

}  // namespace zb

#include "console/key_table.h"

#include <array>

#include "platform/event.h"

namespace zb {

namespace {

constexpr uint8_t kShiftInsertCode = 254;
constexpr uint8_t kShiftVariantMark = 255;

constexpr std::array<KeyTableEntry, 22> KeyTable = {{
    {0x70, 59, 94},   // F1
    {0x71, 60, 95},   // F2
    {0x72, 61, 96},   // F3
    {0x73, 62, 97},   // F4
    {0x74, 63, 98},   // F5
    {0x75, 64, 99},   // F6
    {0x76, 65, 100},  // F7
    {0x77, 66, 101},  // F8
    {0x78, 67, 102},  // F9
    {0x79, 68, 103},  // F10
    {0x7A, 69, 104},  // F11
    {0x7B, 70, 105},  // F12
    {0x2D, 82, 255},  // Insert (254 with Shift)
    {0x2E, 83, 83},   // Delete
    {0x24, 71, 119},  // Home
    {0x23, 79, 117},  // End
    {0x21, 73, 132},  // Page Up
    {0x22, 81, 118},  // Page Down
    {0x26, 72, 113},  // Up
    {0x28, 80, 114},  // Down
    {0x25, 75, 115},  // Left
    {0x27, 77, 116},  // Right
}};

// Set-1 scan codes of the letter keys A .. Z.
constexpr std::array<uint8_t, 26> LetterScanCodes = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                     36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                     31, 20, 22, 47, 17, 45, 21, 44};
constexpr uint8_t kAltDigitOne = 120;  // Alt+1; Alt+0 comes after Alt+9

}  // namespace

std::optional<uint8_t> ExtendedKeyCode(uint32_t virtualKey, bool ctrl, bool shift) {
  for (const KeyTableEntry& entry : KeyTable) {
    if (entry.virtualKey != virtualKey) continue;
    if (ctrl) return entry.ctrlCode;
    if (shift && entry.ctrlCode == kShiftVariantMark) return kShiftInsertCode;
    return entry.code;
  }
  return std::nullopt;
}

std::optional<uint8_t> AltKeyCode(uint32_t virtualKey) {
  if (virtualKey >= vk::KeyA && virtualKey < vk::KeyA + 26)
    return LetterScanCodes[virtualKey - vk::KeyA];
  if (virtualKey == vk::Key0) return kAltDigitOne + 9;
  if (virtualKey > vk::Key0 && virtualKey <= vk::Key0 + 9)
    return static_cast<uint8_t>(kAltDigitOne + (virtualKey - vk::Key0 - 1));
  return std::nullopt;
}

}  // namespace zb

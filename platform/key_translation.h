#pragma once
// The character message that Windows keyboard translation makes of a key-down
// (Enter 13, Backspace 8, Tab 9, Esc 27, Ctrl+letter 1..26, Ctrl+Enter 10,
// Ctrl+Backspace 127); 0 when the key makes no character by itself (printable
// characters arrive as text input instead).
#include <cstdint>

#include "platform/event.h"

namespace zb {

uint8_t TranslateKeyToChar(uint32_t virtualKey, const Modifiers& mods);

// KeyDown or SysKeyDown, as Windows reports a key-down: Alt held without Ctrl
// (Ctrl+Alt is an ordinary key-down), or F10 without Ctrl, is a system key.
EventType KeyDownEventType(uint32_t virtualKey, const Modifiers& mods);

}  // namespace zb

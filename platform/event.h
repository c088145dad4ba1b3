#pragma once
// One event of the program's single event queue. Backends translate their
// input (SDL events, terminal bytes, a test script) into these; other threads
// (the audio callback, speech engines) post them to wake the main thread.
#include <cstdint>

namespace zb {

enum class EventType : uint8_t {
  KeyDown,          // key: Windows virtual-key code
  SysKeyDown,       // key-down while Alt is held (Windows' "system key")
  KeyUp,            // key: virtual-key code
  Char,             // character: code page 1252 byte after keyboard translation
  MouseMove,        // x, y: client pixels
  RightButtonDown,  // x, y
  RightButtonUp,    // x, y
  FocusGained,
  FocusLost,
  Expose,           // the window needs repainting (x, y, width, height in pixels)
  CloseRequest,     // the user asked to close the window
  Quit,             // end the program (exit code 255)
  WaveDone,         // the audio layer finished with a slot: param1 = device, param2 = slot
  Message,          // a posted window message with no handler (1123, 2980): wakes a wait
  Resize,           // the drawing surface changed size
  BrailleKey,       // the braille display: param1 = BrailleCommand, param2 = cell
};

struct Event {
  EventType type = EventType::Message;
  uint32_t key = 0;        // virtual-key code (KeyDown, SysKeyDown, KeyUp)
  uint8_t character = 0;   // Char
  int32_t x = 0, y = 0;    // mouse position or exposed rectangle origin
  int32_t width = 0, height = 0;
  uint32_t message = 0;    // Message: the window message number
  uintptr_t param1 = 0;    // WaveDone: device; Message: first parameter
  uintptr_t param2 = 0;    // WaveDone: slot; Message: second parameter
};

// Modifier keys as the keyboard layer last saw them. Kept in the layer, not
// asked from the backend library, because injected events do not update it.
struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool altGr = false;
};

// Windows virtual-key codes used above the layer.
namespace vk {
constexpr uint32_t Cancel = 0x03;  // Ctrl+Break
constexpr uint32_t Back = 0x08, Tab = 0x09, Return = 0x0D;
constexpr uint32_t Shift = 0x10, Control = 0x11, Menu = 0x12;  // Menu = Alt
constexpr uint32_t Escape = 0x1B, Space = 0x20;
constexpr uint32_t Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24;
constexpr uint32_t Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr uint32_t Insert = 0x2D, Delete = 0x2E;
constexpr uint32_t Key0 = 0x30;  // '0'..'9' = 0x30..0x39
constexpr uint32_t KeyA = 0x41;  // 'A'..'Z' = 0x41..0x5A
constexpr uint32_t F1 = 0x70;    // F1..F12 = 0x70..0x7B
constexpr uint32_t F12 = 0x7B;
// The bracket and backslash keys of a US keyboard ("OEM" keys).
constexpr uint32_t OpenBracket = 0xDB, Backslash = 0xDC, CloseBracket = 0xDD;
}  // namespace vk

}  // namespace zb

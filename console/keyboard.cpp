#include "console/keyboard.h"

#include <algorithm>

#include "console/braille_keys.h"
#include "console/history_keys.h"
#include "console/key_table.h"
#include "platform/char_classes.h"
#include "platform/event_pump.h"
#include "platform/platform.h"
#include "platform/program_exit.h"

namespace zb {

namespace {

constexpr uint8_t kBs = 8, kLf = 10, kCr = 13, kDel = 127;
constexpr int kBreakExitCode = 255;
constexpr uint32_t kF10 = 0x79, kF11 = 0x7A;

// A modifier pressed alone is no key of its own: it leaves no history.
bool IsModifierKey(uint8_t virtualKey) {
  return virtualKey == vk::Shift || virtualKey == vk::Control || virtualKey == vk::Menu;
}

// Shows the caret while a key is awaited and removes it however the wait
// ends (a key, or the program ending inside the wait).
class CaretWhileReading {
 public:
  explicit CaretWhileReading(CaretDisplay& caret) : caret_(caret) { caret_.BeginReading(); }
  ~CaretWhileReading() { caret_.EndReading(); }
  CaretWhileReading(const CaretWhileReading&) = delete;
  CaretWhileReading& operator=(const CaretWhileReading&) = delete;

 private:
  CaretDisplay& caret_;
};

}  // namespace

Keyboard::Keyboard(Platform& platform, EventPump& pump, CaretDisplay& caret,
                   const TextScreen& screen)
    : platform_(platform), pump_(pump), caret_(caret), brailleView_(screen) {}

void Keyboard::CharacterHandler(uint8_t character) {
  // A character without a key-down (punctuation from a terminal) is a key too.
  if (history_ != nullptr) history_->LeaveHistory();
  // In braille mode the blank and the letters are chord keys.
  if (BrailleOn() && (character == ' ' || chars::IsAsciiLetter(character))) return;
  if (platform_.modifiers().ctrl) {
    if (character == kBs)
      character = kDel;
    else if (character == kCr)
      character = kLf;
  }
  keys_.Push(character);
}

bool Keyboard::KeyDownHandler(uint8_t virtualKey) {
  const Modifiers mods = platform_.modifiers();
  if (virtualKey == vk::Cancel) throw ProgramExit{kBreakExitCode};
  if (history_ != nullptr && !IsModifierKey(virtualKey)) {
    if (mods.alt && !mods.ctrl && history_->HistoryKeyDown(virtualKey)) return true;
    history_->LeaveHistory();
  }
  // Ctrl+Alt+F11/F12, and Ctrl+Shift+F11/F12 where the system keeps the
  // Ctrl+Alt function keys for switching to a text console.
  if (mods.ctrl && (mods.alt || mods.shift)) {
    if (virtualKey == vk::F12) {
      SetBrailleMode(0);
      return true;
    }
    if (virtualKey == kF11) {
      SetBrailleMode(brailleMode_ + 1);
      return true;
    }
  }
  if (mods.alt) {
    if (const auto code = AltKeyCode(virtualKey)) {
      keys_.PushPair(0, *code);
      return true;
    }
  }
  if (!mods.ctrl && BrailleOn() && braille_->BrailleKeyDown(virtualKey)) return true;
  if (const auto code = ExtendedKeyCode(virtualKey, mods.ctrl, mods.shift))
    keys_.PushPair(0, *code);  // needs two free bytes, else nothing is queued
  return true;
}

bool Keyboard::KeyUpHandler(uint8_t virtualKey) {
  if (!BrailleOn()) return false;
  return braille_->BrailleKeyUp(virtualKey);
}

// Keys that the system keeps for itself: Alt combinations without Ctrl and
// F10 alone. Of those only Left and Right reach the key handler. Ctrl+Alt
// keys are ordinary key-downs whatever the backend called them.
bool Keyboard::IsSystemKey(const Event& event) const {
  const Modifiers mods = platform_.modifiers();
  if (mods.ctrl) return false;
  return event.type == EventType::SysKeyDown || mods.alt || event.key == kF10;
}

// Alt+Up, Alt+Down and Alt+Insert are system keys the speech history takes.
bool Keyboard::IsHistoryKey(const Event& event) const {
  const Modifiers mods = platform_.modifiers();
  return history_ != nullptr && mods.alt && !mods.ctrl &&
         (event.key == vk::Up || event.key == vk::Down || event.key == vk::Insert);
}

void Keyboard::HandleKeyEvent(const Event& event) {
  switch (event.type) {
    case EventType::KeyDown:
    case EventType::SysKeyDown:
      if (event.key > 0xFF) return;
      if (IsSystemKey(event) && event.key != vk::Left && event.key != vk::Right &&
          !IsHistoryKey(event)) {
        // The system keeps the key, but it is a key all the same.
        if (history_ != nullptr && !IsModifierKey(static_cast<uint8_t>(event.key)))
          history_->LeaveHistory();
        return;
      }
      KeyDownHandler(static_cast<uint8_t>(event.key));
      return;
    case EventType::KeyUp:
      if (event.key <= 0xFF) KeyUpHandler(static_cast<uint8_t>(event.key));
      return;
    case EventType::Char:
      CharacterHandler(event.character);
      return;
    case EventType::BrailleKey:
      brailleView_.Command(static_cast<BrailleCommand>(event.param1), event.param2,
                           [this](uint8_t code) { return keys_.PushPair(0, code); });
      return;
    default:
      return;
  }
}

// While the wait has no key, the speech history may say what its keys
// asked for; a key arriving meanwhile ends that and is returned.
uint8_t Keyboard::ReadKeyCode() {
  if (!pump_.KeyWaiting()) {
    CaretWhileReading caret(caret_);
    for (;;) {
      if (history_ != nullptr) history_->KeyWaitIdle();
      if (pump_.KeyWaiting()) break;
      platform_.WaitEvent();
      if (pump_.KeyWaiting()) break;
    }
  }
  return keys_.Pop();
}

void Keyboard::DiscardKeys() {
  while (pump_.KeyWaiting()) ReadKeyCode();
}

void Keyboard::SetBrailleMode(int32_t mode) {
  if (braille_ != nullptr) {
    braille_->SetBrailleMode(mode);
    return;
  }
  StoreBrailleMode(mode);
}

void Keyboard::StoreBrailleMode(int32_t mode) { brailleMode_ = mode > 2 ? 1 : std::max(mode, 0); }

}  // namespace zb

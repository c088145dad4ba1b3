// Console: the key queue and its producers, the message pumps, the waits,
// the caret and the line reader.
#include "console/console.h"
#include "console/console_impl.h"
#include "console/key_table.h"
#include "platform/char_classes.h"

namespace zb {

namespace {

constexpr uint8_t kBs = 8, kCr = 13, kDel = 127, kLf = 10;
constexpr int32_t kCaretHeight = 2;  // pixels
constexpr uint32_t kF10 = 0x79, kF11 = 0x7A;

// A modifier pressed alone is no key of its own: it leaves no history.
bool IsModifierKey(uint8_t virtualKey) {
  return virtualKey == vk::Shift || virtualKey == vk::Control || virtualKey == vk::Menu;
}

// Shows the caret while a key is awaited and removes it however the wait
// ends (a key, or the program ending inside the wait).
class CaretWhileReading {
 public:
  CaretWhileReading(bool& reading, const bool& focused, Window* window, const PixelRect& bar)
      : reading_(reading), focused_(focused), window_(window) {
    reading_ = true;
    if (focused_ && window_ != nullptr) window_->ShowCaret(bar.x, bar.y, bar.width, bar.height);
  }
  ~CaretWhileReading() {
    if (focused_ && window_ != nullptr) window_->HideCaret();
    reading_ = false;
  }
  CaretWhileReading(const CaretWhileReading&) = delete;
  CaretWhileReading& operator=(const CaretWhileReading&) = delete;

 private:
  bool& reading_;
  const bool& focused_;
  Window* window_;
};

}  // namespace

constexpr int kBreakExitCode = 255;

void Console::Impl::EndProgram(int code) { throw ProgramExit{code}; }

// The bar one cell wide on the baseline under the cursor's cell.
PixelRect Console::Impl::CaretBar() const {
  const ScreenBuffer& screen = text.buffer();
  const TextWindow& w = screen.textWindow();
  return PixelRect{(w.left + screen.cursorColumn()) * metrics.cellWidth,
                   (w.top + screen.cursorRow()) * metrics.cellHeight + metrics.ascent,
                   metrics.cellWidth, kCaretHeight};
}

void Console::CharacterHandler(uint8_t character) {
  // A character without a key-down (punctuation from a terminal) is a key too.
  if (impl_->history != nullptr) impl_->history->LeaveHistory();
  // In braille mode the blank and the letters are chord keys.
  if (impl_->BrailleOn() && (character == ' ' || chars::IsAsciiLetter(character))) return;
  if (impl_->platform.modifiers().ctrl) {
    if (character == kBs) character = kDel;
    else if (character == kCr) character = kLf;
  }
  impl_->keys.Push(character);
}

bool Console::KeyDownHandler(uint8_t virtualKey) {
  const Modifiers mods = impl_->platform.modifiers();
  KeyQueue& keys = impl_->keys;
  if (virtualKey == vk::Cancel) impl_->EndProgram(kBreakExitCode);
  if (HistoryKeys* history = impl_->history; history != nullptr && !IsModifierKey(virtualKey)) {
    if (mods.alt && !mods.ctrl && history->HistoryKeyDown(virtualKey)) return true;
    history->LeaveHistory();
  }
  // Ctrl+Alt+F11/F12, and Ctrl+Shift+F11/F12 where the system keeps the
  // Ctrl+Alt function keys for switching to a text console.
  if (mods.ctrl && (mods.alt || mods.shift)) {
    if (virtualKey == vk::F12) {
      SetBrailleMode(0);
      return true;
    }
    if (virtualKey == kF11) {
      SetBrailleMode(impl_->brailleMode + 1);
      return true;
    }
  }
  if (mods.alt) {
    if (const auto code = AltKeyCode(virtualKey)) {
      keys.PushPair(0, *code);
      return true;
    }
  }
  if (!mods.ctrl && impl_->BrailleOn() && impl_->braille->BrailleKeyDown(virtualKey)) return true;
  if (const auto code = ExtendedKeyCode(virtualKey, mods.ctrl, mods.shift))
    keys.PushPair(0, *code);  // needs two free bytes, else nothing is queued
  return true;
}

bool Console::KeyUpHandler(uint8_t virtualKey) {
  if (!impl_->BrailleOn()) return false;
  return impl_->braille->BrailleKeyUp(virtualKey);
}

size_t Console::QueuedKeyCount() const { return impl_->keys.count(); }

bool Console::QueueKeyCode(uint8_t code) { return impl_->keys.Push(code); }

// Keys that the system keeps for itself: Alt combinations without Ctrl and
// F10 alone. Of those only Left and Right reach the key handler. Ctrl+Alt
// keys are ordinary key-downs whatever the backend called them.
bool Console::Impl::IsSystemKey(const Event& event) const {
  const Modifiers mods = platform.modifiers();
  if (mods.ctrl) return false;
  return event.type == EventType::SysKeyDown || mods.alt || event.key == kF10;
}

// Alt+Up, Alt+Down and Alt+Insert are system keys the speech history takes.
bool Console::Impl::IsHistoryKey(const Event& event) const {
  const Modifiers mods = platform.modifiers();
  return history != nullptr && mods.alt && !mods.ctrl &&
         (event.key == vk::Up || event.key == vk::Down || event.key == vk::Insert);
}

void Console::Impl::HandleKeyEvent(const Event& event) {
  switch (event.type) {
    case EventType::KeyDown:
    case EventType::SysKeyDown:
      if (event.key > 0xFF) return;
      if (IsSystemKey(event) && event.key != vk::Left && event.key != vk::Right &&
          !IsHistoryKey(event)) {
        // The system keeps the key, but it is a key all the same.
        if (history != nullptr && !IsModifierKey(static_cast<uint8_t>(event.key)))
          history->LeaveHistory();
        return;
      }
      owner.KeyDownHandler(static_cast<uint8_t>(event.key));
      return;
    case EventType::KeyUp:
      if (event.key <= 0xFF) owner.KeyUpHandler(static_cast<uint8_t>(event.key));
      return;
    case EventType::Char:
      owner.CharacterHandler(event.character);
      return;
    case EventType::BrailleKey:
      brailleView.Command(static_cast<BrailleCommand>(event.param1), event.param2,
                          [this](uint8_t code) { return keys.PushPair(0, code); });
      return;
    default:
      return;
  }
}

void Console::Impl::HandleWindowEvent(const Event& event) {
  switch (event.type) {
    case EventType::Expose:
      Paint(PixelRect{event.x, event.y, event.width, event.height});
      return;
    case EventType::Resize:
      owner.RepaintWindow();
      return;
    case EventType::FocusGained:
      focused = true;
      if (reading && shown) {
        const PixelRect bar = CaretBar();
        platform.window().ShowCaret(bar.x, bar.y, bar.width, bar.height);
      }
      return;
    case EventType::FocusLost:
      if (reading && shown) platform.window().HideCaret();
      focused = false;
      return;
    case EventType::CloseRequest:
      if (!closing) owner.CloseConsole();
      return;
    case EventType::RightButtonDown:
      if (!magnifying && open && shown) {
        magnifying = true;
        platform.window().CaptureForMagnifier();
        captured = true;
        ShowMagnified(event.x, event.y);
      }
      return;
    case EventType::MouseMove:
      if (magnifying) ShowMagnified(event.x, event.y);
      return;
    case EventType::RightButtonUp:
      magnifying = false;
      if (captured) platform.window().EndMagnifier();
      captured = false;
      owner.RepaintWindow();
      return;
    default:
      return;
  }
}

void Console::PumpMessages() { impl_->events.PumpMessages(); }
void Console::WaitMessage() { impl_->events.WaitMessage(); }
void Console::Pause(uint16_t milliseconds) { impl_->events.Pause(milliseconds); }
void Console::WaitMessageFor(uint16_t milliseconds) { impl_->events.WaitMessageFor(milliseconds); }
bool Console::KeyWaiting() { return impl_->events.KeyWaiting(); }
EventLoop& Console::events() { return impl_->events; }

// While the wait has no key, the speech history may say what its keys
// asked for; a key arriving meanwhile ends that and is returned.
uint8_t Console::ReadKeyCode() {
  if (!KeyWaiting()) {
    Window* window = impl_->shown ? &impl_->platform.window() : nullptr;
    CaretWhileReading caret(impl_->reading, impl_->focused, window, impl_->CaretBar());
    for (;;) {
      if (impl_->history != nullptr) impl_->history->KeyWaitIdle();
      if (KeyWaiting()) break;
      impl_->platform.WaitEvent();
      if (KeyWaiting()) break;
    }
  }
  return impl_->keys.Pop();
}

}  // namespace zb

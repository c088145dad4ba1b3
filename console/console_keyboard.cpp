// Console: the caret while a key is awaited, the window's events and the
// waits, which go to the event loop.
#include "console/console.h"
#include "console/console_impl.h"

namespace zb {

namespace {
constexpr int32_t kCaretHeight = 2;  // pixels
}  // namespace

// The bar one cell wide on the baseline under the cursor's cell.
PixelRect Console::Impl::CaretBar() const {
  // The cursor counts from the text window's corner, so the window's origin is added before
  // scaling to pixels: left 2, column 3 and cells 10 wide give x = 50.
  const ScreenBuffer& screen = text.buffer();
  const TextWindow& w = screen.textWindow();
  return PixelRect{(w.left + screen.cursorColumn()) * metrics.cellWidth,
                   (w.top + screen.cursorRow()) * metrics.cellHeight + metrics.ascent,
                   metrics.cellWidth, kCaretHeight};
}

void Console::Impl::BeginReading() {
  reading = true;
  // Remembered for EndReading, which decides by the state at the start of the reading even if
  // shown changes meanwhile.
  caretShown = shown;
  if (focused && caretShown) {
    const PixelRect bar = CaretBar();
    platform.window().ShowCaret(bar.x, bar.y, bar.width, bar.height);
  }
}

void Console::Impl::EndReading() {
  if (focused && caretShown) platform.window().HideCaret();
  reading = false;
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
      // Set even when no key is awaited, because BeginReading tests it later.
      focused = true;
      if (reading && shown) {
        const PixelRect bar = CaretBar();
        platform.window().ShowCaret(bar.x, bar.y, bar.width, bar.height);
      }
      return;
    case EventType::FocusLost:
      if (reading && shown) platform.window().HideCaret();
      // With this cleared, an EndReading that follows does not hide the caret a second time.
      focused = false;
      return;
    case EventType::CloseRequest:
      // A request arriving while closing is set is dropped, so closing is not started again from
      // within itself.
      if (!closing) owner.CloseConsole();
      return;
    case EventType::RightButtonDown:
      // A second press while magnifying is ignored, which keeps the first capture.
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
      // The button can come up without a capture, for instance when it went down before the window
      // was shown; the repaint follows either way.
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
// More than a query: it pumps the queue first, so handlers run and a ProgramExit can come out of
// it.
bool Console::KeyWaiting() { return impl_->events.KeyWaiting(); }
EventLoop& Console::events() { return impl_->events; }


}  // namespace zb

// The window's events and the caret while a key is awaited.
#include "console/console_window.h"
#include "console/text_screen.h"

namespace zb {

namespace {
constexpr int32_t kCaretHeight = 2;  // pixels
}  // namespace

// The bar one cell wide on the baseline under the cursor's cell.
PixelRect ConsoleWindow::CaretBar() const {
  const ScreenBuffer& screen = screen_.buffer();
  const TextWindow& w = screen.textWindow();
  return PixelRect{(w.left + screen.cursorColumn()) * metrics_.cellWidth,
                   (w.top + screen.cursorRow()) * metrics_.cellHeight + metrics_.ascent,
                   metrics_.cellWidth, kCaretHeight};
}

// The caret goes where the cursor is when the reading begins; it is taken
// down however the reading ends (a key, or the program ending inside it).
void ConsoleWindow::BeginReading() {
  EnsureWindow();
  reading_ = true;
  caretShown_ = shown_;
  if (focused_ && caretShown_) {
    const PixelRect bar = CaretBar();
    platform_.window().ShowCaret(bar.x, bar.y, bar.width, bar.height);
  }
}

void ConsoleWindow::EndReading() {
  if (focused_ && caretShown_) platform_.window().HideCaret();
  reading_ = false;
}

void ConsoleWindow::HandleWindowEvent(const Event& event) {
  switch (event.type) {
    case EventType::Expose:
      Paint(PixelRect{event.x, event.y, event.width, event.height});
      return;
    case EventType::Resize:
      RepaintWindow();
      return;
    case EventType::FocusGained:
      focused_ = true;
      if (reading_ && shown_) {
        const PixelRect bar = CaretBar();
        platform_.window().ShowCaret(bar.x, bar.y, bar.width, bar.height);
      }
      return;
    case EventType::FocusLost:
      if (reading_ && shown_) platform_.window().HideCaret();
      focused_ = false;
      return;
    case EventType::CloseRequest:
      if (!closing_) CloseConsole();
      return;
    case EventType::RightButtonDown:
      if (!magnifying_ && open_ && shown_) {
        magnifying_ = true;
        platform_.window().CaptureForMagnifier();
        captured_ = true;
        ShowMagnified(event.x, event.y);
      }
      return;
    case EventType::MouseMove:
      if (magnifying_) ShowMagnified(event.x, event.y);
      return;
    case EventType::RightButtonUp:
      magnifying_ = false;
      if (captured_) platform_.window().EndMagnifier();
      captured_ = false;
      RepaintWindow();
      return;
    default:
      return;
  }
}

}  // namespace zb

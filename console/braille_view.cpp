/*
 * Refresh polls the display for its width, takes the focus's line or else the console cursor's
 * row, cuts a window from it and shows that only when it differs from the last one shown. Setting
 * shownCells_ to 0 makes the next poll with a width show the window again, even unchanged. A
 * routing key's index waits in route_ until TakeRoute hands it out, once.
 */
#include "console/braille_view.h"

#include <algorithm>

#include "console/text_screen.h"

namespace zb {

namespace {
constexpr int32_t kColumns = 80;
}  // namespace

void BrailleView::SetDisplay(BrailleDisplay* display) {
  display_ = display;
  shownCells_ = 0;
}

void BrailleView::Connect() {
  if (display_ != nullptr) display_->Connect();
}

// A route not yet taken is dropped, as its index was counted in the old focus's line.
BrailleFocus* BrailleView::SetFocus(BrailleFocus* focus) {
  BrailleFocus* previous = focus_;
  focus_ = focus;
  windowStart_ = 0;
  route_.reset();
  return previous;
}

std::optional<int32_t> BrailleView::TakeRoute() {
  std::optional<int32_t> route = route_;
  route_.reset();
  return route;
}

BrailleLine BrailleView::CurrentLine() const {
  if (focus_ != nullptr) return focus_->Line();
  BrailleLine line;
  const int32_t row = screen_.CursorRow();
  for (int32_t column = 1; column <= kColumns; ++column)
    line.text.push_back(static_cast<char>(screen_.ScreenCharAt(row, column)));
  line.cursor = std::clamp(screen_.CursorColumn(), 1, kColumns) - 1;
  return line;
}

// The window moves by whole widths, so the text stays still while the
// cursor moves inside it.
void BrailleView::PanToCursor(const BrailleLine& line, int32_t cells) {
  const auto size = static_cast<int32_t>(line.text.size());
  // Without a cursor the window stays put, unless the line has become too short to reach it.
  if (line.cursor < 0) {
    if (windowStart_ >= size) windowStart_ = 0;
    return;
  }
  // With 40 cells, a cursor at 45 starts the window at 45 - 5 = 40.
  if (line.cursor < windowStart_ || line.cursor >= windowStart_ + cells)
    windowStart_ = line.cursor - line.cursor % cells;
}

void BrailleView::Refresh() {
  if (display_ == nullptr) return;
  const int32_t cells = display_->Poll();
  if (cells <= 0) {
    shownCells_ = 0;
    return;
  }
  const BrailleLine line = CurrentLine();
  PanToCursor(line, cells);
  // The start is kept within the text, as substr throws past its end.
  const auto start = static_cast<size_t>(std::min<int32_t>(windowStart_, static_cast<int32_t>(line.text.size())));
  std::string window = line.text.substr(start, static_cast<size_t>(cells));
  window.resize(static_cast<size_t>(cells), ' ');
  const int32_t cursor = line.cursor >= windowStart_ && line.cursor < windowStart_ + cells
                             ? line.cursor - windowStart_
                             : -1;
  if (cells == shownCells_ && cursor == shownCursor_ && window == shownText_) return;
  display_->Show(window, cursor);
  shownCells_ = cells;
  shownText_ = std::move(window);
  shownCursor_ = cursor;
}

}  // namespace zb

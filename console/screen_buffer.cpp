/*
 * Turns a byte stream into cell contents and tells a listener which spans to redraw. Write stores
 * cells first and reports afterwards: NewLine hands over the row being left, the end of Write the
 * last one. The cursor and the spans are relative to the text window while the buffers cover the
 * whole screen, so the window's origin is added before indexing. Create must come before Write,
 * which does not check that the buffers exist.
 */
#include "console/screen_buffer.h"

#include <algorithm>
#include <cstring>

namespace zb {

namespace {
constexpr uint8_t kBlank = 0x20;
constexpr uint8_t kBel = 7, kBs = 8, kLf = 10, kCr = 13;
}  // namespace

void ScreenBuffer::Create(uint8_t attr) {
  const size_t cells = static_cast<size_t>(screenSize.columns) * screenSize.rows;
  charBuffer_.assign(cells, kBlank);
  attrBuffer_.assign(cells, attr);
  window_ = TextWindow{0, 0, screenSize.columns - 1, screenSize.rows - 1};
}

void ScreenBuffer::Release() {
  charBuffer_.clear();
  charBuffer_.shrink_to_fit();
  attrBuffer_.clear();
  attrBuffer_.shrink_to_fit();
  cursorColumn_ = 0;
  cursorRow_ = 0;
}

int32_t ScreenBuffer::width() const { return window_.right - window_.left + 1; }
int32_t ScreenBuffer::height() const { return window_.bottom - window_.top + 1; }

void ScreenBuffer::MoveCursorClamped(int32_t column, int32_t row) {
  // Stops at width() - 1, so a move cannot produce the pending-wrap column.
  cursorColumn_ = std::clamp(column, 0, width() - 1);
  cursorRow_ = std::clamp(row, 0, height() - 1);
}

void ScreenBuffer::Write(const uint8_t* text, size_t length, uint8_t attr,
                         ScreenDamage& damage) {
  const int32_t w = width();
  // The span of the current row changed so far, drawn once per row.
  int32_t spanFirst = cursorColumn_;
  int32_t spanEnd = cursorColumn_;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t byte = text[i];
    if (byte >= 32) {
      // With 80 columns, the 80th character leaves the cursor at 80 without scrolling; an LF then
      // moves down one row, not two.
      if (cursorColumn_ == w) {  // pending wrap: only a printable byte moves on
        cursorColumn_ = 0;
        NewLine(spanFirst, spanEnd, attr, damage);
      }
      const size_t at = Index(window_.top + cursorRow_, window_.left + cursorColumn_);
      charBuffer_[at] = byte;
      attrBuffer_[at] = attr;
      // After a CR the text can land left of where the write began; the
      // span must cover it, or the cell changes without being drawn.
      spanFirst = std::min(spanFirst, cursorColumn_);
      ++cursorColumn_;
      spanEnd = std::max(spanEnd, cursorColumn_);
      continue;
    }
    switch (byte) {
      case kBel:
        damage.Beep();
        break;
      case kBs:
        if (cursorColumn_ > 0) {
          --cursorColumn_;
          const size_t at = Index(window_.top + cursorRow_, window_.left + cursorColumn_);
          charBuffer_[at] = kBlank;
          attrBuffer_[at] = attr;
          // spanEnd is never left of the cursor, so it already covers the blanked cell: BS at
          // column 5 as the first byte reports 4 to 5.
          spanFirst = std::min(spanFirst, cursorColumn_);
        }
        break;
      case kLf:
        NewLine(spanFirst, spanEnd, attr, damage);
        cursorColumn_ = 0;
        break;
      case kCr:
        cursorColumn_ = 0;
        break;
      default:  // other control bytes, TAB included, are ignored
        break;
    }
  }
  damage.DrawCells(cursorRow_, spanFirst, spanEnd);
}

void ScreenBuffer::NewLine(int32_t& spanFirst, int32_t& spanEnd, uint8_t attr,
                           ScreenDamage& damage) {
  // Reported before cursorRow_ changes, while row and span still describe the same cells.
  damage.DrawCells(cursorRow_, spanFirst, spanEnd);
  spanFirst = spanEnd = 0;
  ++cursorRow_;
  if (cursorRow_ == height()) {
    cursorRow_ = height() - 1;
    // The cells move before the listener is told, so a repaint from the buffers shows the scrolled
    // text.
    ScrollUp(attr);
    damage.ScrollDisplay();
  }
}

void ScreenBuffer::ScrollUp(uint8_t attr) {
  const size_t w = static_cast<size_t>(width());
  // Runs top down so that each row is copied before it is overwritten; a one-row window skips the
  // loop and is only cleared.
  for (int32_t row = window_.top; row < window_.bottom; ++row) {
    const size_t to = Index(row, window_.left);
    const size_t from = Index(row + 1, window_.left);
    std::memmove(&charBuffer_[to], &charBuffer_[from], w);
    std::memmove(&attrBuffer_[to], &attrBuffer_[from], w);
  }
  ClearCells(height() - 1, 0, width(), attr);
}

void ScreenBuffer::ClearCells(int32_t row, int32_t first, int32_t end, uint8_t attr) {
  if (row < 0 || row >= height()) return;
  first = std::max(first, 0);
  end = std::min(end, width());
  if (end <= first) return;
  const size_t at = Index(window_.top + row, window_.left + first);
  const size_t count = static_cast<size_t>(end - first);
  std::memset(&charBuffer_[at], kBlank, count);
  std::memset(&attrBuffer_[at], attr, count);
}

void ScreenBuffer::ClearAll(uint8_t attr) {
  for (int32_t row = 0; row < height(); ++row) ClearCells(row, 0, width(), attr);
}

}  // namespace zb

/*
 * Carries text, cursor moves, clearing and colour changes into the cell buffer and passes what
 * changed on to the display. Writing, clearing and colour calls open the window first, because
 * opening creates the buffer and can replace the colours. A write runs inside one display update,
 * so the window is refreshed once at its end. Positions are 1-based for callers and 0-based in the
 * buffer. The line reader echoes its keys through the same writing path.
 */
#include "console/text_screen.h"

#include <algorithm>

namespace zb {

namespace {

constexpr uint8_t kBs = 8, kLf = 10, kCr = 13;

// Defers the window's updates to the end of a write, however it ends.
class DisplayUpdate {
 public:
  explicit DisplayUpdate(ScreenDisplay& display) : display_(display) { display_.BeginUpdate(); }
  ~DisplayUpdate() { display_.EndUpdate(); }
  DisplayUpdate(const DisplayUpdate&) = delete;
  DisplayUpdate& operator=(const DisplayUpdate&) = delete;

 private:
  ScreenDisplay& display_;
};

// Guards the cell reads: column 81, which the cursor reports at the pending wrap, counts as
// outside, and so does everything before the buffer exists.
bool InsideScreen(const ScreenBuffer& screen, int32_t row, int32_t column) {
  return screen.exists() && row >= 1 && row <= ScreenBuffer::screenSize.rows && column >= 1 &&
         column <= ScreenBuffer::screenSize.columns;
}

}  // namespace

TextScreen::TextScreen(ScreenDisplay& display, EventPump& pump, KeyReader& keys,
                       PendingExit& pendingExit)
    : display_(display),
      keys_(keys),
      outBuffer_(*this, pump, pendingExit),
      inBuffer_(*this),
      out_(&outBuffer_),
      in_(&inBuffer_) {
  // Every output statement is shown at once.
  out_.setf(std::ios::unitbuf);
  // An exit while a line is read (Ctrl+Break, a closed window) leaves the
  // stream as the exception it is.
  in_.exceptions(std::ios::badbit);
}

void TextScreen::ApplyColours(uint8_t textAttr, bool coloursLocked) {
  textAttr_ = textAttr;
  coloursLocked_ = coloursLocked;
}

void TextScreen::WriteText(const uint8_t* text, uint16_t length) {
  display_.OpenWindow();
  DisplayUpdate update(display_);
  buffer_.Write(text, length, textAttr_, display_);
}

void TextScreen::WriteText(std::string_view text) {
  display_.OpenWindow();  // may load the display settings, and with them the colours
  WriteTextInAttr(text, textAttr_);
}

void TextScreen::WriteTextInAttr(std::string_view text, uint8_t attr) {
  display_.OpenWindow();
  DisplayUpdate update(display_);
  // A write takes a 16-bit length, so 70000 bytes go out as 65535 and then 4465. With its test at
  // the end, the loop still makes one write of length zero for an empty text.
  constexpr size_t kPiece = 65535;
  do {
    const size_t piece = std::min(text.size(), kPiece);
    buffer_.Write(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint16_t>(piece), attr,
                  display_);
    text.remove_prefix(piece);
  } while (!text.empty());
}

void TextScreen::WriteChar(uint8_t byte) { WriteText(&byte, 1); }

void TextScreen::MoveCursor(int32_t column, int32_t row) {
  // Saturating, so that INT32_MIN does not wrap on the way to 0-based.
  const auto zeroBased = [](int32_t value) { return value <= 0 ? 0 : value - 1; };
  buffer_.MoveCursorClamped(zeroBased(column), zeroBased(row));
}

int32_t TextScreen::CursorColumn() const { return buffer_.cursorColumn() + 1; }
int32_t TextScreen::CursorRow() const { return buffer_.cursorRow() + 1; }

void TextScreen::ClearScreen() {
  display_.OpenWindow();
  buffer_.ClearAll(textAttr_);
  buffer_.HomeCursor();
  display_.RepaintWindow();
}

void TextScreen::ClearToLineEnd() {
  display_.OpenWindow();
  buffer_.ClearCells(buffer_.cursorRow(), buffer_.cursorColumn(), buffer_.width(), textAttr_);
  display_.DrawCells(buffer_.cursorRow(), buffer_.cursorColumn(), ScreenBuffer::screenSize.columns);
}

void TextScreen::SetTextColour(uint8_t colour) {
  display_.OpenWindow();
  // Tested after OpenWindow, since opening may set both the colours and the lock. The background
  // nibble stays: 0x1F with colour 2 becomes 0x12.
  if (!coloursLocked_) textAttr_ = static_cast<uint8_t>((textAttr_ & 0xF0) | (colour & 0x0F));
}

void TextScreen::SetBackColour(uint8_t colour) {
  display_.OpenWindow();
  // The mask drops what the shift pushes past the high nibble: 0x0F becomes 0x1F with colour 1 and
  // also with colour 17.
  if (!coloursLocked_)
    textAttr_ = static_cast<uint8_t>((textAttr_ & 0x0F) | ((colour * 16) & 0xF0));
}

uint8_t TextScreen::ScreenCharAt(int32_t row, int32_t column) const {
  if (!InsideScreen(buffer_, row, column)) return 0x20;
  const TextWindow& w = buffer_.textWindow();
  return buffer_.charAt(w.top + row - 1, w.left + column - 1);
}

uint8_t TextScreen::ScreenAttrAt(int32_t row, int32_t column) const {
  if (!InsideScreen(buffer_, row, column)) return 0;
  const TextWindow& w = buffer_.textWindow();
  return buffer_.attrAt(w.top + row - 1, w.left + column - 1);
}

// With capacity 10 the text may take 8 bytes; further keys are neither stored nor echoed. No
// terminating zero is added, so the returned count alone marks the end.
int32_t TextScreen::ReadTextLine(char* buffer, int32_t capacity) {
  // The 64-bit subtraction cannot overflow for a very negative capacity; below 3, no character is
  // accepted.
  const int64_t textCapacity = int64_t{capacity} - 2;  // room for CR LF
  int32_t count = 0;
  for (;;) {
    const uint8_t key = keys_.ReadKeyCode();
    if (key == kCr) break;
    if (key == kBs) {
      // Backspace on an empty line is not echoed, so it cannot move back over what stood before
      // the input.
      if (count > 0) {
        --count;
        WriteChar(kBs);
      }
    } else if (key >= 32 && count < textCapacity) {
      buffer[count++] = static_cast<char>(key);
      WriteChar(key);
    }
  }
  static constexpr uint8_t kCrLf[2] = {kCr, kLf};
  WriteText(kCrLf, 2);
  // A buffer too small for CR LF receives what fits of them.
  for (uint8_t end : kCrLf)
    if (count < capacity) buffer[count++] = static_cast<char>(end);
  return count;
}

}  // namespace zb

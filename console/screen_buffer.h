#pragma once
// The model of the 80 x 25 text screen: two cell buffers (characters and
// attributes), the cursor and the text window. Writing reports what it
// changed to a ScreenDamage listener, which paints; the model itself never
// touches a device, so it can be tested and measured on its own.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zb {

// The region that output uses: 0-based cell coordinates, inclusive.
struct TextWindow {
  int32_t left = 0, top = 0, right = 79, bottom = 24;
};

// What a write asks of the display, in text-window coordinates.
class ScreenDamage {
 public:
  virtual ~ScreenDamage() = default;
  // Cells first .. end - 1 of the row changed.
  virtual void DrawCells(int32_t row, int32_t first, int32_t end) = 0;
  // Every row of the text window moved up by one.
  virtual void ScrollDisplay() = 0;
  // BEL was written.
  virtual void Beep() = 0;
};

struct ScreenSize {
  int32_t columns = 80, rows = 25;
};

class ScreenBuffer {
 public:
  static constexpr ScreenSize screenSize{};

  // Allocates both buffers, blanks them in `attr` and sets the text window
  // to the whole screen. The cursor keeps its place.
  void Create(uint8_t attr);
  // Releases the buffers; the cursor goes back to (0, 0).
  void Release();
  bool exists() const { return !charBuffer_.empty(); }

  // Interprets BEL, BS, LF and CR, stores printable bytes (32 .. 255) with
  // `attr`, wraps lazily at the right edge and scrolls at the bottom. One
  // DrawCells per row touched. Needs exists().
  void Write(const uint8_t* text, size_t length, uint8_t attr, ScreenDamage& damage);

  // Fills cells of a text-window row with blanks in `attr` (clamped to it).
  void ClearCells(int32_t row, int32_t first, int32_t end, uint8_t attr);
  void ClearAll(uint8_t attr);

  // 0-based, relative to the text window; column may equal the width (the
  // pending-wrap position).
  int32_t cursorColumn() const { return cursorColumn_; }
  int32_t cursorRow() const { return cursorRow_; }
  void MoveCursorClamped(int32_t column, int32_t row);
  void HomeCursor() { cursorColumn_ = cursorRow_ = 0; }

  int32_t width() const;
  int32_t height() const;
  const TextWindow& textWindow() const { return window_; }

  // A cell in 0-based screen coordinates; callers check the bounds.
  uint8_t charAt(int32_t row, int32_t column) const { return charBuffer_[Index(row, column)]; }
  uint8_t attrAt(int32_t row, int32_t column) const { return attrBuffer_[Index(row, column)]; }
  const uint8_t* charsFrom(int32_t row, int32_t column) const {
    return &charBuffer_[Index(row, column)];
  }
  const uint8_t* attrsFrom(int32_t row, int32_t column) const {
    return &attrBuffer_[Index(row, column)];
  }

 private:
  size_t Index(int32_t row, int32_t column) const {
    return static_cast<size_t>(row) * screenSize.columns + static_cast<size_t>(column);
  }
  void NewLine(int32_t& spanFirst, int32_t& spanEnd, uint8_t attr, ScreenDamage& damage);
  void ScrollUp(uint8_t attr);

  std::vector<uint8_t> charBuffer_;
  std::vector<uint8_t> attrBuffer_;
  TextWindow window_;
  int32_t cursorColumn_ = 0;
  int32_t cursorRow_ = 0;
};

}  // namespace zb

#pragma once
// The 80 x 25 console screen as a text terminal shows it. Drawing goes into
// the wanted cells; Render compares them with a shadow of what the terminal
// shows and appends only the bytes that bring the terminal up to date: cursor
// moves, colour changes, UTF-8 text, a hardware scroll when the screen moved
// up, and the cursor placed where the console's caret is. A terminal smaller
// than 80 x 25 shows the part that fits and says so on its last row.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal/terminal_colours.h"

namespace zb {

class TerminalScreen {
 public:
  static constexpr int32_t kColumns = 80;
  static constexpr int32_t kRows = 25;

  explicit TerminalScreen(ColourMode mode);

  void DrawRun(int32_t column, int32_t row, std::string_view cp1252Text, Rgb fg, Rgb bg,
               uint8_t fgIndex, uint8_t bgIndex);
  // Moves the cells of the rectangle up one row; the bottom row becomes blanks
  // on `fill`.
  void ScrollUpOneRow(int32_t left, int32_t top, int32_t columns, int32_t rows, Rgb fill);
  void ShowCaret(int32_t column, int32_t row);
  void HideCaret();
  // The terminal's size in cells; a change redraws everything.
  void SetTerminalSize(int32_t columns, int32_t rows);
  // The terminal's content is unknown (just entered, resized, resumed):
  // clear it and draw every cell at the next Render.
  void Invalidate();

  // Appends what has to be written; nothing when the terminal is up to date.
  void Render(std::string& out);

 private:
  struct Cell {
    uint8_t character = ' ';  // 0 in the shadow: not known to be on the terminal
    uint32_t fg = 0, bg = 0;  // terminal colour codes (TerminalColourCode)
    bool operator==(const Cell&) const = default;
  };
  struct View {
    int32_t columns, rows, top;  // the part of the screen shown, from row `top`
    bool notice;                 // the last terminal row says the terminal is too small
  };

  Cell& WantedAt(int32_t column, int32_t row) { return wanted_[row * kColumns + column]; }
  Cell& ShownAt(int32_t column, int32_t row) { return shown_[row * kColumns + column]; }
  bool RowsMatch(int32_t wantedRow, int32_t shownRow) const;
  int32_t FocusRow() const;
  View CurrentView();
  void ScrollIfMoved(std::string& out);
  void RenderRow(std::string& out, const View& view, int32_t row);
  void RenderNotice(std::string& out);
  void PlaceCursor(std::string& out, const View& view);
  void MoveTo(std::string& out, int32_t terminalColumn, int32_t terminalRow);
  void SetColours(std::string& out, const Cell& cell);
  void ForgetShown();

  ColourMode mode_;
  std::vector<Cell> wanted_;
  std::vector<Cell> shown_;
  int32_t terminalColumns_ = kColumns, terminalRows_ = kRows;
  int32_t viewTop_ = 0;
  bool clearPending_ = true;
  bool noticeShown_ = false;

  // The caret, or (when hidden) the end of the last run drawn, where output
  // continues: the terminal cursor goes there for screen readers to follow.
  bool caretVisible_ = false;
  int32_t caretColumn_ = 0, caretRow_ = 0;
  int32_t lastDrawColumn_ = 0, lastDrawRow_ = 0;

  // What the terminal is known to have: cursor position, colours, visibility.
  bool cursorKnown_ = false;
  int32_t cursorColumn_ = 0, cursorRow_ = 0;
  bool coloursKnown_ = false;
  uint32_t currentFg_ = 0, currentBg_ = 0;
  bool cursorShownKnown_ = false;
  bool cursorShown_ = false;
};

}  // namespace zb

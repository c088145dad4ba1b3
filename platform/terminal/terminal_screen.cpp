/*
 * Drawing calls change only the wanted cells and the caret state; nothing reaches the terminal
 * until Render appends bytes to the caller's string. Render first clears if asked, then picks the
 * visible part, tries a scroll, redraws the cells that still differ and places the cursor last.
 * The shadow cells and the known cursor and colours are updated as the bytes are appended, so each
 * rendered string must reach the terminal whole and in order, or later comparisons start from a
 * wrong picture. Code that sends an escape sequence with side effects on position or colours has
 * to clear the matching known flag.
 */
#include "platform/terminal/terminal_screen.h"

#include <algorithm>

#include "platform/terminal/terminal_text.h"

namespace zb {
namespace {

// Rewriting up to this many unchanged cells costs less than a cursor move
// (at least 6 bytes) between two changed spans of a row.
constexpr int32_t kMaxRewrittenGap = 4;

}  // namespace

// The shadow starts with character 0, which DrawRun never stores, so every cell counts as changed
// at first, blanks included.
TerminalScreen::TerminalScreen(ColourMode mode)
    : mode_(mode),
      wanted_(kColumns * kRows,
              Cell{' ', TerminalColourCode(mode, {192, 192, 192}, 7),
                   TerminalColourCode(mode, {0, 0, 0}, 0)}),
      shown_(kColumns * kRows, Cell{0, 0, 0}) {}

void TerminalScreen::DrawRun(int32_t column, int32_t row, std::string_view cp1252Text, Rgb fg,
                             Rgb bg, uint8_t fgIndex, uint8_t bgIndex) {
  if (row < 0 || row >= kRows) return;
  Cell cell{' ', TerminalColourCode(mode_, fg, fgIndex), TerminalColourCode(mode_, bg, bgIndex)};
  // The sum is taken in 64 bits so that an extreme column cannot overflow. Text starting left of
  // the screen loses its head: "abcd" at column -2 puts "c" in column 0 and "d" in column 1.
  for (size_t i = 0; i < cp1252Text.size(); ++i) {
    int64_t at = int64_t{column} + static_cast<int64_t>(i);
    if (at < 0) continue;
    if (at >= kColumns) break;
    uint8_t byte = static_cast<uint8_t>(cp1252Text[i]);
    cell.character = byte < 0x20 ? ' ' : byte;
    WantedAt(static_cast<int32_t>(at), row) = cell;
  }
  // The end is kept on the screen: 5 characters at column 78 end at 83, stored as 79. A run on a
  // row outside the screen has returned earlier and leaves this position alone.
  int64_t end = int64_t{column} + static_cast<int64_t>(cp1252Text.size());
  lastDrawColumn_ = static_cast<int32_t>(std::clamp<int64_t>(end, 0, kColumns - 1));
  lastDrawRow_ = row;
}

void TerminalScreen::ScrollUpOneRow(int32_t left, int32_t top, int32_t columns, int32_t rows,
                                    Rgb fill) {
  int32_t first = std::clamp(left, 0, kColumns);
  int32_t topRow = std::clamp(top, 0, kRows);
  // The end is computed from the unclipped left edge, so left -5 with 10 columns covers columns 0
  // to 4. The lower bound makes a negative width an empty rectangle.
  auto end = static_cast<int32_t>(std::clamp<int64_t>(int64_t{left} + columns, first, kColumns));
  auto bottom =
      static_cast<int32_t>(std::clamp<int64_t>(int64_t{top} + rows, topRow, kRows)) - 1;
  if (end <= first || bottom < topRow) return;
  // Going from top to bottom, each row is read before it is overwritten.
  for (int32_t row = topRow; row < bottom; ++row) {
    for (int32_t c = first; c < end; ++c) WantedAt(c, row) = WantedAt(c, row + 1);
  }
  uint32_t code = TerminalColourCode(mode_, fill, 0xFF);
  for (int32_t c = first; c < end; ++c) WantedAt(c, bottom) = Cell{' ', code, code};
}

void TerminalScreen::ShowCaret(int32_t column, int32_t row) {
  caretVisible_ = true;
  caretColumn_ = std::clamp(column, 0, kColumns - 1);
  caretRow_ = std::clamp(row, 0, kRows - 1);
}

void TerminalScreen::HideCaret() { caretVisible_ = false; }

void TerminalScreen::SetTerminalSize(int32_t columns, int32_t rows) {
  if (columns <= 0 || rows <= 0) return;  // size unknown: keep the last one
  if (columns == terminalColumns_ && rows == terminalRows_) return;
  terminalColumns_ = columns;
  terminalRows_ = rows;
  Invalidate();
}

void TerminalScreen::Invalidate() {
  clearPending_ = true;
  cursorShownKnown_ = false;
}

void TerminalScreen::ForgetShown() { std::fill(shown_.begin(), shown_.end(), Cell{0, 0, 0}); }

void TerminalScreen::Render(std::string& out) {
  // The reset leaves the terminal's default colours, which match no known colour code, so the
  // colours become unknown along with the cells, the notice and the position.
  if (clearPending_) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    ForgetShown();
    clearPending_ = false;
    noticeShown_ = false;
    coloursKnown_ = false;
    cursorKnown_ = false;
  }
  View view = CurrentView();
  // The scroll moves whole rows of the full screen, so it is tried only when all 80 x 25 cells are
  // visible.
  if (!view.notice) ScrollIfMoved(out);
  for (int32_t row = view.top; row < view.top + view.rows; ++row) RenderRow(out, view, row);
  if (view.notice && !noticeShown_) RenderNotice(out);
  PlaceCursor(out, view);
}

int32_t TerminalScreen::FocusRow() const { return caretVisible_ ? caretRow_ : lastDrawRow_; }

// Moves the view only as far as the focus row requires. On a 20-row terminal 19 rows are shown:
// focus 24 moves the top from 0 to 6, focus 10 then leaves it there, and focus 3 moves it to 3.
TerminalScreen::View TerminalScreen::CurrentView() {
  View view{kColumns, kRows, 0, false};
  if (terminalColumns_ < kColumns || terminalRows_ < kRows) {
    view.notice = true;
    view.columns = std::min(kColumns, terminalColumns_);
    view.rows = std::clamp(terminalRows_ - 1, 0, kRows);
    // Keep the row being written or read inside the part shown.
    int32_t focus = FocusRow();
    view.top = viewTop_;
    if (focus < view.top) view.top = focus;
    if (view.rows > 0 && focus >= view.top + view.rows) view.top = focus - view.rows + 1;
    view.top = std::clamp(view.top, 0, kRows - view.rows);
  }
  // The shadow is indexed by screen row, not terminal row, so after the view moves it no longer
  // describes what is displayed.
  if (view.top != viewTop_) {
    viewTop_ = view.top;
    ForgetShown();
  }
  return view;
}

bool TerminalScreen::RowsMatch(int32_t wantedRow, int32_t shownRow) const {
  auto wanted = wanted_.begin() + wantedRow * kColumns;
  return std::equal(wanted, wanted + kColumns, shown_.begin() + shownRow * kColumns);
}

// When the wanted screen is the shown one moved up by some rows (text
// scrolled), the terminal scrolls too instead of redrawing every row: fewer
// bytes, and a screen reader hears only the new line.
void TerminalScreen::ScrollIfMoved(std::string& out) {
  auto blank = [this](int32_t row) {
    auto first = wanted_.begin() + row * kColumns;
    return std::all_of(first, first + kColumns, [](const Cell& c) { return c.character == ' '; });
  };
  // Blank rows match almost anywhere and earn no score. A shift must beat the rows already in
  // place: with 25 different text rows moved up by one, staying scores 0 and shift 1 scores 24.
  int32_t stayScore = 0, changedRows = 0;
  for (int32_t row = 0; row < kRows; ++row) {
    bool same = RowsMatch(row, row);
    changedRows += !same;
    stayScore += same && !blank(row);
  }
  if (changedRows < 2) return;  // one new line is cheaper drawn than scrolled
  int32_t bestShift = 0, bestScore = stayScore;
  for (int32_t shift = 1; shift < kRows; ++shift) {
    int32_t score = 0;
    for (int32_t row = 0; row + shift < kRows; ++row) {
      score += !blank(row) && RowsMatch(row, row + shift);
    }
    if (score > bestScore) {
      bestScore = score;
      bestShift = shift;
    }
  }
  if (bestShift == 0) return;
  // Line feeds at the bottom of a 25-row scroll region; the new rows are
  // unknown until drawn.
  out += "\x1b[0m\x1b[1;25r\x1b[25H";
  out.append(static_cast<size_t>(bestShift), '\n');
  out += "\x1b[r";
  // The copy runs forward to a lower position, so the overlap is harmless.
  std::copy(shown_.begin() + bestShift * kColumns, shown_.end(), shown_.begin());
  std::fill(shown_.end() - bestShift * kColumns, shown_.end(), Cell{0, 0, 0});
  coloursKnown_ = false;
  // Setting or resetting the scroll region also moves the cursor.
  cursorKnown_ = false;
}

void TerminalScreen::RenderRow(std::string& out, const View& view, int32_t row) {
  int32_t terminalRow = row - view.top;
  int32_t column = 0;
  while (column < view.columns) {
    if (WantedAt(column, row) == ShownAt(column, row)) {
      ++column;
      continue;
    }
    int32_t spanEnd = column + 1;
    // Each further change found extends the span and restarts the gap count. Changes in columns 3
    // and 6 become one span that rewrites 4 and 5 without a second cursor move.
    for (int32_t probe = spanEnd; probe < view.columns && probe - spanEnd < kMaxRewrittenGap;
         ++probe) {
      if (WantedAt(probe, row) != ShownAt(probe, row)) spanEnd = probe + 1;
    }
    MoveTo(out, column, terminalRow);
    for (; column < spanEnd; ++column) {
      const Cell& cell = WantedAt(column, row);
      SetColours(out, cell);
      AppendTerminalChar(out, cell.character);
      ShownAt(column, row) = cell;
    }
    cursorColumn_ = spanEnd;
    // At the right edge terminals differ (pending wrap): position unknown.
    if (spanEnd >= terminalColumns_) cursorKnown_ = false;
  }
}

void TerminalScreen::RenderNotice(std::string& out) {
  if (terminalRows_ < 1 || terminalColumns_ < 1) return;
  std::string notice = "Terminal pequeno: " + std::to_string(terminalColumns_) + " x " +
                       std::to_string(terminalRows_) + "; o jogo usa 80 x 25.";
  // The text is ASCII, so one byte is one column, and cutting it to the width keeps it from
  // wrapping. The view leaves the last terminal row free for it.
  notice.resize(std::min<size_t>(notice.size(), static_cast<size_t>(terminalColumns_)));
  MoveTo(out, 0, terminalRows_ - 1);
  out += "\x1b[0;7m" + notice + "\x1b[0m";
  coloursKnown_ = false;
  cursorKnown_ = false;
  noticeShown_ = true;
}

// Runs after all drawing, since every earlier step may leave the cursor elsewhere. On a one-row
// terminal the view has no rows, and the row falls back to 0.
void TerminalScreen::PlaceCursor(std::string& out, const View& view) {
  int32_t column = caretVisible_ ? caretColumn_ : lastDrawColumn_;
  int32_t row = (caretVisible_ ? caretRow_ : lastDrawRow_) - view.top;
  MoveTo(out, std::clamp(column, 0, std::max(view.columns - 1, 0)),
         std::clamp(row, 0, std::max(view.rows - 1, 0)));
  if (!cursorShownKnown_ || cursorShown_ != caretVisible_) {
    out += caretVisible_ ? "\x1b[?25h" : "\x1b[?25l";
    cursorShown_ = caretVisible_;
    cursorShownKnown_ = true;
  }
}

// Positions here count from 0, the terminal's from 1, and an omitted column means the first: row 4
// gives "5H" at column 0 and "5;10H" at column 9.
void TerminalScreen::MoveTo(std::string& out, int32_t terminalColumn, int32_t terminalRow) {
  if (cursorKnown_ && cursorColumn_ == terminalColumn && cursorRow_ == terminalRow) return;
  out += "\x1b[" + std::to_string(terminalRow + 1);
  if (terminalColumn > 0) out += ';' + std::to_string(terminalColumn + 1);
  out += 'H';
  cursorKnown_ = true;
  cursorColumn_ = terminalColumn;
  cursorRow_ = terminalRow;
}

void TerminalScreen::SetColours(std::string& out, const Cell& cell) {
  bool fgChanges = !coloursKnown_ || cell.fg != currentFg_;
  bool bgChanges = !coloursKnown_ || cell.bg != currentBg_;
  if (!fgChanges && !bgChanges) return;
  // With unknown colours the leading 0 also ends attributes such as the notice's reverse video,
  // and both colours are then sent. Otherwise only the one that changed is.
  out += coloursKnown_ ? "\x1b[" : "\x1b[0;";
  if (fgChanges) AppendColourParameters(out, mode_, cell.fg, false);
  if (fgChanges && bgChanges) out += ';';
  if (bgChanges) AppendColourParameters(out, mode_, cell.bg, true);
  out += 'm';
  currentFg_ = cell.fg;
  currentBg_ = cell.bg;
  coloursKnown_ = true;
}

}  // namespace zb

/*
 * Checks the bytes a TerminalScreen sends for what was drawn on it. Draws and caret calls change
 * the screen's own picture; Render compares that with what the terminal already shows and writes
 * text and escape sequences for the difference. A render also updates this record, so the order of
 * draws and renders decides the result: a render in the middle of a test sets the baseline for the
 * next one. The colour parameters and the text conversion are also tested directly, without a
 * screen.
 */
#include "platform/terminal/terminal_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_text.h"

namespace zb {
namespace {

constexpr Rgb kBlack{0, 0, 0}, kBlue{0, 0, 255}, kRed{255, 0, 0}, kPurple{142, 0, 142};
constexpr Rgb kYellow{255, 255, 0}, kWhite{255, 255, 255};

// A screen already shown once, so that each test sees only its own changes.
struct ShownScreen {
  explicit ShownScreen(ColourMode mode = ColourMode::Ansi16) : screen(mode) { Render(); }
  // Returns the bytes of one frame, since the string starts empty. The call is not a plain read: a
  // second one without a new draw gives an empty string.
  std::string Render() {
    std::string out;
    screen.Render(out);
    return out;
  }
  void Draw(int32_t column, int32_t row, std::string_view text, Rgb fg = kWhite, uint8_t fgIndex = 15,
            Rgb bg = kBlack, uint8_t bgIndex = 0) {
    screen.DrawRun(column, row, text, fg, bg, fgIndex, bgIndex);
  }
  TerminalScreen screen;
};

// Overlapping matches count, because the search resumes one character after the last hit: 41 y's
// hold a run of 40 twice. A count of 1 for 40 y's therefore also rules out a longer run.
size_t Count(const std::string& text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(TerminalScreen, FirstRenderClearsAndDrawsEveryCell) {
  TerminalScreen screen(ColourMode::Ansi16);
  std::string out;
  screen.Render(out);
  // Searching backwards from position 0 can match only at the start, so this is a prefix check:
  // attributes reset, cursor home, screen erased, in that order.
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  EXPECT_EQ(Count(out, " "), 80u * 25u);
  std::string again;
  screen.Render(again);
  EXPECT_EQ(again, "");
}

TEST(TerminalScreen, ARunDrawnTwiceIsWrittenOnce) {
  ShownScreen s;
  s.Draw(0, 3, "Hello");
  std::string first = s.Render();
  EXPECT_EQ(Count(first, "Hello"), 1u);
  s.Draw(0, 3, "Hello");
  EXPECT_EQ(s.Render(), "");
}

TEST(TerminalScreen, OnlyTheChangedCellsAreWritten) {
  ShownScreen s;
  s.Draw(0, 0, "Hello");
  s.Render();  // the cursor now rests after "Hello"
  s.Draw(0, 0, "Hellp");
  // Terminal positions count from 1, so column 4 of row 0 is sent as 1;5. No colour sequence
  // appears, as the p has the colours already in force.
  EXPECT_EQ(s.Render(), "\x1b[1;5Hp");
}

TEST(TerminalScreen, NearbyChangesAreJoinedFarOnesGetACursorMove) {
  ShownScreen s;
  s.Draw(0, 0, std::string(80, 'a'));
  s.Render();
  s.Draw(10, 0, "b");
  s.Draw(13, 0, "b");  // two unchanged cells between: rewritten
  s.Draw(40, 0, "b");  // far away: moved to
  std::string out = s.Render();
  // Columns 11 and 12 are sent again as aa: two bytes, where a cursor move to column 13 would take
  // seven.
  EXPECT_NE(out.find("\x1b[1;11Hbaab"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[1;41Hb"), std::string::npos) << out;
}

TEST(TerminalScreen, ColourChangesSendOnlyWhatChanged) {
  ShownScreen s;
  // The palette numbers are not the ANSI ones: 1 is blue and becomes 44, 4 is red and becomes 41.
  s.Draw(0, 0, "A", kYellow, 14, kBlue, 1);
  s.Draw(1, 0, "B", kYellow, 14, kRed, 4);
  std::string out = s.Render();
  // Bright yellow on blue, then only the background becomes red.
  EXPECT_NE(out.find("\x1b[93;44mA\x1b[41mB"), std::string::npos) << out;
}

TEST(TerminalScreen, ColourParametersPerMode) {
  struct Case {
    ColourMode mode;
    Rgb rgb;
    uint8_t index;
    std::string foreground;
  };
  // In Ansi16 mode an index within the palette decides, not the colour: {68, 34, 34} with index 6
  // gives 33. The Xterm256 rows go by the colour. In the 6x6x6 cube purple's 142 is nearest to
  // level 2 (135), so 16 + 36*2 + 6*0 + 2 = 90; grey 192 is nearest to 188, step 18 of the grey
  // ramp, so 232 + 18 = 250.
  const Case cases[] = {
      {ColourMode::Ansi16, kBlack, 0, "30"},
      {ColourMode::Ansi16, kBlue, 1, "34"},
      {ColourMode::Ansi16, {68, 34, 34}, 6, "33"},
      {ColourMode::Ansi16, {192, 192, 192}, 7, "37"},
      {ColourMode::Ansi16, {128, 128, 128}, 8, "90"},
      {ColourMode::Ansi16, kYellow, 14, "93"},
      {ColourMode::Ansi16, kWhite, 200, "97"},  // index out of the palette: by colour
      {ColourMode::Xterm256, kPurple, 5, "38;5;90"},
      {ColourMode::Xterm256, {192, 192, 192}, 7, "38;5;250"},
      {ColourMode::Xterm256, kBlue, 1, "38;5;21"},
      {ColourMode::TrueColour, kPurple, 5, "38;2;142;0;142"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendColourParameters(out, c.mode, TerminalColourCode(c.mode, c.rgb, c.index), false);
    EXPECT_EQ(out, c.foreground) << int(c.index);
  }
}

TEST(TerminalScreen, ColourModeFollowsTheEnvironment) {
  EXPECT_EQ(ColourModeFromEnvironment("xterm-256color", nullptr), ColourMode::Xterm256);
  EXPECT_EQ(ColourModeFromEnvironment("xterm", "truecolor"), ColourMode::TrueColour);
  EXPECT_EQ(ColourModeFromEnvironment("linux", nullptr), ColourMode::Ansi16);
  EXPECT_EQ(ColourModeFromEnvironment(nullptr, nullptr), ColourMode::Ansi16);
}

TEST(TerminalScreen, TextIsUtf8AndControlBytesCannotReachTheTerminal) {
  EXPECT_EQ(TerminalText("P\xe3o \x80"), "P\xc3\xa3o \xe2\x82\xac");
  // ESC and BEL become spaces, 0x9B becomes the quotation mark it is in Windows-1252 rather than a
  // control code, and 0x81, which has no character there, becomes a question mark. The literals
  // are split because a b or c right after a hex escape would be read as one more digit of it.
  EXPECT_EQ(TerminalText("a\x1b]0;x\x07" "b\x9b" "c\x81"), "a ]0;x b\xe2\x80\xba" "c?");
  ShownScreen s;
  s.Draw(0, 0, "\x1b[2J");
  std::string out = s.Render();
  EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
}

TEST(TerminalScreen, RunsAreClippedToTheScreen) {
  ShownScreen s;
  s.Draw(78, 0, "abcd");
  s.Draw(-2, 1, "xyz");
  s.Draw(0, 25, "never");
  s.Draw(0, -1, "never");
  std::string out = s.Render();
  EXPECT_NE(out.find("ab"), std::string::npos);
  EXPECT_EQ(out.find("c"), std::string::npos);
  // x and y fall at columns -2 and -1, so z opens row 1. A move to the first column leaves the
  // column number out.
  EXPECT_NE(out.find("\x1b[2Hz"), std::string::npos) << out;
  EXPECT_EQ(out.find("never"), std::string::npos);
}

TEST(TerminalScreen, ScrolledTextMovesTheTerminalInsteadOfRedrawing) {
  ShownScreen s;
  // Pads to the full 80 columns so that a row replaces the whole old one. The text must not be
  // longer than 80, or the unsigned subtraction wraps.
  auto line = [](std::string text) { return text.append(80 - text.size(), ' '); };
  for (int row = 0; row < 25; ++row) s.Draw(0, row, line("line " + std::to_string(row)));
  s.Render();
  for (int row = 0; row < 24; ++row) s.Draw(0, row, line("line " + std::to_string(row + 1)));
  s.Draw(0, 24, line("new line"));
  std::string out = s.Render();
  // A line feed scrolls the region only from its last row, hence the move to row 25 between
  // setting the region and resetting it.
  EXPECT_NE(out.find("\x1b[1;25r\x1b[25H\n\x1b[r"), std::string::npos) << out;
  EXPECT_NE(out.find("new line"), std::string::npos);
  EXPECT_EQ(out.find("line 7"), std::string::npos);
  EXPECT_LT(out.size(), 200u);  // the scroll and one new row, not 25 rows
}

TEST(TerminalScreen, ScrollUpOneRowMovesCellsAndFillsTheBottomRow) {
  ShownScreen s;
  s.Draw(0, 24, "bottom");
  s.Render();
  // The fill is given as a colour with no palette index, yet must still come out as code 44.
  s.screen.ScrollUpOneRow(0, 0, 80, 25, kBlue);
  std::string out = s.Render();
  EXPECT_NE(out.find("\x1b[1;25r"), std::string::npos) << out;
  EXPECT_EQ(out.find("bottom"), std::string::npos);  // moved up by the terminal
  EXPECT_NE(out.find("44m"), std::string::npos);      // the new bottom row is blue
}

TEST(TerminalScreen, TheCursorGoesToTheCaretAndShowsOnlyWithIt) {
  ShownScreen s;
  s.screen.ShowCaret(3, 2);
  // No cell changed, but the caret alone is enough for output: column 3, row 2 becomes 3;4.
  EXPECT_EQ(s.Render(), "\x1b[3;4H\x1b[?25h");
  s.screen.HideCaret();
  s.Draw(0, 5, "ab");
  // Without a caret the cursor rests where output goes on, hidden.
  EXPECT_EQ(s.Render(), "\x1b[6H\x1b[97mab\x1b[?25l");
}

TEST(TerminalScreen, ASmallTerminalShowsWhatFitsAndSaysSo) {
  ShownScreen s;
  s.screen.SetTerminalSize(40, 10);
  // 25 rows use 25 different letters, so a letter tells its row: a is row 0, p row 15, y row 24.
  for (int row = 0; row < 25; ++row) s.Draw(0, row, std::string(80, 'a' + row % 26));
  s.screen.ShowCaret(5, 24);
  std::string out = s.Render();
  EXPECT_NE(out.find("Terminal pequeno: 40 x 10; o jogo usa 80"), std::string::npos) << out;
  // Nine rows of 40 cells around the caret's row (rows 16..24), nothing wider.
  EXPECT_EQ(Count(out, std::string(40, 'y')), 1u);
  EXPECT_EQ(Count(out, std::string(41, 'y')), 0u);
  EXPECT_EQ(Count(out, std::string(40, 'p')), 0u);
  // The notice takes one of the ten terminal rows. Row 16 is at the top of the other nine, so
  // caret row 24 is terminal row 24 - 16 + 1 = 9, and column 5 is sent as 6.
  EXPECT_NE(out.find("\x1b[9;6H\x1b[?25h"), std::string::npos);
  for (int row = 11; row <= 25; ++row) {
    EXPECT_EQ(out.find("\x1b[" + std::to_string(row) + "H"), std::string::npos) << row;
  }
  // Back to full size: everything is drawn again, without the notice.
  s.screen.SetTerminalSize(80, 25);
  std::string full = s.Render();
  EXPECT_EQ(Count(full, std::string(80, 'a')), 1u);
  EXPECT_EQ(full.find("pequeno"), std::string::npos);
}

TEST(TerminalScreen, ATinyTerminalDoesNotBreak) {
  // Naming std::pair once is enough for the other braces to take its type. The caret in the last
  // cell lies outside all four sizes, even the one with more rows than the screen.
  for (auto [columns, rows] : {std::pair{1, 1}, {2, 2}, {80, 1}, {1, 30}}) {
    ShownScreen s;
    s.screen.SetTerminalSize(columns, rows);
    s.Draw(0, 0, "text");
    s.screen.ShowCaret(79, 24);
    EXPECT_FALSE(s.Render().empty());
  }
}

}  // namespace
}  // namespace zb

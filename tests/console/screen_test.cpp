// The text device: bytes in, rows and cursor out.
#include <climits>

#include "console_fixture.h"

namespace zb::testing {
namespace {

using namespace std::string_literals;

// Checks how bytes written to the console become characters, colours, cursor moves, scrolling and
// drawn runs. The table of WriteCase entries covers text and control bytes: each case writes its
// input to a fresh fixture, then compares the listed rows and the cursor. The separate tests set
// colours or the cursor first and then look at single cells or at what the platform drew. Rows and
// columns count from 1, and column 81 means that a row is full and the wrap is still pending, a
// state many of the cases turn on.
struct WriteCase {
  const char* name;
  std::string input;
  std::vector<std::pair<int32_t, std::string>> rows;  // row -> text
  int32_t column, row;                                // cursor afterwards, 1-based
};

const std::string k80(80, 'a');

class WriteTextTest : public ConsoleTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteTextTest, RowsAndCursor) {
  const WriteCase& c = GetParam();
  Write(c.input);
  // Only the listed rows are compared, so a case has to name a row, even an empty one, for it to
  // be checked.
  for (const auto& [row, text] : c.rows) EXPECT_EQ(Row(row), text) << "row " << row;
  EXPECT_EQ(console.screen().CursorColumn(), c.column);
  EXPECT_EQ(console.screen().CursorRow(), c.row);
}

// With a wrap pending, CR returns to column 1 of the same row and LF goes down one, so eighty
// characters and CR LF leave no empty row between. BS there blanks column 80 and leaves the cursor
// on it. In IgnoredControlBytes the s suffix keeps the bytes after \0, and the b is a separate
// literal because "\x1fb" would be read as one hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteTextTest,
    ::testing::Values(
        WriteCase{"EightyStaysOnRowPendingWrap", k80, {{1, k80}, {2, ""}}, 81, 1},
        WriteCase{"EightyFirstWrapsToNextRow", k80 + "b", {{1, k80}, {2, "b"}}, 2, 2},
        WriteCase{"CrLfAtPendingWrapMakesNoEmptyRow", k80 + "\r\nb", {{1, k80}, {2, "b"}}, 2, 2},
        WriteCase{"LfAtPendingWrap", k80 + "\n", {{2, ""}}, 1, 2},
        WriteCase{"CrAtPendingWrapThenText", k80 + "\rb", {{1, "b" + k80.substr(1)}}, 2, 1},
        WriteCase{"BsAtColumnOneDoesNothing", "\b", {{1, ""}}, 1, 1},
        WriteCase{"BsNeverGoesToPreviousRow", "ab\r\n\bc", {{1, "ab"}, {2, "c"}}, 2, 2},
        WriteCase{"BsBlanksCellToTheLeft", "abc\b", {{1, "ab"}}, 3, 1},
        WriteCase{"BsThenOverwrite", "abc\b\bX", {{1, "aX"}}, 3, 1},
        WriteCase{"BsAtPendingWrap", k80 + "\b", {{1, k80.substr(1)}}, 80, 1},
        WriteCase{"IgnoredControlBytes", "a\t\0\x01\x06\x0b\x0c\x0e\x1b\x1f"s + "b", {{1, "ab"}}, 3, 1},
        WriteCase{"LoneLfGoesToColumnOne", "ab\ncd", {{1, "ab"}, {2, "cd"}}, 3, 2},
        WriteCase{"CrReturnsToColumnOne", "abc\rX", {{1, "Xbc"}}, 2, 1},
        WriteCase{"HighBytesArePrintable", "\xe7\xe3\xff\x80", {{1, "\xe7\xe3\xff\x80"}}, 5, 1},
        WriteCase{"EmptyText", "", {{1, ""}}, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleTest, BelBeepsAndStoresNothing) {
  Write("a\ab");
  EXPECT_EQ(Row(1), "ab");
  EXPECT_EQ(platform.headlessAudio().beeps(), 1);
}

TEST_F(ConsoleTest, LfOnLastRowScrollsOneRowUp) {
  // The last row gets no line end, which would scroll before the test's own LF does.
  for (int row = 1; row <= 25; ++row) Write("L" + std::to_string(row) + (row < 25 ? "\r\n" : ""));
  console.screen().SetBackColour(1);
  Write("\n");
  EXPECT_EQ(Row(1), "L2");
  EXPECT_EQ(Row(24), "L25");
  EXPECT_EQ(Row(25), "");
  // The row that scrolls in takes the current colours, 0x1F, while the rows that moved up keep the
  // 0x0F they were written in.
  EXPECT_EQ(console.screen().ScreenAttrAt(25, 1), 0x1F);
  EXPECT_EQ(console.screen().ScreenAttrAt(25, 80), 0x1F);
  EXPECT_EQ(console.screen().ScreenAttrAt(24, 1), 0x0F);
  EXPECT_EQ(console.screen().CursorColumn(), 1);
  EXPECT_EQ(console.screen().CursorRow(), 25);
}

TEST_F(ConsoleTest, WrapOnLastRowScrolls) {
  console.screen().MoveCursor(1, 25);
  // The eightieth character only fills the row; the z is what scrolls it up to row 24.
  Write(k80 + "z");
  EXPECT_EQ(Row(24), k80);
  EXPECT_EQ(Row(25), "z");
  EXPECT_EQ(console.screen().CursorRow(), 25);
}

TEST_F(ConsoleTest, WritingDrawsOneRunPerRowTouched) {
  // Puts the cursor in column 2, so the run expected below starts at 1: drawn runs count columns
  // from 0.
  Write("x");
  ShowWindow();
  platform.ClearDrawn();
  Write("hello");
  ASSERT_EQ(platform.drawnRuns().size(), 1u);
  EXPECT_EQ(platform.drawnRuns()[0].text, "hello");
  EXPECT_EQ(platform.drawnRuns()[0].column, 1);

  platform.ClearDrawn();
  Write("\b\bXY!");  // the span starts where BS went back to
  ASSERT_EQ(platform.drawnRuns().size(), 1u);
  EXPECT_EQ(platform.drawnRuns()[0].text, "XY!");
  // "hello" filled columns 1 to 5, and two BS from 6 lead back to 4. The blanking and the new text
  // come out as one run.
  EXPECT_EQ(platform.drawnRuns()[0].column, 4);

  platform.ClearDrawn();
  Write("\r\n" + std::string(85, 'b'));
  // The row left (an empty span), then row 2 and row 3.
  std::vector<std::string> texts;
  // 85 characters fill row 2 and put five in row 3; the row that was left adds no run.
  for (const DrawnRun& run : platform.drawnRuns()) texts.push_back(run.text);
  EXPECT_EQ(texts, (std::vector<std::string>{std::string(80, 'b'), "bbbbb"}));

  platform.ClearDrawn();
  Write("\rXY");  // text written left of where the write began is drawn too
  ASSERT_EQ(platform.drawnRuns().size(), 1u);
  // The write began at column 5 and CR took it back to 0, so the run covers everything between,
  // including the three b it didn't change.
  EXPECT_EQ(platform.drawnRuns()[0].text, "XYbbb");
  EXPECT_EQ(platform.drawnRuns()[0].column, 0);
}

struct MoveCase {
  int32_t column, row, expectColumn, expectRow;
};

TEST_F(ConsoleTest, MoveCursorClampsToTheTextWindow) {
  // The INT_MIN and INT_MAX entries catch arithmetic done before the clamp, which could overflow.
  // 81 becomes 80, although writing a full row can leave the cursor at 81.
  const MoveCase cases[] = {{0, 0, 1, 1},          {200, 200, 80, 25}, {-5, 3, 1, 3},
                            {INT_MIN, INT_MAX, 1, 25}, {80, 25, 80, 25}, {81, 1, 80, 1},
                            {12, 7, 12, 7}};
  for (const MoveCase& c : cases) {
    console.screen().MoveCursor(c.column, c.row);
    EXPECT_EQ(console.screen().CursorColumn(), c.expectColumn) << c.column << "," << c.row;
    EXPECT_EQ(console.screen().CursorRow(), c.expectRow) << c.column << "," << c.row;
  }
  EXPECT_FALSE(console.window().IsOpen());  // moving the cursor never opens the window
}

TEST_F(ConsoleTest, ClearToLineEndFromTheCursor) {
  Write("abcdef");
  console.screen().SetBackColour(2);
  console.screen().MoveCursor(3, 1);
  console.screen().ClearToLineEnd();
  EXPECT_EQ(Row(1), "ab");
  // Clearing starts in the cursor's own cell: column 2 keeps its colours, and columns 3 to 80 take
  // the current ones.
  EXPECT_EQ(console.screen().ScreenAttrAt(1, 2), 0x0F);
  EXPECT_EQ(console.screen().ScreenAttrAt(1, 3), 0x2F);
  EXPECT_EQ(console.screen().ScreenAttrAt(1, 80), 0x2F);
  EXPECT_EQ(console.screen().CursorColumn(), 3);
}

TEST_F(ConsoleTest, ClearToLineEndAtPendingWrapClearsNothing) {
  Write(k80);
  // From column 81 there is nothing left to clear. Treating the cursor as being in column 80 would
  // erase the last a.
  console.screen().ClearToLineEnd();
  EXPECT_EQ(Row(1), k80);
  EXPECT_EQ(console.screen().CursorColumn(), 81);
}

TEST_F(ConsoleTest, ClearScreenBlanksInTextAttrAndHomesTheCursor) {
  Write("abc\r\ndef");
  console.screen().SetBackColour(4);
  console.screen().ClearScreen();
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(console.screen().ScreenAttrAt(1, 1), 0x4F);
  EXPECT_EQ(console.screen().ScreenAttrAt(25, 80), 0x4F);
  EXPECT_EQ(console.screen().CursorColumn(), 1);
  EXPECT_EQ(console.screen().CursorRow(), 1);
}

TEST_F(ConsoleTest, ColourChangesUseOnlyTheirNibble) {
  // Only the low four bits count: 0x1C sets text colour C without touching the background, and
  // 0x13 below sets background 3, which gives 0x3C.
  console.screen().SetTextColour(0x1C);
  EXPECT_EQ(console.screen().textAttr(), 0x0C);
  console.screen().SetBackColour(0x13);
  EXPECT_EQ(console.screen().textAttr(), 0x3C);
  Write("x");
  EXPECT_EQ(console.screen().ScreenAttrAt(1, 1), 0x3C);
}

TEST_F(ConsoleTest, LockedColoursIgnoreChangesButStillWrite) {
  Configure("[VIDEO]\nCORESFIXAS=Sim\nCORLETRA=14\nCORFUNDO=1\n");
  console.screen().SetTextColour(2);
  console.screen().SetBackColour(3);
  Write("x");
  EXPECT_TRUE(console.screen().coloursLocked());
  // Background 1 and text 14 from the settings give 0x1E; had the two calls above taken effect it
  // would be 0x32.
  EXPECT_EQ(console.screen().ScreenAttrAt(1, 1), 0x1E);
}

TEST_F(ConsoleTest, CellQueriesOutsideTheScreen) {
  EXPECT_EQ(console.screen().ScreenCharAt(1, 1), ' ');  // before the window exists
  // Asking for a cell before the window exists gives a blank with attribute 0 and must not open
  // the window.
  EXPECT_EQ(console.screen().ScreenAttrAt(1, 1), 0);
  EXPECT_FALSE(console.window().IsOpen());
  Write("abc");
  // These pairs are row first, unlike the arguments of MoveCursor.
  const std::pair<int32_t, int32_t> outside[] = {{0, 5}, {26, 5}, {3, 81}, {3, 0}, {-1, -1}};
  for (const auto& [row, column] : outside) {
    EXPECT_EQ(console.screen().ScreenCharAt(row, column), ' ') << row << "," << column;
    EXPECT_EQ(console.screen().ScreenAttrAt(row, column), 0) << row << "," << column;
  }
  EXPECT_EQ(console.screen().ScreenCharAt(1, 3), 'c');
  EXPECT_EQ(console.screen().ScreenAttrAt(1, 3), 0x0F);
}

TEST_F(ConsoleTest, LongTextIsWrittenInPieces) {
  // 70001 is 875 full rows and one character, so a lone q ends up in row 25. It is also more than
  // a 16-bit length can hold.
  std::string text(70001, 'q');
  Write(text);
  EXPECT_EQ(Row(25), "q");
  EXPECT_EQ(Row(24), std::string(80, 'q'));
  EXPECT_EQ(console.screen().CursorRow(), 25);
}

}  // namespace
}  // namespace zb::testing

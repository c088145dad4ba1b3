// The window side: painting by runs, exposed areas, scrolling, the
// magnifier, closing, the shut-down step, the clipboard and the clock.
#include "console/clock_parts.h"
#include "console_fixture.h"
#include "platform/program_exit.h"

#include <functional>

namespace zb::testing {
namespace {

// Cells are 13 x 28 pixels: the font size derived from the headless work
// area of 1024 x 734 pixels.
constexpr int32_t kCellWidth = 13, kCellHeight = 28;

// The rectangle is in pixels. The cases below build it from kCellWidth and kCellHeight, so the
// cells it touches can be counted by hand.
Event Expose(int32_t x, int32_t y, int32_t width, int32_t height) {
  Event event;
  event.type = EventType::Expose;
  event.x = x;
  event.y = y;
  event.width = width;
  event.height = height;
  return event;
}

// Coordinates go through unchanged, even outside the window: the magnifier test passes y = -3 to
// see it clamped.
Event Mouse(EventType type, int32_t x, int32_t y) {
  Event event;
  event.type = type;
  event.x = x;
  event.y = y;
  return event;
}

// Writing opens the console but leaves the window system alone, so that the
// first words can reach the sound device first. The first wait makes the
// window, and its first paint shows everything written until then.
TEST_F(ConsoleTest, TheWindowIsMadeAtTheFirstWaitAndShowsWhatWasWritten) {
  Configure("[VIDEO]\nLENTO=S\n");  // pixel scroll asks the window before scrolling
  // The column comes first and both count from 1.
  console.screen().MoveCursor(1, 20);
  Write("Valdorim\a\r\n");
  console.screen().SetTextColour(14);
  console.screen().SetBackColour(1);
  Write("ano 1");
  console.screen().ClearToLineEnd();  // the rest of the row in blue too
  console.screen().SetTextColour(15);
  console.screen().SetBackColour(0);
  // Row 25 is the last one, so each line feed moves the text up by one: rows 20 and 21 end up as
  // rows 18 and 19.
  console.screen().MoveCursor(1, 25);
  Write("\r\n\r\n");  // two scrolls
  EXPECT_TRUE(console.window().IsOpen());
  EXPECT_EQ(Row(18), "Valdorim");
  EXPECT_EQ(Row(19), "ano 1");
  // Pumps only take what is queued.
  console.events().PumpMessages();
  EXPECT_FALSE(console.events().KeyWaiting());
  EXPECT_EQ(platform.windowState().uses, 0);  // not even its work area was asked for
  // The \a in the first text has already sounded, although there is no window yet.
  EXPECT_EQ(platform.headlessAudio().beeps(), 1);

  ShowWindow();
  EXPECT_EQ(platform.windowState().creates, 1);
  // Both scrolls happened before there was a window, so even with pixel scroll configured there
  // were no pixels to move; the first paint simply shows their result.
  EXPECT_EQ(platform.windowState().scrolls, 0);
  EXPECT_EQ(platform.windowState().presents, 1);
  EXPECT_EQ(platform.title(), "/opt/valdorim/bin/valdorim");
  // Taken as a copy, because ClearDrawn empties the platform's own list before the two paints are
  // compared.
  const std::vector<DrawnRun> firstPaint = platform.drawnRuns();
  ASSERT_EQ(firstPaint.size(), 25u);  // one run per row
  // The list counts from 0 and screen rows from 1, so index 17 is row 18.
  EXPECT_EQ(firstPaint[17].text.substr(0, 9), "Valdorim ");
  // 5 characters and 75 blanks make the 80 columns. They form a single run because ClearToLineEnd
  // gave the blanks the same colours as the text.
  EXPECT_EQ(firstPaint[18].text, "ano 1" + std::string(75, ' '));
  EXPECT_EQ(firstPaint[18].fg, (Rgb{255, 255, 0}));
  EXPECT_EQ(firstPaint[18].bg, (Rgb{0, 0, 255}));
  // The first paint is the screen as written, as a later repaint draws it.
  platform.ClearDrawn();
  console.window().RepaintWindow();
  // Must stop the test on failure: the loop uses the size of one list to index both.
  ASSERT_EQ(platform.drawnRuns().size(), firstPaint.size());
  for (size_t i = 0; i < firstPaint.size(); ++i) {
    EXPECT_EQ(platform.drawnRuns()[i].text, firstPaint[i].text) << i;
    EXPECT_EQ(platform.drawnRuns()[i].fg, firstPaint[i].fg) << i;
  }

  ShowWindow();
  Write("more");
  EXPECT_EQ(platform.windowState().creates, 1);
}

// What needs the window itself makes it without waiting for a pump; before
// the console opens, nothing does.
TEST_F(ConsoleTest, WhatNeedsTheWindowMakesIt) {
  struct Case {
    const char* name;
    std::function<void(Console&)> use;
  };
  const Case cases[] = {
      {"caret", [](Console& c) { c.window().BeginReading(); }},
      {"copy", [](Console& c) { c.window().CopyToClipboard("a"); }},
      {"paste", [](Console& c) { c.window().PasteFromClipboard(10); }},
      {"shut-down title", [](Console& c) { c.window().ShutDownStep(); }},
  };
  for (const Case& c : cases) {
    // A fresh platform for each case starts its counters at zero, so a window made by one case
    // can't satisfy the next.
    HeadlessPlatform local;
    Console unopened(local, configuration);
    c.use(unopened);
    EXPECT_EQ(local.windowState().creates, 0) << c.name;

    // Uses the same platform as the unopened console, so the count of 1 below belongs to this
    // console alone.
    Console opened(local, configuration);
    opened.screen().WriteText("x");
    c.use(opened);
    EXPECT_EQ(local.windowState().creates, 1) << c.name;
    // Nothing was pumped, yet the text written earlier is already drawn: making the window this
    // way paints it too.
    EXPECT_EQ(local.drawnRuns().front().text.substr(0, 2), "x ") << c.name;
  }
}

TEST_F(ConsoleTest, TheTitleIsCutTo79Bytes) {
  // The path is 101 bytes long, so the title keeps the slash and 78 of the letters.
  paths.programPath = "/" + std::string(100, 'p');
  HeadlessPlatform local;
  Configuration longConfiguration(paths);
  Console longTitle(local, longConfiguration);
  longTitle.screen().WriteText("x");
  longTitle.events().WaitMessageFor(0);
  EXPECT_EQ(local.title(), paths.programPath.substr(0, 79));
}

TEST_F(ConsoleTest, PaintingDrawsOneRunPerAttribute) {
  // Entries count from colour 0, so the fifth one changes colour 4; the first four map to
  // themselves.
  Configure("[VIDEO]\nTABCORES=0,1,2,3,14\n");
  Write("ab");
  console.screen().SetTextColour(4);  // shows as palette 14 (yellow)
  console.screen().SetBackColour(1);
  Write("cd");
  ShowWindow();
  // Drops the first paint, so that the runs counted below come from RepaintWindow alone.
  platform.ClearDrawn();
  console.window().RepaintWindow();
  // The first row splits where the colours change, into columns 0-1, 2-3 and the 76 blanks from 4
  // on; each of the other 24 rows is one run.
  ASSERT_EQ(platform.drawnRuns().size(), 3u + 24u);
  const DrawnRun& white = platform.drawnRuns()[0];
  const DrawnRun& yellow = platform.drawnRuns()[1];
  const DrawnRun& rest = platform.drawnRuns()[2];
  EXPECT_EQ(white.text, "ab");
  EXPECT_EQ(white.fg, (Rgb{255, 255, 255}));
  EXPECT_EQ(white.bg, (Rgb{0, 0, 0}));
  EXPECT_EQ(yellow.text, "cd");
  EXPECT_EQ(yellow.column, 2);
  EXPECT_EQ(yellow.fg, (Rgb{255, 255, 0}));
  EXPECT_EQ(yellow.bg, (Rgb{0, 0, 255}));
  EXPECT_EQ(rest.text, std::string(76, ' '));
  EXPECT_EQ(rest.column, 4);
}

TEST_F(ConsoleTest, ExposeRepaintsOnlyTheCellsInTheRectangle) {
  Write("abcdef\r\nghijkl");
  ShowWindow();
  struct Case {
    Event expose;
    std::vector<std::tuple<int32_t, int32_t, std::string>> runs;  // column, row, text
  };
  // The right and bottom edges are exclusive. The first case covers x 13 to 25 and y 28 to 55,
  // which is just column 1 of row 1. In the second, the single pixel x = 14 lies in column 14 / 13
  // = 1. The one starting at -50 ends at x = 13 and y = 28, so only cell 0,0 is drawn.
  const Case cases[] = {
      {Expose(kCellWidth, kCellHeight, kCellWidth, kCellHeight), {{1, 1, "h"}}},
      {Expose(kCellWidth + 1, 1, 1, 1), {{1, 0, "b"}}},
      {Expose(2 * kCellWidth, 0, 2 * kCellWidth, 2 * kCellHeight), {{2, 0, "cd"}, {2, 1, "ij"}}},
      {Expose(80 * kCellWidth, 0, 50, 100), {}},  // right of column 80: no text
      {Expose(0, 25 * kCellHeight, 100, 100), {}},
      {Expose(-50, -50, 50 + kCellWidth, 50 + kCellHeight), {{0, 0, "a"}}},
      {Expose(0, 0, 0, 0), {}},
  };
  for (const Case& c : cases) {
    platform.ClearDrawn();
    platform.PostEvent(c.expose);
    console.events().PumpMessages();
    std::vector<std::tuple<int32_t, int32_t, std::string>> runs;
    // The order is compared as well: rows have to come from top to bottom.
    for (const DrawnRun& run : platform.drawnRuns()) runs.emplace_back(run.column, run.row, run.text);
    EXPECT_EQ(runs, c.runs) << c.expose.x << "," << c.expose.y;
  }
}

TEST_F(ConsoleTest, ScrollRepaintsTheWholeWindowWithoutPixelScroll) {
  console.screen().MoveCursor(1, 25);
  Write("x");
  ShowWindow();
  platform.ClearDrawn();
  // A line feed in row 25 scrolls. The repaint happens within the write itself, with no pump in
  // between.
  Write("\n");
  EXPECT_EQ(platform.windowState().scrolls, 0);
  EXPECT_EQ(platform.drawnRuns().size(), 25u);
}

TEST_F(ConsoleTest, AWriteThatScrollsManyTimesRepaintsAndPresentsOnce) {
  console.screen().MoveCursor(1, 25);
  Write("x");
  ShowWindow();
  platform.ClearDrawn();
  // ShowWindow has already presented, so only the difference counts.
  const int presents = platform.windowState().presents;
  // The "a" lands beside the "x" in row 25, then three line feeds scroll. At the end "xa" is in
  // row 22, "b" in 23, "c" in 24 and "d" in 25.
  Write("a\r\nb\r\nc\r\nd");
  EXPECT_EQ(platform.windowState().presents, presents + 1);
  // The span of the row left before the first scroll, then the whole screen.
  ASSERT_EQ(platform.drawnRuns().size(), 1u + 25u);
  EXPECT_EQ(platform.drawnRuns()[0].text, "a");
  // Index 0 holds the span drawn before the scroll, so from there on index n is screen row n.
  EXPECT_EQ(platform.drawnRuns()[25].text.substr(0, 2), "d ");
  EXPECT_EQ(platform.drawnRuns()[22].text.substr(0, 2), "xa");
}

TEST_F(ConsoleTest, PixelScrollMovesPixelsWhenTheWindowAllows) {
  Configure("[VIDEO]\nLENTO=S\n");
  console.screen().MoveCursor(1, 25);
  Write("x");
  ShowWindow();
  platform.ClearDrawn();
  Write("\n");
  EXPECT_EQ(platform.windowState().scrolls, 1);
  // The rows move as pixels and the new last row is blank, so no text is drawn at all.
  EXPECT_EQ(platform.drawnRuns().size(), 0u);

  // When the window can't scroll its pixels, the whole screen is drawn again. The list was still
  // empty after the first scroll, so the 25 runs all come from this one.
  platform.windowState().activeAndAboveBottom = false;  // e.g. at the screen's bottom
  Write("\n");
  EXPECT_EQ(platform.windowState().scrolls, 1);
  EXPECT_EQ(platform.drawnRuns().size(), 25u);
}

TEST_F(ConsoleTest, MagnifierFollowsTheMouse) {
  Configure("[VIDEO]\nAMPLIF=2\n");
  Write("x");
  ShowWindow();
  const int32_t width = 80 * kCellWidth, height = 25 * kCellHeight;
  // With factor 2 the source starts at 100 - 100 / 2 = 50 and 70 - 70 / 2 = 35, which keeps the
  // point under the mouse in its place.
  platform.PostEvent(Mouse(EventType::RightButtonDown, 100, 70));
  console.events().PumpMessages();
  EXPECT_EQ(platform.windowState().captures, 1);
  PixelRect source = platform.windowState().magnifiedSource;
  EXPECT_EQ(source.x, 50);
  EXPECT_EQ(source.y, 35);
  EXPECT_EQ(source.width, width / 2);
  EXPECT_EQ(source.height, height / 2);

  platform.PostEvent(Mouse(EventType::MouseMove, width + 40, -3));  // clamped to the client area
  platform.PostEvent(Mouse(EventType::RightButtonDown, 10, 10));   // ignored while magnifying
  console.events().PumpMessages();
  // Had the second press been taken, there would be two captures and the source would start at
  // 5,5.
  EXPECT_EQ(platform.windowState().captures, 1);
  source = platform.windowState().magnifiedSource;
  // The source lies against the right edge: it starts at 520 and is 520 wide, which makes the 1040
  // pixels of the window.
  EXPECT_EQ(source.x, width / 2);
  EXPECT_EQ(source.y, 0);

  platform.ClearDrawn();
  // The text goes into the screen's buffer but isn't painted; releasing the button repaints and
  // brings it out behind the "x".
  Write("hidden while magnified");
  EXPECT_TRUE(platform.drawnRuns().empty());
  platform.PostEvent(Mouse(EventType::RightButtonUp, 0, 0));
  console.events().PumpMessages();
  EXPECT_FALSE(platform.windowState().magnifying);
  ASSERT_FALSE(platform.drawnRuns().empty());
  EXPECT_EQ(platform.drawnRuns()[0].text.substr(0, 5), "xhidd");
}

TEST_F(ConsoleTest, MagnifyFactorThreeAndOne) {
  for (const char* amplif : {"3", "12"}) {
    HeadlessPlatform local;
    Configure(std::string("[VIDEO]\nAMPLIF=") + amplif + "\n");
    Console magnified(local, configuration);
    magnified.screen().WriteText("x");
    magnified.events().WaitMessageFor(0);
    local.PostEvent(Mouse(EventType::RightButtonDown, 300, 90));
    magnified.events().PumpMessages();
    const PixelRect source = local.windowState().magnifiedSource;
    // "12" has to act as factor 1, where the source is the whole window from 0,0. Factor 3 gives
    // 300 - 100 = 200, 90 - 30 = 60 and a width of 1040 / 3 = 346, rounded down.
    const int32_t factor = amplif[0] == '3' ? 3 : 1;
    EXPECT_EQ(source.x, 300 - 300 / factor) << amplif;
    EXPECT_EQ(source.y, 90 - 90 / factor) << amplif;
    EXPECT_EQ(source.width, 80 * kCellWidth / factor) << amplif;
  }
}

TEST_F(ConsoleTest, CloseRequestDiscardsKeysAndEndsWithCodeZero) {
  Write("x");
  // Keys are injected on both sides of the close request; none may be left in the keyboard queue
  // after the exit.
  platform.InjectText("abc");
  Event close;
  close.type = EventType::CloseRequest;
  platform.PostEvent(close);
  platform.InjectText("def");
  // Caught by hand rather than with EXPECT_THROW, because the exit code has to be checked too.
  try {
    console.events().PumpMessages();
    FAIL() << "no exit";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  EXPECT_FALSE(console.window().IsOpen());
  EXPECT_FALSE(platform.windowState().open);
  EXPECT_EQ(console.keyboard().QueuedKeyCount(), 0u);
  EXPECT_EQ(console.screen().CursorColumn(), 1);
  EXPECT_EQ(console.screen().ScreenCharAt(1, 1), ' ');  // the buffers are gone
}

TEST_F(ConsoleTest, CloseConsoleWithoutAWindowStillEnds) {
  // Ends the program all the same, without making a window just to close it.
  EXPECT_THROW(console.window().CloseConsole(), ProgramExit);
  EXPECT_EQ(platform.windowState().creates, 0);
}

TEST_F(ConsoleTest, ShutDownStepRetitlesAndStopsHandlingKeys) {
  console.window().ShutDownStep();  // nothing without a window
  EXPECT_EQ(platform.title(), "");
  Write("x");
  console.window().ShutDownStep();
  EXPECT_EQ(platform.title(), "Programa terminado");
  // After the shut-down step neither key has an effect: the pump doesn't throw and nothing is
  // queued.
  platform.InjectKey(vk::Cancel, Modifiers{false, true, false, false});
  platform.InjectText("a");
  EXPECT_NO_THROW(console.events().PumpMessages());
  EXPECT_EQ(console.keyboard().QueuedKeyCount(), 0u);
}

TEST_F(ConsoleTest, Clipboard) {
  // The explicit length carries the zero byte into the call; the copy ends there and "def" is
  // lost.
  console.window().CopyToClipboard(std::string_view("abc\0def", 7));
  EXPECT_EQ(platform.clipboardText(), "abc");

  platform.clipboardText() = "abcdefg";
  // Filled with # so that a missing terminator would show up in the comparison.
  char buffer[16] = "##############";
  // The size includes the terminator: 5 gives four characters. Below, 8 is just enough for all
  // seven, and 1 leaves room for the terminator only.
  console.window().PasteFromClipboard(buffer, 5);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(console.window().PasteFromClipboard(8), "abcdefg");
  EXPECT_EQ(console.window().PasteFromClipboard(100), "abcdefg");
  EXPECT_EQ(console.window().PasteFromClipboard(1), "");

  char untouched[4] = "###";
  // With a size of zero or less, not even a terminator may be written.
  console.window().PasteFromClipboard(untouched, 0);
  console.window().PasteFromClipboard(untouched, -3);
  EXPECT_STREQ(untouched, "###");

  platform.clipboardText().clear();
  // The buffer still holds "abcd", so an empty clipboard has to write the terminator to pass.
  console.window().PasteFromClipboard(buffer, 5);
  EXPECT_STREQ(buffer, "");
}

TEST_F(ConsoleTest, DateAndTimeParts) {
  LocalDateTime sunday;
  sunday.year = 2024;
  sunday.month = 3;
  sunday.day = 17;
  sunday.hour = 13;
  sunday.minute = 5;
  sunday.second = 9;
  sunday.millisecond = 987;
  platform.SetLocalTime(sunday);
  uint16_t year, month, day, weekday, hour, minute, second, hundredths;
  GetDateParts(platform.clock(), year, month, day, weekday);
  GetTimeParts(platform.clock(), hour, minute, second, hundredths);
  EXPECT_EQ(year, 2024);
  EXPECT_EQ(month, 3);
  EXPECT_EQ(day, 17);
  // 17 March 2024 was a Sunday, and the week counts from Sunday as 0.
  EXPECT_EQ(weekday, 0);
  EXPECT_EQ(hour, 13);
  EXPECT_EQ(minute, 5);
  EXPECT_EQ(second, 9);
  // 987 milliseconds are cut to 98 hundredths, not rounded to 99.
  EXPECT_EQ(hundredths, 98);
}

}  // namespace
}  // namespace zb::testing

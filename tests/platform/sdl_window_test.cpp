// What the SDL window shows, on SDL's offscreen video driver: the cells reach
// the window's surface on Present (only the parts drawn, plus the caret),
// scrolling moves just its rectangle, the magnifier and exposure repaint it.
#include "platform/sdl/sdl_platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/text_encoding.h"

namespace zb {
namespace {

constexpr Rgb kBlack{0, 0, 0}, kBlue{0, 0, 255}, kRed{255, 0, 0}, kGreen{0, 160, 0};
constexpr uint32_t kCaretArgb = 0xFFC0C0C0;
constexpr int32_t kCellWidth = 10, kCellHeight = 20;
constexpr int32_t kWidth = 80 * kCellWidth, kHeight = 25 * kCellHeight;

uint32_t Argb(Rgb colour) { return 0xFF000000u | colour.r << 16 | colour.g << 8 | colour.b; }

PixelRect Cells(int32_t column, int32_t row, int32_t columns, int32_t rows = 1) {
  return {column * kCellWidth, row * kCellHeight, columns * kCellWidth, rows * kCellHeight};
}

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform_ = SdlPlatform::Create();
    ASSERT_NE(platform_, nullptr);
    WindowRequest request;
    request.title = "sdl_window_test";
    request.charWidth = kCellWidth;
    request.charHeight = kCellHeight;
    CellMetrics metrics;
    ASSERT_TRUE(window().Create(request, metrics));
  }

  SdlWindow& window() { return platform_->sdlWindow(); }

  std::vector<uint32_t> Screen(const PixelRect& area) {
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(window().ReadScreen(area, pixels));
    return pixels;
  }

  std::vector<uint32_t> Drawn(const PixelRect& area) {
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(window().ReadPixels(area, pixels));
    return pixels;
  }

  int CountOnScreen(const PixelRect& area, uint32_t argb) {
    int count = 0;
    for (uint32_t pixel : Screen(area)) count += pixel == argb;
    return count;
  }

  // The whole screen shows exactly the cells (no caret, nothing stale).
  void ExpectScreenShowsCells() {
    const PixelRect whole{0, 0, kWidth, kHeight};
    EXPECT_EQ(Screen(whole), Drawn(whole));
  }

  std::unique_ptr<SdlPlatform> platform_;
};

TEST_F(SdlWindowTest, DrawnCellsReachTheScreenOnPresent) {
  window().DrawRun(3, 2, "  ", kRed, kBlue, 4, 1);
  window().DrawRun(0, 20, Utf8ToCp1252("Olá"), kRed, kGreen, 4, 2);
  EXPECT_EQ(CountOnScreen(Cells(3, 2, 2), Argb(kBlue)), 0);
  window().Present();
  EXPECT_EQ(CountOnScreen(Cells(3, 2, 2), Argb(kBlue)), 2 * kCellWidth * kCellHeight);
  ExpectScreenShowsCells();
}

TEST_F(SdlWindowTest, CaretIsDrawnOnTheScreenOnlyAndLeavesNoTrace) {
  window().DrawRun(0, 5, std::string(80, ' '), kRed, kBlue, 4, 1);
  window().ShowCaret(Cells(4, 5, 1).x, Cells(4, 5, 1).y + 17, kCellWidth, 3);
  const PixelRect bar{4 * kCellWidth, 5 * kCellHeight + 17, kCellWidth, 3};
  EXPECT_EQ(CountOnScreen(bar, kCaretArgb), kCellWidth * 3);
  EXPECT_EQ(CountOnScreen(Cells(0, 5, 80), kCaretArgb), kCellWidth * 3);
  for (uint32_t pixel : Drawn(bar)) EXPECT_EQ(pixel, Argb(kBlue));

  window().ShowCaret(Cells(9, 5, 1).x, Cells(9, 5, 1).y + 17, kCellWidth, 3);
  EXPECT_EQ(CountOnScreen(bar, Argb(kBlue)), kCellWidth * 3);  // the old place is restored
  EXPECT_EQ(CountOnScreen(Cells(0, 5, 80), kCaretArgb), kCellWidth * 3);
  window().HideCaret();
  ExpectScreenShowsCells();
}

// The scrolled rectangle is a text window narrower and lower than the screen.
TEST_F(SdlWindowTest, ScrollMovesOnlyItsRectangle) {
  for (int32_t row = 0; row < 25; ++row) {
    window().DrawRun(0, row, std::string(80, ' '), kBlack, row % 2 ? kRed : kGreen, 0, 0);
  }
  window().ScrollUpOneRow(10, 4, 20, 6, kBlue);
  window().Present();
  const struct {
    PixelRect area;
    Rgb colour;
  } expected[] = {
      {Cells(10, 4, 20), kRed},   // row 5 moved up
      {Cells(10, 7, 20), kGreen},  // row 8 moved up
      {Cells(10, 8, 20), kRed},    // row 9 moved up
      {Cells(10, 9, 20), kBlue},   // the freed bottom row
      {Cells(0, 4, 10), kGreen},   // left of the window: unmoved
      {Cells(30, 4, 50), kGreen},  // right of it
      {Cells(10, 3, 20), kRed},    // above it
      {Cells(10, 10, 20), kGreen},  // below it
  };
  for (const auto& [area, colour] : expected) {
    EXPECT_EQ(CountOnScreen(area, Argb(colour)), area.width * area.height)
        << "at " << area.x << "," << area.y;
  }
  ExpectScreenShowsCells();
}

TEST_F(SdlWindowTest, ScrollOfOneRowOnlyFillsIt) {
  window().DrawRun(0, 24, std::string(80, 'x'), kRed, kGreen, 4, 2);
  window().ScrollUpOneRow(0, 24, 80, 1, kBlue);
  window().ScrollUpOneRow(0, 30, 80, 5, kRed);  // wholly outside: nothing happens
  window().Present();
  EXPECT_EQ(CountOnScreen(Cells(0, 24, 80), Argb(kBlue)), kWidth * kCellHeight);
}

TEST_F(SdlWindowTest, MagnifierShowsTheFrozenPictureUntilItEnds) {
  window().DrawRun(0, 0, std::string(40, ' '), kBlack, kBlue, 0, 1);
  window().Present();
  window().CaptureForMagnifier();
  window().ShowMagnified(PixelRect{0, 0, kWidth / 2, kHeight / 2});  // four times the area
  EXPECT_EQ(CountOnScreen(Cells(0, 0, 80, 2), Argb(kBlue)), kWidth * 2 * kCellHeight);
  EXPECT_EQ(CountOnScreen(Cells(0, 2, 80), Argb(kBlue)), 0);

  window().DrawRun(0, 10, "abc", kRed, kRed, 4, 4);
  window().Present();
  EXPECT_EQ(CountOnScreen(Cells(0, 10, 3), Argb(kRed)), 0);
  window().EndMagnifier();
  EXPECT_EQ(CountOnScreen(Cells(0, 10, 3), Argb(kRed)), 3 * kCellWidth * kCellHeight);
  ExpectScreenShowsCells();
}

// An exposure (the system lost the window's pixels) shows all the cells again.
TEST_F(SdlWindowTest, RefreshRepaintsAScreenThatWasOverwritten) {
  window().DrawRun(0, 1, "Valdorim", kRed, kBlue, 4, 1);
  window().Present();
  SDL_Surface* screen = SDL_GetWindowSurface(SDL_GetWindowFromID(window().WindowId()));
  ASSERT_NE(screen, nullptr);
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 160, 0));
  window().Refresh();
  ExpectScreenShowsCells();
}

// A resized window gets a new surface: it shows the cells at once, and what is
// drawn afterwards reaches it too.
TEST_F(SdlWindowTest, ResizedWindowShowsTheCells) {
  window().DrawRun(0, 0, "abc", kRed, kBlue, 4, 1);
  window().Present();
  SDL_SetWindowSize(SDL_GetWindowFromID(window().WindowId()), 40 * kCellWidth, 10 * kCellHeight);
  bool resized = false;
  Event event;
  while (platform_->PollEvent(event)) resized |= event.type == EventType::Resize;
  EXPECT_TRUE(resized);
  const PixelRect shown = Cells(0, 0, 40, 10);
  EXPECT_EQ(Screen(shown), Drawn(shown));
  window().DrawRun(0, 9, "def", kRed, kGreen, 4, 2);
  window().Present();
  EXPECT_EQ(Screen(shown), Drawn(shown));
}

TEST_F(SdlWindowTest, RunsReachingOutsideTheWindowAreClipped) {
  window().DrawRun(78, 24, "abcd", kRed, kBlue, 4, 1);
  window().DrawRun(-2, 0, "abcd", kRed, kBlue, 4, 1);
  window().DrawRun(0, 25, "abcd", kRed, kBlue, 4, 1);
  window().DrawRun(0, -1, "abcd", kRed, kBlue, 4, 1);
  window().Present();
  EXPECT_GT(CountOnScreen(Cells(78, 24, 2), Argb(kBlue)), kCellWidth * kCellHeight);
  EXPECT_GT(CountOnScreen(Cells(0, 0, 2), Argb(kBlue)), kCellWidth * kCellHeight);
  EXPECT_EQ(CountOnScreen(Cells(2, 0, 78), Argb(kBlue)), 0);
  std::vector<uint32_t> pixels;
  EXPECT_FALSE(window().ReadPixels(PixelRect{kWidth - 5, 0, 10, 10}, pixels));
  ExpectScreenShowsCells();
}

}  // namespace
}  // namespace zb

// The pieces the SDL window paints with: the glyph masks and the list of
// rectangles waiting to be shown.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/glyph_atlas.h"
#include "platform/sdl/sdl_damage.h"

namespace zb {
namespace {

bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(DamageListTest, JoinsOnlyRectanglesThatMeet) {
  const struct {
    const char* name;
    std::vector<SDL_Rect> added;
    std::vector<SDL_Rect> kept;
  } cases[] = {
      {"empty ones ignored", {{0, 0, 0, 5}, {3, 3, 4, -1}}, {}},
      {"apart", {{0, 0, 10, 10}, {0, 20, 10, 10}}, {{0, 0, 10, 10}, {0, 20, 10, 10}}},
      {"touching rows", {{0, 0, 10, 10}, {0, 10, 10, 10}}, {{0, 0, 10, 20}}},
      {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
      // The third joins the first two into one box that reaches the second.
      {"chain", {{0, 0, 10, 10}, {30, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 40, 10}}},
  };
  for (const auto& c : cases) {
    DamageList damage;
    for (const SDL_Rect& rect : c.added) damage.Add(rect);
    ASSERT_EQ(damage.Rects().size(), c.kept.size()) << c.name;
    for (size_t i = 0; i < c.kept.size(); ++i) {
      EXPECT_TRUE(damage.Rects()[i] == c.kept[i]) << c.name;
    }
  }
}

TEST(DamageListTest, TooManyRectanglesBecomeTheirBoundingBox) {
  DamageList damage;
  for (int i = 0; i <= static_cast<int>(DamageList::kMaxRects); ++i) damage.Add({0, i * 20, 5, 5});
  ASSERT_EQ(damage.Rects().size(), 1u);
  const SDL_Rect box{0, 0, 5, static_cast<int>(DamageList::kMaxRects) * 20 + 5};
  EXPECT_TRUE(damage.Rects()[0] == box);
  damage.Clear();
  EXPECT_TRUE(damage.Empty());
}

class GlyphAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 4 * kCell, 2 * kCell, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(target_, nullptr);
    atlas_.Build(nullptr, kCell, kCell, 8);  // no font: boxes
  }
  void TearDown() override { SDL_FreeSurface(target_); }

  uint32_t Pixel(int x, int y) const {
    return static_cast<const uint32_t*>(target_->pixels)[y * target_->pitch / 4 + x] & 0xFFFFFF;
  }

  static constexpr int kCell = 10;
  GlyphAtlas atlas_;
  SDL_Surface* target_ = nullptr;
};

TEST_F(GlyphAtlasTest, WithoutAFontVisibleCharactersAreBoxes) {
  EXPECT_EQ(atlas_.Coverage('A', 2, 2), 255);  // the box's corner
  EXPECT_EQ(atlas_.Coverage('A', 5, 5), 0);    // its hollow inside
  EXPECT_EQ(atlas_.Coverage(' ', 2, 2), 0);
  EXPECT_EQ(atlas_.Coverage(0x81, 2, 2), 0);  // undefined in the code page
  EXPECT_EQ(atlas_.Coverage('A', kCell, 0), 0);
}

TEST_F(GlyphAtlasTest, DrawsOpaqueRunsAndSkipsCellsOutside) {
  SDL_FillRect(target_, nullptr, 0x123456);
  atlas_.DrawRun(target_, 2 * kCell, 0, "A A", Rgb{255, 0, 0}, Rgb{0, 0, 255});
  EXPECT_EQ(Pixel(2 * kCell + 2, 2), 0xFF0000u);  // the box in the foreground
  EXPECT_EQ(Pixel(2 * kCell + 5, 5), 0x0000FFu);  // the background inside it
  EXPECT_EQ(Pixel(3 * kCell + 5, 5), 0x0000FFu);  // the space
  EXPECT_EQ(Pixel(kCell + 5, 5), 0x123456u);      // before the run: untouched
  atlas_.DrawRun(target_, 0, kCell + 1, "A", Rgb{255, 0, 0}, Rgb{0, 0, 255});  // below the edge
  atlas_.DrawRun(target_, -kCell, 0, "AA", Rgb{0, 255, 0}, Rgb{0, 255, 0});
  EXPECT_EQ(Pixel(5, kCell + 5), 0x123456u);
  EXPECT_EQ(Pixel(5, 5), 0x00FF00u);
}

}  // namespace
}  // namespace zb

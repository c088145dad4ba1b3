// The [VIDEO] and [BRAILLE] settings, from file contents and through the
// console's system folder.
#include "console/display_settings.h"

#include <functional>

#include "console/palette.h"
#include "console_fixture.h"

namespace zb::testing {
namespace {

// Checks how ini text becomes display settings, first by parsing strings against a fixed 1280 by
// 1024 work area, then by opening a console and looking at what reached the screen, keyboard,
// window and platform request. The table tests parse a fresh text for each row, so a row shows
// only the effect of its own keys on the defaults. The console tests depend on order:
// configuration or work area first, then a write, which opens the console, then a wait, which
// makes the window and fills in the request.
const PixelRect kWorkArea{0, 0, 1280, 1024};

// A value may start another section by carrying its own header, as "\n[BRAILLE]\nMODO=2" does;
// what comes before that header belongs to [VIDEO].
DisplaySettings Parse(const std::string& video, const std::string& extra = "") {
  return ParseDisplaySettings("[VIDEO]\n" + video + "\n" + extra, kWorkArea);
}

std::array<uint8_t, 16> Identity() {
  std::array<uint8_t, 16> table{};
  for (uint8_t i = 0; i < 16; ++i) table[i] = i;
  return table;
}

TEST(DisplaySettingsTest, NoFileGivesTheDefaults) {
  const DisplaySettings s = ParseDisplaySettings("", kWorkArea);
  EXPECT_EQ(s.colourTable, Identity());
  // The low four bits hold the text colour and the high four the background: 15 on 0.
  EXPECT_EQ(s.textAttr, 0x0F);
  EXPECT_FALSE(s.coloursLocked);
  EXPECT_FALSE(s.pixelScroll);
  EXPECT_FALSE(s.maximized);
  EXPECT_EQ(s.magnifyFactor, 2);
  EXPECT_EQ(s.brailleMode, 0);
  EXPECT_EQ(s.fontFace, "Lucida Console");
  // Whole-number division: 1280 * 13 / 1024 is 16 and 1024 * 28 / 734 is 39. The table below
  // expects the same 16 and 39 when a configured size is unusable.
  EXPECT_EQ(s.charWidth, 1280 * 13 / 1024);
  EXPECT_EQ(s.charHeight, 1024 * 28 / 734);
}

// The list is read from index 0 and stops at the first item that is not a whole number. Entries
// before it stay set and later ones keep their own index, so "1,2,x,9" changes 0 and 1 and never
// reaches the 9. A seventeenth value has no entry to go to.
TEST(DisplaySettingsTest, ColourTable) {
  struct Case {
    const char* value;
    std::vector<std::pair<int, int>> entries;  // index -> value; others identity
  };
  const Case cases[] = {
      {"0,4,2", {{1, 4}}},
      {"5, 6", {{0, 5}}},  // " 6" is not a whole number: parsing stops
      {"1,2,x,9", {{0, 1}, {1, 2}}},
      {"300,-1", {{0, 300 & 0xFF}, {1, 255}}},
      {"", {}},
      {",3", {}},
      {"15,14,13,12,11,10,9,8,7,6,5,4,3,2,1,0,99",
       {{0, 15}, {1, 14}, {2, 13}, {3, 12}, {4, 11}, {5, 10}, {6, 9}, {7, 8},
        {8, 7}, {9, 6}, {10, 5}, {11, 4}, {12, 3}, {13, 2}, {14, 1}, {15, 0}}},
      {"99999999999,3", {}},
  };
  for (const Case& c : cases) {
    std::array<uint8_t, 16> expected = Identity();
    // The cast keeps the low byte, so 300 is expected as 44 and -1 as 255.
    for (const auto& [index, value] : c.entries) expected[index] = static_cast<uint8_t>(value);
    EXPECT_EQ(Parse(std::string("TABCORES=") + c.value).colourTable, expected) << c.value;
  }
}

// The 300 is stored as 44, which is no palette colour, so index 2 shows black. Index 1 shows
// colour 4, and index 6, past the end of the list, still shows its own.
TEST(DisplaySettingsTest, TableEntriesAboveFifteenShowBlack) {
  const DisplaySettings s = Parse("TABCORES=0,4,300");
  EXPECT_EQ(ColourOf(s.colourTable, 1), (Rgb{255, 0, 0}));
  EXPECT_EQ(ColourOf(s.colourTable, 2), (Rgb{0, 0, 0}));
  EXPECT_EQ(ColourOf(s.colourTable, 6), (Rgb{68, 34, 34}));
}

TEST(DisplaySettingsTest, SettingsTable) {
  using Check = std::function<bool(const DisplaySettings&)>;
  struct Case {
    std::string ini;
    Check check;
  };
  // The colour rows combine as text + 16 * background, so 14 on 1 gives 0x1E. An empty value
  // differs from an unreadable one: empty colours give 0x07, "abc" and "x1" leave the default
  // 0x0F. CANTOTELA works in reverse, with NAO giving the maximized window.
  const Case cases[] = {
      {"CORLETRA=20\nCORFUNDO=0", [](auto& s) { return s.textAttr == 0x14; }},
      {"CORLETRA=\nCORFUNDO=", [](auto& s) { return s.textAttr == 0x07; }},
      {"CORLETRA=14\nCORFUNDO=1", [](auto& s) { return s.textAttr == 0x1E; }},
      {"CORLETRA=abc\nCORFUNDO=x1", [](auto& s) { return s.textAttr == 0x0F; }},
      {"CORLETRA=-1", [](auto& s) { return s.textAttr == 0xFF; }},
      {"CORESFIXAS=sim", [](auto& s) { return s.coloursLocked; }},
      {"CORESFIXAS=NAO", [](auto& s) { return !s.coloursLocked; }},
      {"LENTO=S", [](auto& s) { return s.pixelScroll; }},
      {"LENTO=", [](auto& s) { return !s.pixelScroll; }},
      {"AMPLIF=3", [](auto& s) { return s.magnifyFactor == 3; }},
      {"AMPLIF=8", [](auto& s) { return s.magnifyFactor == 2; }},
      {"AMPLIF=12", [](auto& s) { return s.magnifyFactor == 1; }},
      {"AMPLIF=0", [](auto& s) { return s.magnifyFactor == 2; }},
      {"AMPLIF=", [](auto& s) { return s.magnifyFactor == 2; }},
      {"CANTOTELA=SIM", [](auto& s) { return !s.maximized; }},
      {"CANTOTELA=s", [](auto& s) { return !s.maximized; }},
      {"CANTOTELA=NAO", [](auto& s) { return s.maximized; }},
      {"CANTOTELA=", [](auto& s) { return !s.maximized; }},
      {"FONTE=DejaVu Sans Mono", [](auto& s) { return s.fontFace == "DejaVu Sans Mono"; }},
      {"LARGURALETRA=10\nALTURALETRA=20",
       [](auto& s) { return s.charWidth == 10 && s.charHeight == 20; }},
      {"LARGURALETRA=abc\nALTURALETRA=0",
       [](auto& s) { return s.charWidth == 16 && s.charHeight == 39; }},
      {"LARGURALETRA=99999\nALTURALETRA=-4",
       [](auto& s) { return s.charWidth == kMaxFontPixels && s.charHeight == 39; }},
      {"\n[BRAILLE]\nMODO=2", [](auto& s) { return s.brailleMode == 2; }},
      {"\n[BRAILLE]\nMODO=7", [](auto& s) { return s.brailleMode == 3; }},
      {"\n[BRAILLE]\nMODO=", [](auto& s) { return s.brailleMode == 0; }},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.check(Parse(c.ini))) << c.ini;
}

// The text must be an optional sign and digits, within 32 bits. Length counts too: eleven digits
// are refused even for the value 1, while "-2147483648" passes with ten digits and a sign.
TEST(DisplaySettingsTest, WholeNumbers) {
  const std::pair<const char*, bool> cases[] = {
      {"0", true},  {"-12", true}, {"+7", true},     {"", false},         {"-", false},
      {" 1", false}, {"1 ", false}, {"0x10", false}, {"2147483647", true}, {"2147483648", false},
      {"-2147483648", true}, {"00000000001", false}};
  for (const auto& [text, ok] : cases) {
    int32_t value = 0;
    EXPECT_EQ(ParseWholeNumber(text, value), ok) << text;
  }
}

// The work-area formula alone would give 0 * 13 / 1024 = 0, so a lower bound of one pixel has to
// hold.
TEST(DisplaySettingsTest, WorkAreaOfZeroStillGivesAUsableFont) {
  const DisplaySettings s = ParseDisplaySettings("", PixelRect{});
  EXPECT_GE(s.charWidth, 1);
  EXPECT_GE(s.charHeight, 1);
}

TEST_F(ConsoleTest, OpeningReadsTheConfiguredDisplaySettings) {
  Configure(
      "[VIDEO]\nCORLETRA=14\nCORFUNDO=1\nCANTOTELA=NAO\nLARGURALETRA=10\nALTURALETRA=20\n"
      "FONTE=Mono\nAMPLIF=3\nTABCORES=0,4\n[BRAILLE]\nMODO=1\n");
  Write("x");
  ShowWindow();
  EXPECT_EQ(console.screen().textAttr(), 0x1E);
  EXPECT_EQ(console.screen().ScreenAttrAt(25, 80), 0x1E);  // the buffers are blanked in it
  EXPECT_EQ(console.window().magnifyFactor(), 3);
  EXPECT_EQ(console.keyboard().brailleMode(), 1);
  EXPECT_EQ(console.window().colourTable()[1], 4);
  // The configured 10 by 20 replaces the size derived from the work area, and the title is the
  // program path set in the fixture.
  const WindowRequest& request = platform.windowState().request;
  EXPECT_TRUE(request.maximized);
  EXPECT_EQ(request.charWidth, 10);
  EXPECT_EQ(request.charHeight, 20);
  EXPECT_EQ(request.fontFace, "Mono");
  EXPECT_EQ(request.columns, 80);
  EXPECT_EQ(request.rows, 25);
  EXPECT_EQ(request.title, "/opt/valdorim/bin/valdorim");
}

TEST_F(ConsoleTest, WithoutConfigurationTheFontComesFromTheWorkArea) {
  // Set before the console opens, because the font size is worked out from it: 1920 * 13 / 1024 is
  // 24 and 1040 * 28 / 734 is 39.
  platform.windowState().workArea = PixelRect{0, 0, 1920, 1040};
  Write("x");
  ShowWindow();
  EXPECT_EQ(platform.windowState().request.charWidth, 1920 * 13 / 1024);
  EXPECT_EQ(platform.windowState().request.charHeight, 1040 * 28 / 734);
  EXPECT_FALSE(platform.windowState().request.maximized);
  EXPECT_EQ(console.screen().textAttr(), 0x0F);
}

}  // namespace
}  // namespace zb::testing

/*
 * Works out from the terminal's environment strings how many colours it can show, reduces an RGB
 * colour to a code for that depth, and writes the code as SGR parameters. What a code means
 * depends on the mode, so AppendColourParameters must get the same mode that TerminalColourCode
 * was called with. The functions keep no state between calls; the tables are constant.
 */
#include "platform/terminal/terminal_colours.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace zb {
namespace {

// The console's 16 colours, by palette index.
constexpr std::array<Rgb, 16> kConsolePalette{{
    {0, 0, 0},       {0, 0, 255},     {0, 255, 0},     {0, 255, 255},
    {255, 0, 0},     {142, 0, 142},   {68, 34, 34},    {192, 192, 192},
    {128, 128, 128}, {128, 128, 255}, {128, 255, 128}, {128, 255, 255},
    {255, 128, 128}, {255, 128, 255}, {255, 255, 0},   {255, 255, 255},
}};

// Palette index (blue 1, green 2, cyan 3, red 4 ...) to ANSI colour number
// (red 1, green 2, yellow 3, blue 4 ...); 8..15 are the bright forms.
constexpr std::array<uint8_t, 16> kAnsiOfPaletteIndex{0, 4, 2, 6, 1, 5, 3, 7,
                                                     8, 12, 10, 14, 9, 13, 11, 15};

// The first step is 95 wide and the others 40, so a plain division cannot find the nearest level.
constexpr std::array<uint8_t, 6> kCubeLevels{0, 95, 135, 175, 215, 255};

int DistanceSquared(Rgb a, Rgb b) {
  int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

uint8_t NearestPaletteIndex(Rgb rgb) {
  uint8_t best = 0;
  for (uint8_t i = 1; i < kConsolePalette.size(); ++i) {
    if (DistanceSquared(rgb, kConsolePalette[i]) < DistanceSquared(rgb, kConsolePalette[best])) {
      best = i;
    }
  }
  return best;
}

// The strict comparison keeps the lower level on a tie: 115 is 20 away from both 95 and 135 and
// gives index 1.
uint8_t NearestCubeLevel(uint8_t value) {
  uint8_t best = 0;
  for (uint8_t i = 1; i < kCubeLevels.size(); ++i) {
    if (std::abs(value - kCubeLevels[i]) < std::abs(value - kCubeLevels[best])) best = i;
  }
  return best;
}

bool Contains(const char* text, const char* part) {
  return text != nullptr && std::strstr(text, part) != nullptr;
}

}  // namespace

// COLORTERM is tested first, so it wins over a TERM that only promises 256 colours.
ColourMode ColourModeFromEnvironment(const char* term, const char* colorterm) {
  if (Contains(colorterm, "truecolor") || Contains(colorterm, "24bit")) {
    return ColourMode::TrueColour;
  }
  if (Contains(term, "256color") || Contains(term, "direct")) return ColourMode::Xterm256;
  return ColourMode::Ansi16;
}

// Takes the better of two candidates. For 128,128,128 the cube offers 135 per channel (index 102,
// distance 147), the ramp exactly 128 (step 12), so the result is 244.
uint8_t NearestXterm256(Rgb rgb) {
  uint8_t r = NearestCubeLevel(rgb.r), g = NearestCubeLevel(rgb.g), b = NearestCubeLevel(rgb.b);
  uint8_t cube = static_cast<uint8_t>(16 + 36 * r + 6 * g + b);
  Rgb cubeRgb{kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]};
  // The grey ramp 232..255 runs from 8 to 238 in steps of 10.
  int average = (rgb.r + rgb.g + rgb.b) / 3;
  // Subtracting 3 rounds to the nearest step: 12 gives step 0 (level 8), 13 gives step 1 (level
  // 18). The clamp holds averages above 242 at the last step.
  int step = std::clamp((average - 3) / 10, 0, 23);
  uint8_t level = static_cast<uint8_t>(8 + 10 * step);
  Rgb greyRgb{level, level, level};
  // On equal distance the cube wins.
  return DistanceSquared(rgb, greyRgb) < DistanceSquared(rgb, cubeRgb)
             ? static_cast<uint8_t>(232 + step)
             : cube;
}

uint32_t TerminalColourCode(ColourMode mode, Rgb rgb, uint8_t paletteIndex) {
  switch (mode) {
    case ColourMode::TrueColour:
      return (uint32_t{rgb.r} << 16) | (uint32_t{rgb.g} << 8) | rgb.b;
    case ColourMode::Xterm256:
      return NearestXterm256(rgb);
    case ColourMode::Ansi16:
      break;
  }
  // An index whose palette entry differs from the RGB value is ignored, and the nearest entry is
  // searched for instead.
  bool indexFits = paletteIndex < kConsolePalette.size() && kConsolePalette[paletteIndex] == rgb;
  return kAnsiOfPaletteIndex[indexFits ? paletteIndex : NearestPaletteIndex(rgb)];
}

void AppendColourParameters(std::string& out, ColourMode mode, uint32_t code, bool background) {
  switch (mode) {
    case ColourMode::TrueColour:
      out += background ? "48;2;" : "38;2;";
      out += std::to_string((code >> 16) & 0xFF) + ';' + std::to_string((code >> 8) & 0xFF) +
             ';' + std::to_string(code & 0xFF);
      return;
    case ColourMode::Xterm256:
      out += background ? "48;5;" : "38;5;";
      out += std::to_string(code & 0xFF);
      return;
    case ColourMode::Ansi16:
      // Code 12 gives 94 as foreground and 104 as background: the bright base plus the low three
      // bits, 4.
      uint32_t base = code < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
      out += std::to_string(base + (code & 7));
      return;
  }
}

}  // namespace zb

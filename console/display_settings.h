#pragma once
// The display settings of ZEMBRA.INI: section [VIDEO] and [BRAILLE] MODO.
// Parsing is separate from file access so that it can be tested and fuzzed
// on file contents.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace zb {

struct DisplaySettings {
  std::array<uint8_t, 16> colourTable{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  bool coloursLocked = false;  // CORESFIXAS
  bool pixelScroll = false;    // LENTO
  bool maximized = false;      // CANTOTELA
  uint8_t textAttr = 0x0F;     // CORFUNDO, CORLETRA
  int32_t brailleMode = 0;     // [BRAILLE] MODO
  int32_t magnifyFactor = 2;   // AMPLIF
  std::string fontFace = "Lucida Console";  // FONTE
  // Pixels: LARGURALETRA and ALTURALETRA, or 0 until SizeFontToWorkArea
  // derives them from the display's work area.
  int32_t charWidth = 0;
  int32_t charHeight = 0;
};

// Font sizes beyond this (pixels) are taken as this: a mistyped value must
// not ask for a window many screens wide.
constexpr int32_t kMaxFontPixels = 256;

// A key's value in the program's configuration; nothing when no file sets it.
using ConfigLookup =
    std::function<std::optional<std::string>(std::string_view section, std::string_view key)>;

// The display settings from the configuration (an empty lookup gives every
// default). A font size the configuration leaves open stays 0: it needs the
// display's work area, which only the window knows.
DisplaySettings ReadDisplaySettings(const ConfigLookup& lookup);
// Gives each font size still 0 its size derived from the work area.
void SizeFontToWorkArea(DisplaySettings& settings, const PixelRect& workArea);
// Both from the contents of one configuration file.
DisplaySettings ParseDisplaySettings(std::string_view fileContents, const PixelRect& workArea);

// A whole decimal number with an optional sign and nothing else, within the
// signed 32-bit range.
bool ParseWholeNumber(std::string_view text, int32_t& value);

}  // namespace zb

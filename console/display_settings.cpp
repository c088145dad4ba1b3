#include "console/display_settings.h"

#include <algorithm>

#include "platform/ini_file.h"

namespace zb {

namespace {

constexpr size_t kValueCapacity = 80;  // 79 characters and the terminating zero
constexpr size_t kAmplifCapacity = 2;  // one character

bool StartsWithS(std::string_view value) {
  return !value.empty() && (value[0] == 'S' || value[0] == 's');
}

// The number as its low byte; `empty` when the value is empty, `fallback`
// when it is not a number.
uint8_t ColourNumber(std::string_view value, uint8_t empty, uint8_t fallback) {
  if (value.empty()) return empty;
  int32_t number = 0;
  if (!ParseWholeNumber(value, number)) return fallback;
  return static_cast<uint8_t>(number);
}

// Up to 16 comma-separated whole numbers; the first item that is not one
// ends the table, the later entries keep their identity value.
void ParseColourTable(std::string_view value, std::array<uint8_t, 16>& table) {
  for (size_t entry = 0; entry < table.size(); ++entry) {
    const size_t comma = value.find(',');
    int32_t number = 0;
    if (!ParseWholeNumber(value.substr(0, comma), number)) return;
    table[entry] = static_cast<uint8_t>(number);
    if (comma == std::string_view::npos) return;
    value.remove_prefix(comma + 1);
  }
}

int32_t ClampFontPixels(int64_t pixels) {
  return static_cast<int32_t>(std::clamp<int64_t>(pixels, 1, kMaxFontPixels));
}

// A font size in pixels; empty, non-numeric or non-positive values give 0,
// the size derived from the work area.
int32_t FontPixels(std::string_view value) {
  int32_t number = 0;
  if (ParseWholeNumber(value, number) && number > 0) return ClampFontPixels(number);
  return 0;
}

}  // namespace

bool ParseWholeNumber(std::string_view text, int32_t& value) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.size() > 10) return false;
  int64_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  if (negative) number = -number;
  if (number < INT32_MIN || number > INT32_MAX) return false;
  value = static_cast<int32_t>(number);
  return true;
}

DisplaySettings ParseDisplaySettings(std::string_view fileContents, const PixelRect& workArea) {
  const IniFile file(fileContents);
  DisplaySettings settings = ReadDisplaySettings(
      [&file](std::string_view section, std::string_view key) { return file.Find(section, key); });
  SizeFontToWorkArea(settings, workArea);
  return settings;
}

void SizeFontToWorkArea(DisplaySettings& settings, const PixelRect& workArea) {
  if (settings.charWidth == 0)
    settings.charWidth = ClampFontPixels(int64_t{workArea.width} * 13 / 1024);
  if (settings.charHeight == 0)
    settings.charHeight = ClampFontPixels(int64_t{workArea.height} * 28 / 734);
}

// Each value is cut as the profile functions' buffer of `capacity` bytes cuts it.
DisplaySettings ReadDisplaySettings(const ConfigLookup& lookup) {
  auto read = [&lookup](std::string_view section, std::string_view key, std::string_view def,
                        size_t capacity) {
    std::optional<std::string> value = lookup ? lookup(section, key) : std::nullopt;
    return CutToCapacity(value ? *value : def, capacity);
  };
  DisplaySettings s;
  auto video = [&](std::string_view key, std::string_view def) {
    return read("VIDEO", key, def, kValueCapacity);
  };
  ParseColourTable(video("TABCORES", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"), s.colourTable);
  s.coloursLocked = StartsWithS(video("CORESFIXAS", "N"));
  s.pixelScroll = StartsWithS(video("LENTO", "N"));
  const uint8_t back = ColourNumber(video("CORFUNDO", "0"), 0, 0);
  const uint8_t fore = ColourNumber(video("CORLETRA", "15"), 7, 15);
  s.textAttr = static_cast<uint8_t>((back * 16) | fore);

  const std::string mode = read("BRAILLE", "MODO", "0", kValueCapacity);
  s.brailleMode = mode.empty() ? 0 : static_cast<uint8_t>(mode[0]) & 3;
  const std::string amplif = read("VIDEO", "AMPLIF", "2", kAmplifCapacity);
  s.magnifyFactor = amplif.empty() ? 0 : static_cast<uint8_t>(amplif[0]) & 7;
  if (s.magnifyFactor == 0) s.magnifyFactor = 2;

  s.fontFace = video("FONTE", "Lucida Console");
  s.charWidth = FontPixels(video("LARGURALETRA", ""));
  s.charHeight = FontPixels(video("ALTURALETRA", ""));

  // Only a non-empty value that does not start with S maximizes.
  const std::string corner = video("CANTOTELA", "SIM");
  s.maximized = !corner.empty() && !StartsWithS(corner);
  return s;
}

}  // namespace zb

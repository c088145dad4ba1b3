#pragma once
// The console font: an installed monospace font sized so that its glyphs fit
// a cell of the requested size in pixels.
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <string_view>

namespace zb {

struct CellFont {
  TTF_Font* font = nullptr;  // null when no font file could be loaded
  int32_t cellWidth = 0;     // pixels
  int32_t cellHeight = 0;    // pixels
  int32_t baseline = 0;      // pixels from the cell's top (the font's ascent)
};

// `charWidth` 0 takes the width of the font sized to `charHeight`. A height of
// 0 or less is taken as 16 pixels. Needs TTF_Init.
struct FontConfiguration;
// `fonts`: fontconfig's configuration when loaded ahead (null: loaded here).
CellFont OpenCellFont(std::string_view family, int32_t charWidth, int32_t charHeight,
                      const FontConfiguration* fonts = nullptr);
void CloseCellFont(CellFont& font);

}  // namespace zb

#pragma once
// The 256 glyphs of code page 1252 rendered once as coverage masks (a level
// a pixel, from transparent to solid) of exactly one cell each; a run of text
// is then drawn straight into a 32-bit surface by mixing its foreground and
// background colours through each mask. No glyph is rendered while painting.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace zb {

class GlyphAtlas {
 public:
  // Renders the glyphs of `font` (sized to fit the cell) centred in cells of
  // cellWidth x cellHeight pixels with the baseline at `baseline` pixels from
  // the cell's top. Without a font, every visible character is drawn as a box
  // so that the screen still shows where text is.
  void Build(TTF_Font* font, int32_t cellWidth, int32_t cellHeight, int32_t baseline);
  void Release();

  // Draws the run at pixel (x, y) of `target` with an opaque background.
  // `target` holds 32 bits a pixel with 8 bits a colour channel; cells that
  // do not lie wholly inside it are skipped.
  void DrawRun(SDL_Surface* target, int32_t x, int32_t y, std::string_view cp1252, Rgb fg,
               Rgb bg) const;

  // The coverage of one pixel of a glyph (0 none, 255 full), for tests; 0
  // outside the cell.
  uint8_t Coverage(unsigned char byte, int32_t x, int32_t y) const;

 private:
  const uint8_t* MaskOf(unsigned char byte) const;

  std::vector<uint8_t> masks_;   // 256 cells, row by row
  std::array<bool, 256> blank_{};  // no pixel covered: the cell is all background
  int32_t cellWidth_ = 0, cellHeight_ = 0;
};

}  // namespace zb

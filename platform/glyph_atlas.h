#pragma once
// The 256 glyphs of code page 1252 rendered once, white on transparent, into
// one texture of 16 x 16 cells; a run of text is then one background fill and
// one colour-modulated copy per character.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace zb {

class GlyphAtlas {
 public:
  GlyphAtlas() = default;
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Renders the glyphs of `font` (sized to fit the cell) centred in cells of
  // cellWidth x cellHeight pixels with the baseline at `baseline` pixels from
  // the cell's top. Without a font, every visible character is drawn as a box
  // so that the screen still shows where text is.
  bool Build(SDL_Renderer* renderer, TTF_Font* font, int32_t cellWidth, int32_t cellHeight,
             int32_t baseline);
  void Release();

  // Draws the run at pixel (x, y) with an opaque background.
  void DrawRun(SDL_Renderer* renderer, int32_t x, int32_t y, std::string_view cp1252, Rgb fg,
               Rgb bg) const;

 private:
  SDL_Texture* texture_ = nullptr;
  int32_t cellWidth_ = 0, cellHeight_ = 0;
};

}  // namespace zb

/*
 * Draws the visible characters once into a software surface, uploads that as one texture and later
 * copies cells out of it to draw text. Build and DrawRun share Visible and CellRect, so a byte is
 * read from the cell it was drawn into. Until a Build succeeds, DrawRun paints only backgrounds.
 * The texture belongs to the renderer given to Build, so DrawRun needs that same renderer, and
 * Release has to come before the renderer is destroyed.
 */
#include "platform/glyph_atlas.h"

#include "platform/text_encoding.h"

namespace zb {
namespace {

constexpr int kAtlasColumns = 16;

// Judges the code point, not the byte: byte 0x80 is the euro sign, U+20AC, and counts as visible,
// though U+0080 itself would not. Both spaces are left out because their cells would stay empty.
bool Visible(unsigned char byte) {
  char32_t codePoint = Cp1252ToCodePoint(byte);
  return codePoint > 0x20 && codePoint != 0x7F && !(codePoint >= 0x80 && codePoint <= 0x9F) &&
         codePoint != 0xA0;
}

// Byte 0x41 (65) lies in column 1, row 4; with cells of 8 x 16 pixels that is x 8, y 64.
SDL_Rect CellRect(unsigned char byte, int32_t cellWidth, int32_t cellHeight) {
  return {(byte % kAtlasColumns) * cellWidth, (byte / kAtlasColumns) * cellHeight, cellWidth,
          cellHeight};
}

void RenderFontGlyph(SDL_Surface* atlas, TTF_Font* font, unsigned char byte, const SDL_Rect& cell,
                     int32_t baseline) {
  char32_t codePoint = Cp1252ToCodePoint(byte);
  if (!TTF_GlyphIsProvided32(font, codePoint)) return;
  SDL_Surface* glyph = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
  if (!glyph) return;
  // Copies colour and alpha unchanged. Blending onto the transparent atlas would darken the soft
  // edges here, and they would be blended again when drawn.
  SDL_SetSurfaceBlendMode(glyph, SDL_BLENDMODE_NONE);
  // The glyph surface is one line high with the font's ascent at the top.
  SDL_Rect place{cell.x + (cell.w - glyph->w) / 2, cell.y + baseline - TTF_FontAscent(font),
                 glyph->w, glyph->h};
  // Keeps a glyph larger than its cell from spilling into its neighbours.
  SDL_SetClipRect(atlas, &cell);
  SDL_BlitSurface(glyph, nullptr, atlas, &place);
  SDL_FreeSurface(glyph);
}

// The stand-in when no font could be loaded: a hollow box per character.
void RenderBoxGlyph(SDL_Surface* atlas, const SDL_Rect& cell) {
  const Uint32 white = SDL_MapRGBA(atlas->format, 255, 255, 255, 255);
  const int insetX = cell.w / 5, insetY = cell.h / 5;
  SDL_Rect box{cell.x + insetX, cell.y + insetY, cell.w - 2 * insetX, cell.h - 2 * insetY};
  // A cell of 10 x 20 has insets 2 and 4, which leaves a box of 6 x 12.
  SDL_Rect edges[4] = {{box.x, box.y, box.w, 1},
                       {box.x, box.y + box.h - 1, box.w, 1},
                       {box.x, box.y, 1, box.h},
                       {box.x + box.w - 1, box.y, 1, box.h}};
  SDL_SetClipRect(atlas, &cell);
  SDL_FillRects(atlas, edges, 4, white);
}

}  // namespace

GlyphAtlas::~GlyphAtlas() { Release(); }

void GlyphAtlas::Release() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
}

bool GlyphAtlas::Build(SDL_Renderer* renderer, TTF_Font* font, int32_t cellWidth,
                       int32_t cellHeight, int32_t baseline) {
  // Drops the old texture first, so a failed rebuild can't leave glyphs laid out for another cell
  // size.
  Release();
  cellWidth_ = cellWidth;
  cellHeight_ = cellHeight;
  SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, kAtlasColumns * cellWidth,
                                                      kAtlasColumns * cellHeight, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
  if (!atlas) return false;
  SDL_FillRect(atlas, nullptr, 0);
  for (int byte = 0; byte < 256; ++byte) {
    if (!Visible(static_cast<unsigned char>(byte))) continue;
    SDL_Rect cell = CellRect(static_cast<unsigned char>(byte), cellWidth, cellHeight);
    if (font) {
      RenderFontGlyph(atlas, font, static_cast<unsigned char>(byte), cell, baseline);
    } else {
      RenderBoxGlyph(atlas, cell);
    }
  }
  texture_ = SDL_CreateTextureFromSurface(renderer, atlas);
  SDL_FreeSurface(atlas);
  if (!texture_) return false;
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  return true;
}

void GlyphAtlas::DrawRun(SDL_Renderer* renderer, int32_t x, int32_t y, std::string_view cp1252,
                         Rgb fg, Rgb bg) const {
  SDL_Rect background{x, y, static_cast<int>(cp1252.size()) * cellWidth_, cellHeight_};
  SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
  SDL_RenderFillRect(renderer, &background);
  if (!texture_) return;
  // The glyphs are white, so multiplying by the foreground gives exactly that colour.
  SDL_SetTextureColorMod(texture_, fg.r, fg.g, fg.b);
  SDL_Rect target{x, y, cellWidth_, cellHeight_};
  for (char c : cp1252) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (Visible(byte)) {
      SDL_Rect source = CellRect(byte, cellWidth_, cellHeight_);
      SDL_RenderCopy(renderer, texture_, &source, &target);
    }
    // Advances for invisible bytes too, which keeps the columns aligned.
    target.x += cellWidth_;
  }
}

}  // namespace zb

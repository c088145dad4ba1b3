#include "platform/sdl/glyph_atlas.h"

#include <algorithm>

#include "platform/text_encoding.h"

namespace zb {
namespace {

// A glyph's edge pixels are stored as one of 16 levels of coverage: smooth
// enough for text, and a run's 16 mixed colours cost less to work out than
// its pixels.
constexpr int kCoverageLevels = 16;

uint8_t CoverageLevel(uint32_t alpha) {
  return static_cast<uint8_t>((alpha * (kCoverageLevels - 1) + 127) / 255);
}

bool Visible(unsigned char byte) {
  char32_t codePoint = Cp1252ToCodePoint(byte);
  return codePoint > 0x20 && codePoint != 0x7F && !(codePoint >= 0x80 && codePoint <= 0x9F) &&
         codePoint != 0xA0;
}

// A cell's coverage mask being filled in, clipped to the cell.
struct MaskCell {
  uint8_t* pixels;
  int32_t width, height;

  void Set(int32_t x, int32_t y, uint8_t coverage) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[y * width + x] = coverage;
  }
};

// Copies the alpha of a glyph rendered white on transparent; the glyph
// surface is one line high with the font's ascent at the top.
void RenderFontGlyph(MaskCell cell, TTF_Font* font, unsigned char byte, int32_t baseline) {
  char32_t codePoint = Cp1252ToCodePoint(byte);
  if (!TTF_GlyphIsProvided32(font, codePoint)) return;
  SDL_Surface* glyph = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
  if (!glyph) return;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(glyph);
  if (!argb) return;
  const int32_t left = (cell.width - argb->w) / 2, top = baseline - TTF_FontAscent(font);
  SDL_LockSurface(argb);
  for (int32_t y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        y * argb->pitch);
    for (int32_t x = 0; x < argb->w; ++x) {
      cell.Set(left + x, top + y, CoverageLevel(row[x] >> 24));
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
}

// The stand-in when no font could be loaded: a hollow box per character.
void RenderBoxGlyph(MaskCell cell) {
  const int32_t insetX = cell.width / 5, insetY = cell.height / 5;
  const int32_t left = insetX, right = cell.width - insetX - 1;
  const int32_t top = insetY, bottom = cell.height - insetY - 1;
  for (int32_t x = left; x <= right; ++x) {
    cell.Set(x, top, kCoverageLevels - 1);
    cell.Set(x, bottom, kCoverageLevels - 1);
  }
  for (int32_t y = top; y <= bottom; ++y) {
    cell.Set(left, y, kCoverageLevels - 1);
    cell.Set(right, y, kCoverageLevels - 1);
  }
}

// Packs colours into the pixels of a 32-bit surface with 8-bit channels.
struct PixelPacker {
  const SDL_PixelFormat& format;

  uint32_t Pack(uint32_t r, uint32_t g, uint32_t b) const {
    return r << format.Rshift | g << format.Gshift | b << format.Bshift | format.Amask;
  }
};

// The pixel for each coverage level: the background at 0, the foreground at
// the top level, each channel mixed in proportion (rounded) in between.
std::array<uint32_t, kCoverageLevels> MixTable(const PixelPacker& packer, Rgb fg, Rgb bg) {
  auto mix = [](int from, int to, int level) {
    const int top = kCoverageLevels - 1;
    const int rounding = to >= from ? top / 2 : -top / 2;
    return static_cast<uint32_t>(from + ((to - from) * level + rounding) / top);
  };
  std::array<uint32_t, kCoverageLevels> table;
  for (int level = 0; level < kCoverageLevels; ++level) {
    table[level] =
        packer.Pack(mix(bg.r, fg.r, level), mix(bg.g, fg.g, level), mix(bg.b, fg.b, level));
  }
  return table;
}

}  // namespace

void GlyphAtlas::Release() {
  masks_.clear();
  blank_.fill(true);
  cellWidth_ = cellHeight_ = 0;
}

void GlyphAtlas::Build(TTF_Font* font, int32_t cellWidth, int32_t cellHeight,
                       int32_t baseline) {
  Release();
  if (cellWidth <= 0 || cellHeight <= 0) return;
  cellWidth_ = cellWidth;
  cellHeight_ = cellHeight;
  const size_t cellSize = static_cast<size_t>(cellWidth) * static_cast<size_t>(cellHeight);
  masks_.assign(256 * cellSize, 0);
  for (int byte = 0; byte < 256; ++byte) {
    if (!Visible(static_cast<unsigned char>(byte))) continue;
    MaskCell cell{masks_.data() + byte * cellSize, cellWidth, cellHeight};
    if (font) {
      RenderFontGlyph(cell, font, static_cast<unsigned char>(byte), baseline);
    } else {
      RenderBoxGlyph(cell);
    }
    blank_[byte] =
        std::all_of(cell.pixels, cell.pixels + cellSize, [](uint8_t c) { return c == 0; });
  }
}

const uint8_t* GlyphAtlas::MaskOf(unsigned char byte) const {
  return masks_.data() + static_cast<size_t>(byte) * static_cast<size_t>(cellWidth_) *
                             static_cast<size_t>(cellHeight_);
}

uint8_t GlyphAtlas::Coverage(unsigned char byte, int32_t x, int32_t y) const {
  if (masks_.empty() || x < 0 || y < 0 || x >= cellWidth_ || y >= cellHeight_) return 0;
  return static_cast<uint8_t>(MaskOf(byte)[y * cellWidth_ + x] * 255 / (kCoverageLevels - 1));
}

void GlyphAtlas::DrawRun(SDL_Surface* target, int32_t x, int32_t y, std::string_view cp1252,
                         Rgb fg, Rgb bg) const {
  if (!target || target->format->BytesPerPixel != 4 || cellWidth_ <= 0) return;
  if (y < 0 || y > target->h - cellHeight_) return;
  const std::array<uint32_t, kCoverageLevels> mix =
      MixTable(PixelPacker{*target->format}, fg, bg);
  auto* const topRow =
      static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch;
  int32_t cellX = x;
  for (char c : cp1252) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (cellX >= 0 && cellX <= target->w - cellWidth_) {
      const uint8_t* mask = masks_.empty() || blank_[byte] ? nullptr : MaskOf(byte);
      for (int32_t row = 0; row < cellHeight_; ++row) {
        auto* out =
            reinterpret_cast<uint32_t*>(topRow + static_cast<ptrdiff_t>(row) * target->pitch) +
            cellX;
        if (!mask) {
          std::fill(out, out + cellWidth_, mix[0]);
          continue;
        }
        const uint8_t* coverage = mask + row * cellWidth_;
        for (int32_t column = 0; column < cellWidth_; ++column) out[column] = mix[coverage[column]];
      }
    }
    cellX += cellWidth_;
  }
}

}  // namespace zb

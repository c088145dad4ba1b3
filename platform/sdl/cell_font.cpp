/*
 * Opens a monospace font and shrinks it until it fits the requested cell, then derives the cell's
 * width and the text's baseline from the size found. When no font opens, it still returns usable
 * cell measures with a null font. The caller owns the opened font and hands it back through
 * CloseCellFont.
 */
#include "platform/sdl/cell_font.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/sdl/font_resolver.h"

namespace zb {
namespace {

constexpr int32_t kDefaultHeight = 16;  // pixels
constexpr int kSmallestPointSize = 4;

// One letter stands for all, as the font is expected to be monospace. Failure gives 0, which
// passes the width test in FitToCell and is raised to 1 in OpenCellFont.
int32_t Advance(TTF_Font* font) {
  int advance = 0;
  if (TTF_GlyphMetrics32(font, U'M', nullptr, nullptr, nullptr, nullptr, &advance) != 0) return 0;
  return advance;
}

// The largest size (at 72 dpi a point is a pixel) whose line height fits the
// cell height and whose advance fits the width, when one is given.
void FitToCell(TTF_Font* font, int32_t charWidth, int32_t charHeight) {
  // Sizes are tried downwards, so the first that fits is the largest. For a height of 16 that is
  // 16 down to 5; size 4 is then taken without a test.
  for (int size = charHeight; size > kSmallestPointSize; --size) {
    TTF_SetFontSize(font, size);
    bool heightFits = TTF_FontHeight(font) <= charHeight;
    bool widthFits = charWidth <= 0 || Advance(font) <= charWidth;
    if (heightFits && widthFits) return;
  }
  TTF_SetFontSize(font, kSmallestPointSize);
}

TTF_Font* OpenFirstFont(std::string_view family, int32_t charHeight,
                        const FontConfiguration* fonts) {
  const std::string candidates[] = {ResolveMonospaceFont(family, fonts), FallbackMonospaceFont()};
  for (const std::string& file : candidates) {
    if (file.empty()) continue;
    if (TTF_Font* font = TTF_OpenFont(file.c_str(), charHeight)) return font;
  }
  std::fprintf(stderr, "No monospace font could be loaded; text is drawn as boxes.\n");
  return nullptr;
}

}  // namespace

CellFont OpenCellFont(std::string_view family, int32_t charWidth, int32_t charHeight,
                      const FontConfiguration* fonts) {
  CellFont cell;
  cell.cellHeight = charHeight > 0 ? charHeight : kDefaultHeight;
  cell.font = OpenFirstFont(family, cell.cellHeight, fonts);
  if (!cell.font) {
    // Without a font, a 16 pixel cell with no given width becomes 8 wide with its baseline at 12.
    cell.cellWidth = charWidth > 0 ? charWidth : std::max<int32_t>(1, cell.cellHeight / 2);
    cell.baseline = cell.cellHeight * 4 / 5;
    return cell;
  }
  TTF_SetFontHinting(cell.font, TTF_HINTING_LIGHT);
  FitToCell(cell.font, charWidth, cell.cellHeight);
  cell.cellWidth = charWidth > 0 ? charWidth : std::max<int32_t>(1, Advance(cell.font));
  // Held at 0 because even the smallest size may be taller than a very low cell.
  int32_t spare = std::max<int32_t>(0, cell.cellHeight - TTF_FontHeight(cell.font));
  // Centres the line in the cell: height 16, line height 14 and ascent 11 give 1 + 11 = 12.
  cell.baseline = spare / 2 + TTF_FontAscent(cell.font);
  return cell;
}

void CloseCellFont(CellFont& font) {
  if (font.font) TTF_CloseFont(font.font);
  font.font = nullptr;
}

}  // namespace zb

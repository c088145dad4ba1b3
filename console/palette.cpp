/*
 * Resolves attribute nibbles through a remappable table, leaving the colours themselves constant.
 */
#include "console/palette.h"

namespace zb {

const std::array<Rgb, 16> Palette = {{
    {0, 0, 0},       {0, 0, 255},     {0, 255, 0},     {0, 255, 255},
    {255, 0, 0},     {142, 0, 142},   {68, 34, 34},    {192, 192, 192},
    {128, 128, 128}, {128, 128, 255}, {128, 255, 128}, {128, 255, 255},
    {255, 128, 128}, {255, 128, 255}, {255, 255, 0},   {255, 255, 255},
}};

uint8_t PaletteIndexOf(const std::array<uint8_t, 16>& colourTable, uint8_t nibble) {
  const uint8_t index = colourTable[nibble & 0x0F];
  // An entry of 200 gives 0, so the result can index Palette directly.
  return index > 15 ? 0 : index;
}

}  // namespace zb

#pragma once
// The 16 display colours and the attribute nibble -> colour mapping.
#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace zb {

extern const std::array<Rgb, 16> Palette;

// The palette index an attribute nibble shows as: colourTable[nibble], or
// black (0) for a table entry above 15.
uint8_t PaletteIndexOf(const std::array<uint8_t, 16>& colourTable, uint8_t nibble);
inline Rgb ColourOf(const std::array<uint8_t, 16>& colourTable, uint8_t nibble) {
  return Palette[PaletteIndexOf(colourTable, nibble)];
}

}  // namespace zb

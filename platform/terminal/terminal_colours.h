#pragma once
// Colours in a text terminal: which kind of colour the terminal understands,
// and the SGR parameters that select a console colour in it.
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace zb {

enum class ColourMode : uint8_t {
  Ansi16,      // the eight colours and their bright forms (30..37, 90..97)
  Xterm256,    // the 6 x 6 x 6 cube and the grey ramp of 256-colour terminals
  TrueColour,  // 24-bit (COLORTERM=truecolor or 24bit)
};

// From the TERM and COLORTERM variables (either may be null).
ColourMode ColourModeFromEnvironment(const char* term, const char* colorterm);

// A colour as the terminal will be asked for it: an ANSI colour number
// (0..15), a 256-colour index, or 0xRRGGBB, by mode. `paletteIndex` is the
// console's palette index of `rgb` (used when it is 0..15 and matches).
uint32_t TerminalColourCode(ColourMode mode, Rgb rgb, uint8_t paletteIndex);

// Appends the SGR parameters (no CSI, no "m") selecting a colour code.
void AppendColourParameters(std::string& out, ColourMode mode, uint32_t code, bool background);

// The 256-colour index closest to an RGB colour (cube or grey ramp).
uint8_t NearestXterm256(Rgb rgb);

}  // namespace zb

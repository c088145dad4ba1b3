#pragma once
// Sample codings of readtype_MBR: 16-bit linear, 8-bit linear, mu-law and
// A-law (G.711).
#include <cstdint>

namespace zb::mbrola {

enum AudioCoding { kLin16 = 0, kLin8 = 1, kUlaw = 2, kAlaw = 3 };

// Writes `count` bytes coded as `coding` (kLin8, kUlaw or kAlaw); 8-bit
// linear is unsigned with 128 as silence.
void EncodeSamples(const int16_t* samples, int count, int coding, uint8_t* out);

uint8_t LinearToUlaw(int16_t sample);
uint8_t LinearToAlaw(int16_t sample);

}  // namespace zb::mbrola

/*
 * Turns 16-bit samples into one byte each. EncodeSamples applies the requested coding to the whole
 * run, and both G.711 converters get their segment number from Segment; nothing is kept between
 * samples.
 */
#include "quiva/mbrola/audio_coding.h"

#include <cstdlib>

namespace zb::mbrola {
namespace {

// Segment of a magnitude for the G.711 codings: the position of its highest
// set bit above `shift`, at most 7.
int Segment(int magnitude, int shift) {
  int segment = 0;
  for (int value = magnitude >> shift; value > 1 && segment < 7; value >>= 1) ++segment;
  return segment;
}

}  // namespace

uint8_t LinearToUlaw(int16_t sample) {
  // The bias sets bit 7 or a higher one in every magnitude, and the clip keeps the sum within
  // 32767. Sample 0 becomes 132: segment 0, mantissa 0, inverted to 0xFF.
  constexpr int kBias = 0x84, kClip = 32635;
  const int sign = sample < 0 ? 0x80 : 0;
  int magnitude = std::abs(int(sample));
  if (magnitude > kClip) magnitude = kClip;
  magnitude += kBias;
  const int segment = Segment(magnitude, 7);
  const int mantissa = (magnitude >> (segment + 3)) & 0x0F;
  return uint8_t(~(sign | segment << 4 | mantissa));
}

uint8_t LinearToAlaw(int16_t sample) {
  const int sign = sample >= 0 ? 0x80 : 0;
  int magnitude = std::abs(int(sample)) >> 3;  // 13-bit magnitude
  if (magnitude > 0xFFF) magnitude = 0xFFF;
  int code;
  if (magnitude < 32) {
    code = magnitude >> 1;
  } else {
    // Sample 1000 has magnitude 125: segment 2, mantissa 15, code 0x2F, and 0xFA after sign and
    // mask.
    const int segment = Segment(magnitude, 5) + 1;
    code = segment << 4 | ((magnitude >> segment) & 0x0F);
  }
  return uint8_t((sign | code) ^ 0x55);
}

void EncodeSamples(const int16_t* samples, int count, int coding, uint8_t* out) {
  for (int i = 0; i < count; ++i) {
    switch (coding) {
      case kUlaw:
        out[i] = LinearToUlaw(samples[i]);
        break;
      case kAlaw:
        out[i] = LinearToAlaw(samples[i]);
        break;
      default:
        out[i] = uint8_t((samples[i] >> 8) + 128);
        break;
    }
  }
}

}  // namespace zb::mbrola

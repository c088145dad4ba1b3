#pragma once
// Shortens speech by keeping every other stretch between waveform peaks.
#include <cstddef>
#include <cstdint>

namespace zb {

// Distances in samples: where the first peak is looked for, the step from one
// peak to the next search, and the width of each peak search.
struct PeriodCut {
  int32_t start = 0;
  int32_t step = 0;
  int32_t window = 0;
};

// Turns 16-bit signed samples into 8-bit unsigned ones in place (the high
// byte with its top bit inverted); returns the new length in bytes.
size_t NarrowTo8Bit(uint8_t* samples, size_t length);

// Works in place on 8-bit unsigned samples (16-bit ones are narrowed first)
// and returns the new length. Buffers under 1000 samples are left whole.
size_t DropPeriods(uint8_t* samples, size_t length, uint16_t bitsPerSample, const PeriodCut& cut);

}  // namespace zb

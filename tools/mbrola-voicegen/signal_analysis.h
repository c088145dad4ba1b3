#pragma once
// Measurements on 16-bit speech: pitch by normalised autocorrelation, level.
// Used by the database generator, the tests and the benchmarks.
#include <cstdint>
#include <span>

namespace zb::mbrola {

// The pitch in Hz of samples[start, start + length), searched between minHz
// and maxHz; 0 when the stretch is not periodic (best correlation under
// `threshold`). The smallest lag whose correlation peak is within 10% of the
// best wins, which keeps the estimate off multiples of the period.
double EstimatePitch(std::span<const int16_t> samples, int sampleRate, size_t start, size_t length,
                     double minHz, double maxHz, double threshold = 0.7);

// Root mean square of samples[start, start + length).
double Rms(std::span<const int16_t> samples, size_t start, size_t length);

}  // namespace zb::mbrola

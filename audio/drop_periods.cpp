#include "audio/drop_periods.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zb {
namespace {

constexpr size_t kShortestCut = 1000;  // samples
constexpr int kSilence = 128;
constexpr int kQuietBand = 20;  // the tail ends at a sample this close to silence

// The first position of the highest byte among x .. x + width (inclusive),
// never looking past the end of the buffer.
size_t FindPeak(const uint8_t* samples, size_t length, size_t x, size_t width) {
  const size_t last = std::min(x + width, length - 1);
  size_t best = x;
  for (size_t i = x + 1; i <= last; ++i) {
    if (samples[i] > samples[best]) best = i;
  }
  return best;
}

}  // namespace

size_t NarrowTo8Bit(uint8_t* samples, size_t length) {
  const size_t count = length / 2;
  for (size_t i = 0; i < count; ++i) samples[i] = samples[2 * i + 1] ^ 0x80;
  return count;
}

size_t DropPeriods(uint8_t* samples, size_t length, uint16_t bitsPerSample, const PeriodCut& cut) {
  if (bitsPerSample == 16) length = NarrowTo8Bit(samples, length);
  if (length < kShortestCut) return length;
  const size_t start = static_cast<size_t>(std::max(cut.start, 0));
  const size_t step = static_cast<size_t>(std::max(cut.step, 1));
  const size_t window = static_cast<size_t>(std::max(cut.window, 0));
  if (start >= length) return length;

  size_t a = FindPeak(samples, length, start, step + window);
  size_t out = a;
  // Each round keeps the stretch from one peak to the next and drops the one
  // before it; the bound keeps both searches inside the buffer.
  while (a + 2 * (step + window) < length) {
    const size_t m1 = FindPeak(samples, length, a + step, window);
    const size_t m2 = FindPeak(samples, length, m1 + step, window);
    std::memmove(samples + out, samples + m1, m2 - m1 + 1);
    out += m2 - m1 + 1;
    a = m2;
  }
  // Run on until the sound is near silence so the cut makes no click.
  while (a < length && std::abs(samples[out] - kSilence) > kQuietBand) {
    samples[out++] = samples[a++];
  }
  return out;
}

}  // namespace zb

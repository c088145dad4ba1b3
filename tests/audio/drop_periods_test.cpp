// Period cutting on signals whose peaks are known: a triangle wave with one
// sharp maximum per period.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "audio/drop_periods.h"

namespace zb {
namespace {

constexpr uint8_t kPeak = 228;

// Peaks of 228 at every multiple of `period`, falling to 28 between them.
std::vector<uint8_t> Triangle(size_t length, size_t period) {
  std::vector<uint8_t> out(length);
  for (size_t i = 0; i < length; ++i) {
    const size_t phase = i % period;
    const size_t distance = std::min(phase, period - phase);
    out[i] = static_cast<uint8_t>(kPeak - (200 * distance) / (period / 2));
  }
  return out;
}

struct CutCase {
  PeriodCut cut;
  size_t period;  // a multiple that divides cut.start, longer than cut.step
  size_t length;
};

TEST(DropPeriods, KeepsEveryOtherPeriodStartingAtPeaks) {
  const CutCase cases[] = {
      {{200, 80, 50}, 100, 10000},     // 11025 samples per second
      {{800, 320, 200}, 400, 30000},   // other rates
  };
  for (const CutCase& c : cases) {
    const std::vector<uint8_t> original = Triangle(c.length, c.period);
    std::vector<uint8_t> samples = original;
    const size_t kept = DropPeriods(samples.data(), samples.size(), 8, c.cut);

    // Stretches of one period plus its closing peak, taken every second period.
    const size_t start = c.cut.start;
    size_t rounds = 0;
    for (size_t a = start; a + 2 * (c.cut.step + c.cut.window) < c.length; a += 2 * c.period) ++rounds;
    const size_t loopEnd = start + rounds * (c.period + 1);
    ASSERT_GE(kept, loopEnd);
    EXPECT_LT(kept, loopEnd + c.period) << "only a short tail follows the kept stretches";
    EXPECT_TRUE(std::equal(samples.begin(), samples.begin() + start, original.begin()));
    for (size_t k = 0; k < rounds; ++k) {
      EXPECT_EQ(samples[start + k * (c.period + 1)], kPeak) << "stretch " << k;
    }
    // The tail stops where the original signal at the write position is quiet.
    if (kept < c.length) {
      EXPECT_LE(std::abs(original[kept] - 128), 20);
    }
  }
}

TEST(DropPeriods, ShortBuffersStayWhole) {
  for (size_t length : {0u, 1u, 999u}) {
    std::vector<uint8_t> samples = Triangle(std::max<size_t>(length, 1), 100);
    EXPECT_EQ(DropPeriods(samples.data(), length, 8, {200, 80, 50}), length);
  }
}

// Just above the minimum, the first peak search at other rates would reach
// past the end of the buffer; it must stop at the last sample.
TEST(DropPeriods, SearchesStayInsideShortBuffers) {
  for (size_t length : {1000u, 1100u, 1319u, 1700u}) {
    std::vector<uint8_t> samples = Triangle(length, 400);
    EXPECT_LE(DropPeriods(samples.data(), length, 8, {800, 320, 200}), length);
  }
}

TEST(DropPeriods, SixteenBitSamplesAreNarrowedFirst) {
  // Little-endian 0x1234, -1, 0x7FFF, -32768 become their high bytes, top bit flipped.
  std::vector<uint8_t> samples = {0x34, 0x12, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x80, 0x55};
  EXPECT_EQ(DropPeriods(samples.data(), samples.size(), 16, {200, 80, 50}), 4u);
  EXPECT_EQ(std::vector<uint8_t>(samples.begin(), samples.begin() + 4),
            (std::vector<uint8_t>{0x92, 0x7F, 0xFF, 0x00}));
}

}  // namespace
}  // namespace zb

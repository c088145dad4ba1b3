/*
 * Prepares generated sound in separate stages over sample vectors: filter and decimate, trim, cut,
 * fade, measure a level, convert to bytes. No stage normalises the amplitude before ToUnsigned8,
 * so thresholds and gains must suit the scale of the samples, which is the 16-bit range after
 * Resample22050To11025. Fades belong after the cuts, which would otherwise remove part of the
 * ramps. The only shared state is the filter table, built on the first resampling.
 */
#include "tools/voicegen/dsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zb::voicegen {
namespace {

constexpr double kInputRate = 22050.0;  // Hz
constexpr double kCutoff = 4800.0;      // Hz
constexpr int kTaps = 63;               // odd, so the filter is centred

std::vector<double> LowPassTaps() {
  std::vector<double> taps(kTaps);
  const int middle = kTaps / 2;
  const double fc = kCutoff / kInputRate;  // cycles per input sample
  double sum = 0;
  // Windowed sinc: k = 0 takes the limit 2 * fc (about 0.435), because the general formula would
  // divide by zero there. The window is 0 at both ends and 1 at the middle tap, 31.
  for (int n = 0; n < kTaps; ++n) {
    const int k = n - middle;
    const double sinc = k == 0 ? 2 * fc : std::sin(2 * std::numbers::pi * fc * k) / (std::numbers::pi * k);
    // Blackman window: about 74 dB of stop-band attenuation.
    const double w = 0.42 - 0.5 * std::cos(2 * std::numbers::pi * n / (kTaps - 1)) +
                     0.08 * std::cos(4 * std::numbers::pi * n / (kTaps - 1));
    taps[n] = sinc * w;
    sum += taps[n];
  }
  for (double& t : taps) t /= sum;  // unity gain at 0 Hz
  return taps;
}

}  // namespace

std::vector<float> Resample22050To11025(const std::vector<int16_t>& input) {
  static const std::vector<double> taps = LowPassTaps();
  const int middle = kTaps / 2;
  const long count = static_cast<long>(input.size());
  std::vector<float> out;
  out.reserve(input.size() / 2 + 1);
  // The filter runs only for the samples that are kept, so 5 inputs give 3 outputs (i = 0, 2, 4).
  // Taps that reach past either end count as zeros.
  for (long i = 0; i < count; i += 2) {
    double acc = 0;
    for (int n = 0; n < kTaps; ++n) {
      const long j = i + n - middle;
      if (j >= 0 && j < count) acc += taps[n] * input[j];
    }
    out.push_back(static_cast<float>(acc));
  }
  return out;
}

std::vector<float> TrimSilence(const std::vector<float>& samples, float threshold,
                               size_t keepBefore, size_t keepAfter) {
  size_t first = 0;
  while (first < samples.size() && std::fabs(samples[first]) < threshold) ++first;
  if (first == samples.size()) return {};
  size_t last = samples.size() - 1;
  while (last > first && std::fabs(samples[last]) < threshold) --last;
  // Comparing before subtracting avoids unsigned wrap-around: first = 3 with keepBefore = 10
  // begins at 0.
  const size_t begin = first > keepBefore ? first - keepBefore : 0;
  const size_t end = std::min(samples.size(), last + 1 + keepAfter);
  return {samples.begin() + static_cast<long>(begin), samples.begin() + static_cast<long>(end)};
}

std::vector<float> CutAtZeroCrossings(const std::vector<float>& samples, size_t window) {
  if (samples.size() < 2) return samples;
  size_t begin = 0;
  for (size_t i = 0; i + 1 < samples.size() && i < window; ++i) {
    // Zero counts as negative here. With a wide window {3, 1, -2, -4, 5} begins at index 2 and
    // ends before index 4, leaving {-2, -4}.
    if ((samples[i] <= 0) != (samples[i + 1] <= 0)) { begin = i + 1; break; }
  }
  size_t end = samples.size();
  // Stopping above begin leaves at least one sample in the result.
  for (size_t i = samples.size() - 1; i > begin && samples.size() - i < window; --i) {
    if ((samples[i - 1] <= 0) != (samples[i] <= 0)) { end = i; break; }
  }
  return {samples.begin() + static_cast<long>(begin), samples.begin() + static_cast<long>(end)};
}

void ApplyFades(std::vector<float>& samples, size_t length) {
  // Halving keeps the two ramps from overlapping. An empty or one-sample sound gives n = 0, which
  // skips the loop and its division.
  const size_t n = std::min(length, samples.size() / 2);
  for (size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    samples[i] *= g;
    samples[samples.size() - 1 - i] *= g;
  }
}

float PercentileLevel(const std::vector<const std::vector<float>*>& sounds, double fraction) {
  std::vector<float> levels;
  for (const auto* s : sounds)
    for (float v : *s) levels.push_back(std::fabs(v));
  if (levels.empty()) return 0;
  // A fraction of 0.5 over 200 values picks index 100; the cap makes a fraction of 1 pick the
  // largest value.
  const size_t k = std::min(levels.size() - 1, static_cast<size_t>(fraction * levels.size()));
  std::nth_element(levels.begin(), levels.begin() + static_cast<long>(k), levels.end());
  return levels[k];
}

std::vector<uint8_t> ToUnsigned8(const std::vector<float>& samples, float gain) {
  std::vector<uint8_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    // A sample of 0.5 with a gain of 90 becomes 128 + 45 = 173.
    const long v = std::lround(128.0 + samples[i] * gain);
    out[i] = static_cast<uint8_t>(std::clamp(v, 1L, 255L));
  }
  return out;
}

}  // namespace zb::voicegen

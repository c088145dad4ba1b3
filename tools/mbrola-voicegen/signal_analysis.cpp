#include "tools/mbrola-voicegen/signal_analysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zb::mbrola {

double EstimatePitch(std::span<const int16_t> samples, int sampleRate, size_t start, size_t length,
                     double minHz, double maxHz, double threshold) {
  const int minLag = std::max(2, int(std::floor(sampleRate / maxHz)));
  const int maxLag = int(std::ceil(sampleRate / minHz));
  if (start + length + size_t(maxLag) + 1 > samples.size() || length < 8) return 0;
  auto correlation = [&](int lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = start; i < start + length; ++i) {
      const double x = samples[i], y = samples[i + size_t(lag)];
      xy += x * y;
      xx += x * x;
      yy += y * y;
    }
    return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
  };
  std::vector<double> r(size_t(maxLag + 2), 0.0);
  double best = -1;
  for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
    r[size_t(lag)] = correlation(lag);
    if (lag >= minLag && lag <= maxLag) best = std::max(best, r[size_t(lag)]);
  }
  if (best < threshold) return 0;
  // Peaks are compared at their interpolated height: at a whole lag, a
  // period that is not a whole number of samples loses more correlation at
  // one period than at two, which would favour the octave below.
  for (int lag = minLag; lag <= maxLag; ++lag) {
    const double a = r[size_t(lag - 1)], b = r[size_t(lag)], d = r[size_t(lag + 1)];
    if (b < a || b < d) continue;
    const double denominator = a - 2 * b + d;
    const double offset = denominator != 0 ? std::clamp(0.5 * (a - d) / denominator, -0.5, 0.5) : 0;
    const double height = b - 0.25 * (a - d) * offset;
    if (height < 0.9 * best) continue;
    return sampleRate / (lag + offset);
  }
  return 0;
}

double Rms(std::span<const int16_t> samples, size_t start, size_t length) {
  if (start >= samples.size() || length == 0) return 0;
  length = std::min(length, samples.size() - start);
  double sum = 0;
  for (size_t i = start; i < start + length; ++i) sum += double(samples[i]) * samples[i];
  return std::sqrt(sum / double(length));
}

}  // namespace zb::mbrola

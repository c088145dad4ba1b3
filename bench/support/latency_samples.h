// A set of timings in milliseconds, printed as median, 95th percentile and
// maximum: what a player feels is the typical case and the worst one.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace zb::bench {

using Clock = std::chrono::steady_clock;

// Now on the clock the benchmarks and the sound devices' end times share.
inline uint64_t NowNs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count());
}

inline double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

class LatencySamples {
 public:
  void Add(double milliseconds) { values_.push_back(milliseconds); }
  void Add(Clock::duration d) { Add(Milliseconds(d)); }
  size_t size() const { return values_.size(); }
  double Last() const { return values_.empty() ? 0.0 : values_.back(); }

  void Print(const char* what) const {
    if (values_.empty()) {
      std::printf("%-44s no samples\n", what);
      return;
    }
    std::vector<double> sorted = values_;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%-44s median %7.3f ms  p95 %7.3f ms  max %7.3f ms  (n=%zu)\n", what,
                sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100], sorted.back(),
                sorted.size());
    std::fflush(stdout);
  }

 private:
  std::vector<double> values_;
};

}  // namespace zb::bench

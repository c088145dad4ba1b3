#pragma once
// The failures of an engine within the last window of time: an engine that
// fails kMaxFailures times within it has given up, whether or not texts
// were spoken in between (one that fails every other text must hand over
// too).
#include <chrono>
#include <deque>

namespace zb {

class FailureWindow {
 public:
  static constexpr int kMaxFailures = 3;
  static constexpr std::chrono::seconds kWindow{60};

  // Counts a failure now; true once the engine has given up.
  bool Note() {
    const Clock::time_point now = Clock::now();
    while (!times_.empty() && now - times_.front() >= kWindow) times_.pop_front();
    times_.push_back(now);
    return GaveUp();
  }
  bool GaveUp() const { return static_cast<int>(times_.size()) >= kMaxFailures; }
  void Clear() { times_.clear(); }

 private:
  using Clock = std::chrono::steady_clock;
  std::deque<Clock::time_point> times_;
};

}  // namespace zb

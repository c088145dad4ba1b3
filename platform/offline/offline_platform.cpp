#include "platform/offline/offline_platform.h"

#include <algorithm>
#include <cstdio>

#include "platform/civil_time.h"
#include "platform/program_exit.h"
#include "platform/system_clock.h"

namespace zb {

namespace {
// How far one WaitEvent moves the simulated time.
constexpr uint32_t kIdleStepMs = 10;
// Waiting this long with nothing to do is waiting for a key that no one can
// press: the program ends instead of hanging.
constexpr uint64_t kLongestIdleMs = 600'000;
}  // namespace

class OfflinePlatform::NoWindow : public Window {
 public:
  bool Create(const WindowRequest&, CellMetrics&) override { return open_ = true; }
  void Destroy() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  PixelRect WorkArea() const override { return {0, 0, 1024, 768}; }
  void SetTitle(std::string_view) override {}
  void DrawRun(int32_t, int32_t, std::string_view, Rgb, Rgb, uint8_t, uint8_t) override {}
  void ScrollUpOneRow(int32_t, int32_t, int32_t, int32_t, Rgb) override {}
  void Present() override {}
  bool ActiveAndAboveBottom(int32_t) const override { return true; }
  void ShowCaret(int32_t, int32_t, int32_t, int32_t) override {}
  void HideCaret() override {}
  void CaptureForMagnifier() override {}
  void ShowMagnified(const PixelRect&) override {}
  void EndMagnifier() override {}

 private:
  bool open_ = false;
};

class OfflinePlatform::NoClipboard : public Clipboard {
 public:
  bool SetText(std::string_view) override { return false; }
  bool GetText(std::string&) override { return false; }
};

// The calendar is the real one (a spoken time says the hour it is); the
// milliseconds start at 0 and move only when the program waits or sound is
// written.
class OfflinePlatform::SimulatedClock : public Clock {
 public:
  LocalDateTime Local() const override { return real_.Local(); }
  LocalDateTime Utc() const override { return real_.Utc(); }
  uint64_t Milliseconds() const override { return elapsed; }
  void Sleep(uint32_t milliseconds) override { elapsed += milliseconds; }

  uint64_t elapsed = 0;

 private:
  SystemClock real_;
};

OfflinePlatform::OfflinePlatform(uint32_t outputRate)
    : window_(std::make_unique<NoWindow>()),
      clipboard_(std::make_unique<NoClipboard>()),
      clock_(std::make_unique<SimulatedClock>()),
      audio_(
          outputRate, [this] { return clock_->elapsed; },
          [this](uint64_t ms) { clock_->elapsed = std::max(clock_->elapsed, ms); },
          [this](const Event& event) { PostEvent(event); }) {}

OfflinePlatform::~OfflinePlatform() = default;

Window& OfflinePlatform::window() { return *window_; }
Clipboard& OfflinePlatform::clipboard() { return *clipboard_; }
Clock& OfflinePlatform::clock() { return *clock_; }

bool OfflinePlatform::PollEvent(Event& event) {
  if (queue_.empty()) return false;
  event = queue_.front();
  queue_.pop_front();
  return true;
}

void OfflinePlatform::WaitEvent() { Idle(kIdleStepMs); }

void OfflinePlatform::WaitEventFor(uint32_t milliseconds) { Idle(milliseconds); }

void OfflinePlatform::PostEvent(const Event& event) {
  queue_.push_back(event);
  idleMs_ = 0;
}

void OfflinePlatform::Idle(uint32_t milliseconds) {
  if (!queue_.empty()) return;
  clock_->Sleep(milliseconds);
  idleMs_ += milliseconds;
  if (idleMs_ > kLongestIdleMs) {
    std::fputs("the program waits for a key, and none can come while it writes a file\n", stderr);
    throw ProgramExit{1};
  }
}

}  // namespace zb

// A platform for latency benchmarks: real time, a blocking event queue that
// other threads may post to, and the SDL sound device (its dummy driver
// unless SDL_AUDIODRIVER says otherwise); drawing and the clipboard go to the
// headless backend, so no window is needed.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/headless/headless.h"
#include "platform/system_clock.h"

namespace zb::bench {

class RealTimePlatform : public Platform {
 public:
  RealTimePlatform();
  ~RealTimePlatform() override;

  Window& window() override { return drawing_.window(); }
  AudioDevice& audio() override { return *device_; }
  Clipboard& clipboard() override { return drawing_.clipboard(); }
  zb::Clock& clock() override { return clock_; }
  Modifiers modifiers() const override { return {}; }
  void PostEvent(const Event& event) override;
  bool PollEvent(Event& event) override;
  void WaitEvent() override;
  void WaitEventFor(uint32_t milliseconds) override;

  // Called on the posting thread for every event, before it is queued.
  std::function<void(const Event&)> onPost;

  // Posts a character key (as a typed character) from any thread.
  void PressCharacter(uint8_t character);

 private:
  HeadlessPlatform drawing_;
  SystemClock clock_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Event> queue_;
  // Last, so it is closed first: its thread posts into the queue above.
  std::unique_ptr<AudioDevice> device_;
};

}  // namespace zb::bench

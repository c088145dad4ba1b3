/*
 * Passes events from posting threads, the sound device's callback among them, through one
 * mutex-guarded queue to a consumer. The waits leave the event queued, so PollEvent must follow to
 * take it.
 */
#include "bench/support/real_time_platform.h"

#include <chrono>

#include "platform/sdl/sdl_audio.h"

namespace zb::bench {

RealTimePlatform::RealTimePlatform()
    : device_(CreateSdlAudioDevice([this](const Event& e) { PostEvent(e); })) {}

RealTimePlatform::~RealTimePlatform() = default;

void RealTimePlatform::PostEvent(const Event& event) {
  // Runs before the lock is taken, so a slow hook does not block the consumer.
  if (onPost) onPost(event);
  std::lock_guard lock(mutex_);
  queue_.push_back(event);
  ready_.notify_one();
}

bool RealTimePlatform::PollEvent(Event& event) {
  std::lock_guard lock(mutex_);
  if (queue_.empty()) return false;
  event = queue_.front();
  queue_.pop_front();
  return true;
}

void RealTimePlatform::WaitEvent() {
  std::unique_lock lock(mutex_);
  // The predicate returns at once if an event is already queued, and ignores spurious wake-ups.
  ready_.wait(lock, [this] { return !queue_.empty(); });
}

void RealTimePlatform::WaitEventFor(uint32_t milliseconds) {
  std::unique_lock lock(mutex_);
  ready_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                  [this] { return !queue_.empty(); });
}

void RealTimePlatform::PressCharacter(uint8_t character) {
  Event key;
  key.type = EventType::Char;
  key.character = character;
  PostEvent(key);
}

}  // namespace zb::bench

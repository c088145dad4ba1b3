/*
 * Reads calendar time from the system clock, and elapsed time from the steady clock, which does
 * not jump when the date is changed. Local and Utc share one conversion and differ only in the
 * time zone step.
 */
#include "platform/terminal_clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace zb {
namespace {

LocalDateTime Now(bool local) {
  auto now = std::chrono::system_clock::now();
  auto sinceEpoch = now.time_since_epoch();
  // Seconds and milliseconds come from the same reading, so they belong together: 1234567 ms gives
  // second 1234 and millisecond 567.
  std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
  auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
  std::tm parts{};
  if (local) {
    localtime_r(&seconds, &parts);
  } else {
    gmtime_r(&seconds, &parts);
  }
  LocalDateTime time;
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1. Weekdays start
  // with Sunday as 0.
  time.year = static_cast<uint16_t>(parts.tm_year + 1900);
  time.month = static_cast<uint16_t>(parts.tm_mon + 1);
  time.day = static_cast<uint16_t>(parts.tm_mday);
  time.weekday = static_cast<uint16_t>(parts.tm_wday);
  time.hour = static_cast<uint16_t>(parts.tm_hour);
  time.minute = static_cast<uint16_t>(parts.tm_min);
  time.second = static_cast<uint16_t>(parts.tm_sec);
  time.millisecond = static_cast<uint16_t>(milliseconds);
  return time;
}

}  // namespace

LocalDateTime TerminalClock::Local() const { return Now(true); }
LocalDateTime TerminalClock::Utc() const { return Now(false); }

// The starting point is unspecified, so only differences between two results have a meaning.
uint64_t TerminalClock::Milliseconds() const {
  auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void TerminalClock::Sleep(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace zb

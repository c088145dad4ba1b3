/*
 * Takes calendar time from the system's real-time clock and elapsed time from a steady one, so
 * setting the system's date shifts the first but not the second.
 */
#include "platform/system_clock.h"

#include <time.h>

#include <chrono>
#include <thread>

namespace zb {
namespace {

LocalDateTime FromBrokenDown(const struct tm& parts, long nanoseconds) {
  LocalDateTime time;
  // `tm` counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
  time.year = static_cast<uint16_t>(parts.tm_year + 1900);
  time.month = static_cast<uint16_t>(parts.tm_mon + 1);
  time.day = static_cast<uint16_t>(parts.tm_mday);
  time.weekday = static_cast<uint16_t>(parts.tm_wday);
  time.hour = static_cast<uint16_t>(parts.tm_hour);
  time.minute = static_cast<uint16_t>(parts.tm_min);
  // A leap second (tm_sec 60) is shown as the last second of the minute.
  time.second = static_cast<uint16_t>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
  // Cuts off instead of rounding, so 999,999,999 ns gives 999 and never 1000.
  time.millisecond = static_cast<uint16_t>(nanoseconds / 1'000'000);
  return time;
}

LocalDateTime Now(bool local) {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm parts {};
  if (local) {
    // The `_r` forms fill the caller's struct, not one shared between threads.
    localtime_r(&now.tv_sec, &parts);
  } else {
    gmtime_r(&now.tv_sec, &parts);
  }
  return FromBrokenDown(parts, now.tv_nsec);
}

}  // namespace

LocalDateTime SystemClock::Local() const { return Now(true); }
LocalDateTime SystemClock::Utc() const { return Now(false); }

// The starting point is unspecified; only differences between two readings mean anything.
uint64_t SystemClock::Milliseconds() const {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::Sleep(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace zb

/*
 * Copies one reading of the local clock into the caller's variables, so the parts from one call
 * belong to the same moment.
 */
#include "console/clock_parts.h"

#include "platform/platform.h"

namespace zb {

void GetDateParts(const Clock& clock, uint16_t& year, uint16_t& month, uint16_t& day,
                  uint16_t& weekday) {
  const LocalDateTime now = clock.Local();
  year = now.year;
  month = now.month;
  day = now.day;
  weekday = now.weekday;
}

void GetTimeParts(const Clock& clock, uint16_t& hour, uint16_t& minute, uint16_t& second,
                  uint16_t& hundredths) {
  const LocalDateTime now = clock.Local();
  hour = now.hour;
  minute = now.minute;
  second = now.second;
  // Cut, not rounded, so it stays below 100: 999 gives 99.
  hundredths = static_cast<uint16_t>(now.millisecond / 10);
}

}  // namespace zb

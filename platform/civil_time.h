#pragma once
// Conversions between calendar times and milliseconds since 1970-01-01 (no
// time zone involved): the simulated clock of the headless backend adds
// elapsed time to a calendar time with these.
#include <cstdint>

#include "platform/platform.h"

namespace zb {

int64_t CivilToMilliseconds(const LocalDateTime& time);
// Fills in the weekday (0 = Sunday) too.
LocalDateTime MillisecondsToCivil(int64_t milliseconds);

}  // namespace zb

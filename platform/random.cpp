/*
 * Seeds by time of day alone, without the date: 01:02:03.004 gives 3723004.
 */
#include "platform/random.h"

#include "platform/platform.h"

namespace zb {

void RandomGenerator::SeedRandomFromClock(const LocalDateTime& utc) {
  seed_ = ((utc.hour * 60u + utc.minute) * 60u + utc.second) * 1000u + utc.millisecond;
}

}  // namespace zb

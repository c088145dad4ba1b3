#pragma once
// The real clock: the local and UTC calendar time with milliseconds, a
// monotonic millisecond count and a sleeping wait.
#include "platform/platform.h"

namespace zb {

class SystemClock : public Clock {
 public:
  LocalDateTime Local() const override;
  LocalDateTime Utc() const override;
  uint64_t Milliseconds() const override;
  void Sleep(uint32_t milliseconds) override;
};

}  // namespace zb

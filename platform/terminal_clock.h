#pragma once
// The real clock for the terminal backend: local and UTC calendar time from
// the system, monotonic milliseconds, and real sleeps.
#include "platform/platform.h"

namespace zb {

class TerminalClock : public Clock {
 public:
  LocalDateTime Local() const override;
  LocalDateTime Utc() const override;
  uint64_t Milliseconds() const override;
  void Sleep(uint32_t milliseconds) override;
};

}  // namespace zb

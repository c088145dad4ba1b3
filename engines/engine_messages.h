#pragma once
// The window message the external engines post to wake the main thread's
// wait for the next message; no handler gives it a meaning of its own.
#include "platform/platform.h"

namespace zb {

constexpr uint32_t kEngineMessage = 2980;

inline void PostEngineMessage(Platform& platform) {
  Event wake;
  wake.type = EventType::Message;
  wake.message = kEngineMessage;
  platform.PostEvent(wake);
}

}  // namespace zb

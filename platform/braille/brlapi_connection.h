#pragma once
// What the main thread and one connection's thread share, and the thread's
// body. The state outlives the display object when a thread is still stuck
// inside BrlAPI (a server that never answers): the thread holds it too.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/event.h"

namespace zb {

struct BrlapiConnectionState {
  enum class Phase : uint8_t { kConnecting, kUp, kEnded };

  std::mutex mutex;
  std::condition_variable phaseChanged;
  Phase phase = Phase::kConnecting;
  bool wasUp = false;
  std::string problem;  // why the connection ended (UTF-8)
  bool stop = false;
  int32_t cells = 0;

  // What to show, as the main thread last asked; `version` counts the asks.
  std::wstring text;
  int32_t cursor = -1;
  uint64_t version = 0;

  int wakeFd = -1;  // an eventfd: the main thread's asks and the stop
  std::function<void(const Event&)> post;
  std::function<void()> onWritten;

  ~BrlapiConnectionState();
  void Wake() const;
};

// The connection's thread: runs until the connection ends or stop is set.
void RunBrlapiConnection(std::shared_ptr<BrlapiConnectionState> state);

}  // namespace zb

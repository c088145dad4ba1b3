#pragma once
// The braille display through BrlAPI. One thread per connection opens it,
// takes the display (tty mode), writes what the main thread last asked to
// show and reads the display's keys; the main thread never calls BrlAPI and
// never waits for it longer than kConnectWaitMs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/braille_display.h"
#include "platform/event.h"

namespace zb {

struct BrlapiConnectionState;

class BrlapiDisplay final : public BrailleDisplay {
 public:
  static constexpr int kConnectWaitMs = 100;

  // `post` puts an event into the program's queue (from the connection's thread).
  explicit BrlapiDisplay(std::function<void(const Event&)> post);
  ~BrlapiDisplay() override;
  BrlapiDisplay(const BrlapiDisplay&) = delete;
  BrlapiDisplay& operator=(const BrlapiDisplay&) = delete;

  void Connect() override;
  int32_t Poll() override;
  void Show(std::string_view cp1252, int32_t cursor) override;

  // Benchmarks: called on the connection's thread after each write to the
  // display has returned.
  void SetOnWritten(std::function<void()> onWritten);

 private:
  void ReportEnd();

  std::function<void(const Event&)> post_;
  std::shared_ptr<BrlapiConnectionState> state_;  // the current connection's
  std::function<void()> onWritten_;
  bool unreachableSaid_ = false;  // a failure to connect is said once
  bool endSaid_ = false;          // this connection's end was said
};

}  // namespace zb

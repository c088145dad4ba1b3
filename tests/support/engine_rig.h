#pragma once
// The speech path with the real engines: the headless console and audio
// (every played slot recorded), but with real time, because the engines
// answer from their own processes: a wait for the next message blocks until
// a real message arrives (a scripted key is released only when nothing is
// pending), and pauses really pause.
#include <chrono>
#include <deque>
#include <string>
#include <string_view>

#include "engines/engine_dispatcher.h"
#include "platform/headless/headless.h"
#include "platform/system_clock.h"
#include "tests/support/speech_rig.h"
#include "tests/support/build_tree_layout.h"

namespace zb::test {

class RealTimePlatform : public HeadlessPlatform {
 public:
  Clock& clock() override { return clock_; }
  bool PollEvent(Event& event) override;
  // Gives up (throws) after this long with nothing arriving.
  void WaitEvent() override;
  std::chrono::milliseconds waitLimit{10000};

 private:
  SystemClock clock_;
  std::deque<Event> stash_;
};

struct EngineRig : SpeechModules<RealTimePlatform> {
  // `ini` goes into the system folder's ZEMBRA.INI after the test folders.
  explicit EngineRig(std::string_view ini = "");
  ~EngineRig();

  // Waits (pumping) until the engine is silent, at most `limit`; false when
  // it was still busy.
  bool WaitUntilSilent(std::chrono::milliseconds limit = std::chrono::milliseconds(15000));
  // Bytes played at the engine's format (22050 Hz, 16-bit mono).
  size_t EngineBytesPlayed();

  // Made after the front end (the program makes it before), so it goes
  // first: the destructor takes it away from the front end.
  EngineDispatcher engines{platform, console.events(), waveOut, HelperProgram()};

 private:
  // The build tree's helper, or the one a test names through the
  // environment: the program's configuration decides.
  static std::string HelperProgram();
};

}  // namespace zb::test

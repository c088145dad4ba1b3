// The event loop on its own, with recording receivers: which part each event
// goes to, what the shut-down step silences, and the exits it throws.
#include "console/event_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "console/pending_exit.h"
#include "platform/headless/headless.h"
#include "platform/program_exit.h"

namespace zb {
namespace {

// Runs the event loop against one recorder that plays the window, the keyboard and both listeners,
// so a single log shows which part got each event and in what order. A test posts events to the
// headless platform, makes a call on the loop and then reads the log. The recorder also steers the
// loop: it answers whether the window is detached and whether a key is queued, and it can run a
// function at the moment the loop asks for the window to be made. Tests with several cases clear
// the log between them.
struct Recorder : WindowEvents, KeyEvents, WaveDoneListener, MessageListener {
  void OpenWindow() override { log.push_back("open"); }
  // Leaves no log entry, unlike OpenWindow, so the expected logs do not depend on how often a wait
  // asks for the window.
  void EnsureWindow() override {
    if (whenWindowMade) whenWindowMade();
  }
  bool Detached() const override { return detached; }
  void HandleWindowEvent(const Event&) override { log.push_back("window"); }
  void HandleKeyEvent(const Event&) override {
    log.push_back("keys");
    // Nothing takes keys out again, so KeyQueued stays true from the first key event on.
    ++queued;
  }
  bool KeyQueued() const override { return queued > 0; }
  void RefreshBraille() override { ++refreshes; }
  void WaveBufferDone(uintptr_t, uintptr_t slot) override {
    log.push_back("wave " + std::to_string(slot));
  }
  void MessageArrived() override { log.push_back("message"); }

  std::vector<std::string> log;
  std::function<void()> whenWindowMade;
  bool detached = false;
  int queued = 0;
  int refreshes = 0;
};

class EventLoopTest : public ::testing::Test {
 protected:
  EventLoopTest() {
    platform.SetWaveDoneListener(&recorder);
    platform.SetMessageListener(&recorder);
  }
  void Post(EventType type) {
    Event event;
    event.type = type;
    // Arrives as the slot of a WaveDone, hence "wave 7" in the expected log.
    event.param2 = 7;
    platform.PostEvent(event);
  }

  HeadlessPlatform platform;
  Recorder recorder;
  PendingExit pendingExit;
  // Declared last, because its initialiser uses the three members above.
  EventLoop loop{platform, pendingExit, recorder, recorder};
};

// One event is posted for each pump, so a log with two entries means that a single event reached
// two receivers.
TEST_F(EventLoopTest, EachEventGoesToItsPart) {
  struct Case {
    EventType type;
    std::vector<std::string> log;
  };
  const std::vector<Case> cases = {
      {EventType::KeyDown, {"keys"}},
      {EventType::SysKeyDown, {"keys"}},
      {EventType::KeyUp, {"keys"}},
      {EventType::Char, {"keys"}},
      {EventType::BrailleKey, {"keys"}},
      {EventType::Expose, {"window"}},
      {EventType::Resize, {"window"}},
      {EventType::FocusGained, {"window"}},
      {EventType::FocusLost, {"window"}},
      {EventType::CloseRequest, {"window"}},
      {EventType::RightButtonDown, {"window"}},
      {EventType::MouseMove, {"window"}},
      {EventType::RightButtonUp, {"window"}},
      // The audio output gets its slot back, then a waiting engine catches up.
      {EventType::WaveDone, {"wave 7", "message"}},
      {EventType::Message, {"message"}},
  };
  for (const Case& c : cases) {
    recorder.log.clear();
    Post(c.type);
    loop.PumpMessages();
    EXPECT_EQ(recorder.log, c.log) << static_cast<int>(c.type);
  }
  EXPECT_EQ(recorder.refreshes, static_cast<int>(cases.size())) << "the display follows each pump";
}

// The pump still takes the five events but hands them to nobody, the two listeners included. Quit
// must get through even then, or a program that has shut its window could not be ended.
TEST_F(EventLoopTest, AfterTheShutDownStepOnlyQuitCounts) {
  recorder.detached = true;
  for (EventType type : {EventType::KeyDown, EventType::Char, EventType::CloseRequest,
                         EventType::WaveDone, EventType::Message})
    Post(type);
  loop.PumpMessages();
  EXPECT_TRUE(recorder.log.empty());
  Post(EventType::Quit);
  try {
    loop.PumpMessages();
    FAIL() << "Quit must end the program";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 255);
  }
}

// The second attempt shows that throwing does not use up the kept exit: a caller that swallows it
// meets the same code 3 at the next call.
TEST_F(EventLoopTest, AnExitKeptByAStreamIsThrownBeforeAnyEventIsTaken) {
  Post(EventType::Char);
  pendingExit.Keep(ProgramExit{3});
  pendingExit.Keep(ProgramExit{4});  // the first one stands
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      loop.KeyWaiting();
      FAIL() << "the kept exit must be thrown";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, 3);
    }
  }
  // Each call opened the window before throwing. No "keys" entry appears, so the posted Char was
  // still waiting.
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"open", "open"}));
}

// The second call has to pump before it asks whether a key is queued; asked first, the keyboard
// would answer no while the Char sat in the platform's queue.
TEST_F(EventLoopTest, KeyWaitingOpensTheWindowThenAsksTheKeyboard) {
  EXPECT_FALSE(loop.KeyWaiting());
  Post(EventType::Char);
  EXPECT_TRUE(loop.KeyWaiting());
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"open", "open", "keys"}));
}

// The window of an open console is made before any wait and before the
// events after it are handed on: it shows while the program waits, and its
// events have somewhere to come from. A pump only takes what is queued.
TEST_F(EventLoopTest, EveryWaitMakesTheWindowFirst) {
  // What a wait can change: time passes, a scripted step is used up, or the posted Expose is
  // handed on. Two equal moments mean that none of these happened in between.
  struct Moment {
    uint64_t clock;
    size_t scriptSteps;
    bool exposed;
    bool operator==(const Moment&) const = default;
  };
  auto now = [this] {
    const std::vector<std::string>& log = recorder.log;
    return Moment{platform.clock().Milliseconds(), platform.ScriptStepsLeft(),
                  std::find(log.begin(), log.end(), "window") != log.end()};
  };
  struct Case {
    const char* name;
    std::function<void(EventLoop&)> wait;
    bool makesWindow;
  };
  // KeyWaiting is false here although it calls OpenWindow: the column is about EnsureWindow, which
  // only the real waits call.
  const Case cases[] = {
      {"PumpMessages", [](EventLoop& l) { l.PumpMessages(); }, false},
      {"KeyWaiting", [](EventLoop& l) { l.KeyWaiting(); }, false},
      {"WaitMessage", [](EventLoop& l) { l.WaitMessage(); }, true},
      {"WaitMessageFor", [](EventLoop& l) { l.WaitMessageFor(50); }, true},
      {"Pause", [](EventLoop& l) { l.Pause(50); }, true},
  };
  for (const Case& c : cases) {
    recorder.log.clear();
    Post(EventType::Expose);
    Event scripted;
    scripted.type = EventType::Message;
    platform.ScriptEvent(scripted);  // only WaitMessage takes it
    std::vector<Moment> made;
    recorder.whenWindowMade = [&] { made.push_back(now()); };
    const Moment before = now();
    c.wait(loop);
    const Moment after = now();
    // The function refers to this round's local vector, and the clean-up wait below would add
    // moments that do not belong to the case.
    recorder.whenWindowMade = nullptr;
    if (platform.ScriptStepsLeft() > 0) loop.WaitMessage();  // leaves the script empty
    // Keeps the last check from passing idly: if the call did nothing, a window made at its end
    // would also match the moment before it.
    EXPECT_NE(after, before) << c.name << ": the call neither waited nor took an event";
    if (!c.makesWindow) {
      EXPECT_TRUE(made.empty()) << c.name;
      continue;
    }
    ASSERT_FALSE(made.empty()) << c.name;
    // Only the first request is compared, since a wait may ask for the window again after time has
    // passed.
    EXPECT_EQ(made.front(), before) << c.name;
  }
}

}  // namespace
}  // namespace zb

// What every backend of the platform layer promises its callers, run against
// the headless, terminal (on pipes) and window (SDL's dummy video driver)
// backends alike.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/terminal/terminal_platform.h"

namespace zb {
namespace {

// One backend under test, with whatever it runs on.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual Platform& platform() = 0;
  // The headless queue never blocks: a wait with nothing pending fails the
  // test instead, so a post from another thread must land before it waits.
  virtual bool WaitBlocks() const { return true; }
};

class HeadlessBackend : public Backend {
 public:
  Platform& platform() override { return platform_; }
  bool WaitBlocks() const override { return false; }

 private:
  HeadlessPlatform platform_;
};

// The terminal on two pipes: nothing is typed, the screen is drained unread.
class TerminalBackend : public Backend {
 public:
  TerminalBackend() {
    EXPECT_EQ(pipe(keys_), 0);
    EXPECT_EQ(pipe(screen_), 0);
    fcntl(screen_[1], F_SETFL, O_NONBLOCK);
    TerminalOptions options;
    options.inputFd = keys_[0];
    options.outputFd = screen_[1];
    platform_ = std::make_unique<TerminalPlatform>(options);
  }
  ~TerminalBackend() override {
    platform_.reset();
    for (int fd : {keys_[0], keys_[1], screen_[0], screen_[1]}) close(fd);
  }
  Platform& platform() override { return *platform_; }

 private:
  int keys_[2] = {-1, -1};
  int screen_[2] = {-1, -1};
  std::unique_ptr<TerminalPlatform> platform_;
};

class WindowBackend : public Backend {
 public:
  WindowBackend() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform_ = SdlPlatform::Create();
  }
  Platform& platform() override { return *platform_; }
  bool Started() const { return platform_ != nullptr; }

 private:
  std::unique_ptr<SdlPlatform> platform_;
};

struct BackendCase {
  const char* name;
  std::function<std::unique_ptr<Backend>()> make;
};

const BackendCase kBackends[] = {
    {"Headless", [] { return std::make_unique<HeadlessBackend>(); }},
    {"Terminal", [] { return std::make_unique<TerminalBackend>(); }},
    {"Window",
     []() -> std::unique_ptr<Backend> {
       auto backend = std::make_unique<WindowBackend>();
       if (!backend->Started()) return nullptr;
       return backend;
     }},
};

Event MessageEvent(uint32_t number) {
  Event event;
  event.type = EventType::Message;
  event.message = number;
  return event;
}

class PlatformContract : public ::testing::TestWithParam<BackendCase> {
 protected:
  void SetUp() override {
    backend_ = GetParam().make();
    if (!backend_) GTEST_SKIP() << "the backend cannot start here";
  }
  Platform& platform() { return backend_->platform(); }

  // Waits and takes events until `count` messages have come (at most 50
  // waits), keeping the messages only: backends may add events of their own.
  std::vector<uint32_t> TakeMessages(size_t count) {
    std::vector<uint32_t> messages;
    for (int wait = 0; wait < 50 && messages.size() < count; ++wait) {
      platform().WaitEvent();
      for (Event event; platform().PollEvent(event);) {
        if (event.type == EventType::Message) messages.push_back(event.message);
      }
    }
    return messages;
  }

  std::unique_ptr<Backend> backend_;
};

TEST_P(PlatformContract, PostsFromAnotherThreadWakeTheWaitInTheirOrder) {
  std::thread poster([this] {
    if (backend_->WaitBlocks()) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    platform().PostEvent(MessageEvent(1123));
    platform().PostEvent(MessageEvent(2980));
  });
  if (!backend_->WaitBlocks()) poster.join();
  const std::vector<uint32_t> messages = TakeMessages(2);
  if (poster.joinable()) poster.join();
  EXPECT_EQ(messages, (std::vector<uint32_t>{1123, 2980}));
}

// The timed wait is how sound output notices a key while it waits for a free
// buffer. A wait that ignored the post would sleep out its ten minutes and the
// test would hit its time limit; no duration is asserted.
TEST_P(PlatformContract, ATimedWaitEndsAtItsTimeoutOrWithAPostFromAnotherThread) {
  for (Event stale; platform().PollEvent(stale);) {
  }
  platform().WaitEventFor(20);  // nothing comes: it returns by itself

  constexpr uint32_t kTenMinutes = 10 * 60 * 1000;
  std::thread poster([this] {
    if (backend_->WaitBlocks()) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    platform().PostEvent(MessageEvent(1123));
  });
  if (!backend_->WaitBlocks()) poster.join();
  bool arrived = false;
  // Backends may queue events of their own first; each of those ends a wait too.
  for (int wait = 0; wait < 50 && !arrived; ++wait) {
    platform().WaitEventFor(kTenMinutes);
    for (Event event; platform().PollEvent(event);) {
      arrived = arrived || (event.type == EventType::Message && event.message == 1123);
    }
  }
  if (poster.joinable()) poster.join();
  EXPECT_TRUE(arrived);
}

TEST_P(PlatformContract, AnEmptyQueuePollsNothingAndPostsArriveWhole) {
  for (Event stale; platform().PollEvent(stale);) {
  }
  Event event;
  EXPECT_FALSE(platform().PollEvent(event));
  Event done;
  done.type = EventType::WaveDone;
  done.param1 = 7;
  done.param2 = 3;
  platform().PostEvent(done);
  bool found = false;
  while (platform().PollEvent(event)) {
    if (event.type != EventType::WaveDone) continue;
    found = true;
    EXPECT_EQ(event.param1, 7u);
    EXPECT_EQ(event.param2, 3u);
  }
  EXPECT_TRUE(found);
}

TEST_P(PlatformContract, TheClockNeverRunsBackAndSleepsAtLeastAsAsked) {
  Clock& clock = platform().clock();
  const uint64_t before = clock.Milliseconds();
  clock.Sleep(20);
  const uint64_t after = clock.Milliseconds();
  EXPECT_GE(after, before + 20);
  const LocalDateTime local = clock.Local();
  EXPECT_GE(local.month, 1);
  EXPECT_LE(local.month, 12);
  EXPECT_LE(local.weekday, 6);
}

TEST_P(PlatformContract, AWindowGivesCellsOfAtLeastOnePixelAndClosesAgain) {
  WindowRequest request;
  request.title = "VALDORIM";
  request.charWidth = 10;
  request.charHeight = 20;
  CellMetrics metrics;
  ASSERT_TRUE(platform().window().Create(request, metrics));
  EXPECT_TRUE(platform().window().IsOpen());
  EXPECT_GE(metrics.cellWidth, 1);
  EXPECT_GE(metrics.cellHeight, 1);
  platform().window().DrawRun(0, 0, "ol\xE1", Rgb{255, 255, 255}, Rgb{}, 15, 0);
  platform().window().Present();
  platform().window().Destroy();
  EXPECT_FALSE(platform().window().IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Backends, PlatformContract, ::testing::ValuesIn(kBackends),
                         [](const ::testing::TestParamInfo<BackendCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace zb

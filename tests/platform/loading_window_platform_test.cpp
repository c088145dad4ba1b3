#include "platform/loading_window_platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "platform/headless/headless.h"

namespace zb {
namespace {

using namespace std::chrono_literals;

Event Numbered(uintptr_t number) {
  Event event;
  event.type = EventType::Message;
  event.param1 = number;
  return event;
}

// A backend whose load ends only when the test lets it; a headless platform
// stands in for the window module.
struct GatedBackend {
  std::promise<void> gate;
  std::shared_future<void> opened = gate.get_future().share();
  std::atomic<bool> loaded{false};
  HeadlessPlatform* backend = nullptr;

  LoadingWindowPlatform::Loader Loader(bool fails = false) {
    return [this, fails]() -> std::unique_ptr<Platform> {
      opened.wait();
      loaded = true;
      if (fails) return nullptr;
      auto platform = std::make_unique<HeadlessPlatform>();
      backend = platform.get();
      return platform;
    };
  }
  void Open() { gate.set_value(); }
};

std::vector<uintptr_t> Drain(Platform& platform) {
  std::vector<uintptr_t> numbers;
  for (Event event; platform.PollEvent(event);) {
    if (event.type == EventType::Message) numbers.push_back(event.param1);
  }
  return numbers;
}

LoadingWindowPlatform::Loader NoFallback() {
  return []() -> std::unique_ptr<Platform> {
    ADD_FAILURE() << "the fallback was made";
    return nullptr;
  };
}

// Events posted while the backend loads come out in the order they were
// posted, whether the backend is first needed by a call that waits for it
// or found ready by a poll; a poll before then returns what was posted
// without waiting, and posts after the handover follow the earlier ones.
TEST(LoadingWindowPlatform, PostsBeforeTheBackendKeepTheirOrder) {
  for (const bool byWait : {true, false}) {
    SCOPED_TRACE(byWait ? "backend first needed by the window" : "backend found by polling");
    GatedBackend gated;
    LoadingWindowPlatform platform(gated.Loader(), NoFallback(), "null");
    std::thread poster([&] {
      platform.PostEvent(Numbered(1));
      platform.PostEvent(Numbered(2));
    });
    poster.join();
    Event first;
    ASSERT_TRUE(platform.PollEvent(first));
    EXPECT_EQ(first.param1, 1u);
    EXPECT_FALSE(gated.loaded);
    platform.PostEvent(Numbered(3));
    gated.Open();
    std::vector<uintptr_t> rest;
    if (byWait) {
      platform.window().IsOpen();
    } else {
      // Each poll takes the backend over once it is there, or finds 2 and 3
      // still waiting here.
      for (int i = 0; i < 1000 && !platform.BackendInUse(); ++i) {
        for (uintptr_t number : Drain(platform)) rest.push_back(number);
        std::this_thread::sleep_for(2ms);
      }
    }
    EXPECT_TRUE(platform.BackendInUse());
    platform.PostEvent(Numbered(4));
    for (uintptr_t number : Drain(platform)) rest.push_back(number);
    EXPECT_EQ(rest, (std::vector<uintptr_t>{2, 3, 4}));
  }
}

// A wait that comes while the backend still loads waits for it, then takes
// what was posted meanwhile from the backend's queue.
TEST(LoadingWindowPlatform, AWaitBeforeTheLoadEndsWaitsForTheBackend) {
  GatedBackend gated;
  LoadingWindowPlatform platform(gated.Loader(), NoFallback(), "null");
  std::thread opener([&] {
    std::this_thread::sleep_for(50ms);
    platform.PostEvent(Numbered(7));
    gated.Open();
  });
  platform.WaitEvent();
  opener.join();
  EXPECT_TRUE(gated.loaded);
  EXPECT_TRUE(platform.BackendInUse());
  EXPECT_EQ(Drain(platform), (std::vector<uintptr_t>{7}));
  CellMetrics metrics;
  EXPECT_TRUE(platform.window().Create(WindowRequest{}, metrics));
  EXPECT_EQ(gated.backend->windowState().creates, 1);
}

// The checked display's work area is answered while the backend loads; once
// it is in, the backend's own.
TEST(LoadingWindowPlatform, TheWorkAreaNeedsNoBackend) {
  GatedBackend gated;
  LoadingWindowPlatform platform(gated.Loader(), NoFallback(), "null", PixelRect{0, 24, 1920, 1056});
  // A work area that waited for the backend would come after this opening.
  std::thread opener([&] {
    std::this_thread::sleep_for(200ms);
    gated.Open();
  });
  const PixelRect early = platform.window().WorkArea();
  EXPECT_FALSE(gated.loaded);
  EXPECT_EQ(early.y, 24);
  EXPECT_EQ(early.height, 1056);
  opener.join();
  EXPECT_FALSE(platform.window().IsOpen());  // waits for the backend
  EXPECT_EQ(platform.window().WorkArea().height, gated.backend->windowState().workArea.height);
}

// A backend that does not load is replaced by the fallback, which gets what
// was posted before and serves the window.
TEST(LoadingWindowPlatform, ABackendThatFailsGivesTheFallback) {
  GatedBackend gated;
  HeadlessPlatform* fallback = nullptr;
  LoadingWindowPlatform platform(gated.Loader(true), [&]() -> std::unique_ptr<Platform> {
    auto made = std::make_unique<HeadlessPlatform>();
    fallback = made.get();
    return made;
  }, "null");
  platform.PostEvent(Numbered(5));
  gated.Open();
  CellMetrics metrics;
  EXPECT_TRUE(platform.window().Create(WindowRequest{}, metrics));
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->windowState().creates, 1);
  EXPECT_EQ(Drain(platform), (std::vector<uintptr_t>{5}));
}

// Where ALSA opens a PCM the sound plays, and its slots come back, while the
// backend still loads; where it opens none, the first sound waits for the
// backend and plays on the backend's own device.
TEST(LoadingWindowPlatform, SoundNeedsTheBackendOnlyWithoutAlsa) {
  struct Case {
    const char* pcm;
    bool needsBackend;
  };
  for (const Case& c : {Case{"null", false}, Case{"no_such_pcm_here", true}}) {
    SCOPED_TRACE(c.pcm);
    GatedBackend gated;
    LoadingWindowPlatform platform(gated.Loader(), NoFallback(), c.pcm);
    std::thread opener;
    if (c.needsBackend) {
      opener = std::thread([&] {
        std::this_thread::sleep_for(30ms);
        gated.Open();
      });
    }
    std::vector<uint8_t> samples(1102, 0x90);  // 0.1 s at 11025 Hz
    ASSERT_EQ(platform.audio().OpenStream({11025, 8, 1}), AudioOpenResult::Ok);
    EXPECT_EQ(gated.loaded.load(), c.needsBackend);
    if (!c.needsBackend) {
      platform.audio().QueueSlot(samples.data(), samples.size(), 9);
      bool done = false;
      for (int i = 0; i < 300 && !done; ++i) {
        for (Event event; platform.PollEvent(event);) done |= event.type == EventType::WaveDone;
        if (!done) std::this_thread::sleep_for(10ms);
      }
      EXPECT_TRUE(done);
      EXPECT_FALSE(gated.loaded);
      gated.Open();
    }
    if (opener.joinable()) opener.join();
    EXPECT_EQ(platform.BackendInUse(), c.needsBackend);
  }
}

}  // namespace
}  // namespace zb

// The real SDL backend on SDL's disk driver, which writes exactly what the
// device plays to a file, as fast as it can.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_audio.h"
#include "tests/audio/wave_builder.h"
#include "tests/support/temp_folder.h"

namespace zb {
namespace {

// Collects the WaveDone events the audio thread posts.
class DoneRecorder {
 public:
  // The returned closure keeps a pointer to this recorder, so the recorder must outlive the device
  // that posts through it. The tests declare it before the device, and locals are destroyed in
  // reverse order.
  std::function<void(const Event&)> Poster() {
    return [this](const Event& event) {
      std::lock_guard lock(mutex_);
      if (event.type == EventType::WaveDone) slots_.push_back(event.param2);
    };
  }
  // Returns a copy taken under the lock, so a caller can compare it while the audio thread goes on
  // posting.
  std::vector<uintptr_t> Slots() {
    std::lock_guard lock(mutex_);
    return slots_;
  }
  // Polls once a millisecond for at most ten seconds. It returns true at count or more, so a
  // surplus event is caught only by the later comparison of Slots().
  bool WaitFor(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Slots().size() < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::vector<uintptr_t> slots_;
};

class SdlDiskAudioTest : public ::testing::Test {
 protected:
  // The variables must be set before a test creates its device, because SDL looks up its driver
  // when audio starts. The last argument, 1, replaces a value inherited from the shell.
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
  }
  std::vector<uint8_t> Written() const {
    const std::string bytes = test::ReadFileText(file_);
    return {bytes.begin(), bytes.end()};
  }

  // Must stay ahead of file_, whose initializer calls it; members are built in declaration order.
  test::TempFolder folder_;
  std::string file_ = folder_.File("played.raw");
};

TEST_F(SdlDiskAudioTest, PlaysExactlyTheQueuedBytesAndReportsEverySlot) {
  const std::vector<std::vector<uint8_t>> slots = {test::Ramp(1000, 1), test::Ramp(256, 50),
                                                   test::Ramp(777, 9)};
  DoneRecorder done;
  {
    // The inner scope destroys the device before the file is read, so the comparison sees finished
    // output.
    auto device = CreateSdlAudioDevice(done.Poster());
    ASSERT_EQ(device->OpenStream({11025, 8, 1}), AudioOpenResult::Ok);
    for (size_t i = 0; i < slots.size(); ++i) device->QueueSlot(slots[i].data(), slots[i].size(), i + 1);
    ASSERT_TRUE(done.WaitFor(slots.size()));
    device->CloseStream();
  }
  EXPECT_EQ(done.Slots(), (std::vector<uintptr_t>{1, 2, 3}));
  std::vector<uint8_t> expected;
  for (const auto& slot : slots) expected.insert(expected.end(), slot.begin(), slot.end());
  // The device runs from its opening, so silence may come first.
  const std::vector<uint8_t> all = Written();
  // Works because the first ramp starts at 1: the first byte other than 0x80 is then the first
  // byte of the sound.
  const auto first = std::find_if(all.begin(), all.end(), [](uint8_t b) { return b != 0x80; });
  const std::vector<uint8_t> written(first, all.end());
  // Has to stop the test when too little was written, since std::equal below reads 1000 + 256 +
  // 777 = 2033 bytes from written without a check of its own.
  ASSERT_GE(written.size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), written.begin()));
  EXPECT_TRUE(std::all_of(written.begin() + expected.size(), written.end(),
                          [](uint8_t b) { return b == 0x80; }))
      << "only silence after the sound";
}

TEST_F(SdlDiskAudioTest, ResetReturnsEverySlotAndBadFormatsAreRefused) {
  DoneRecorder done;
  auto device = CreateSdlAudioDevice(done.Poster());
  // Both refusals come from the device that then opens with a valid format, so a refused opening
  // must leave it usable.
  EXPECT_EQ(device->OpenStream({11025, 24, 1}), AudioOpenResult::BadFormat);
  EXPECT_EQ(device->OpenStream({0, 8, 1}), AudioOpenResult::BadFormat);
  ASSERT_EQ(device->OpenStream({16000, 16, 1}), AudioOpenResult::Ok);
  // Far more than the device can take before the reset.
  const std::vector<uint8_t> big(60000, 0);
  // At 16000 Hz, 16-bit mono, 60000 bytes last 1.875 seconds, so the four slots hold 7.5 seconds
  // of sound.
  for (uintptr_t slot = 1; slot <= 4; ++slot) device->QueueSlot(big.data(), big.size(), slot);
  device->Reset();
  ASSERT_TRUE(done.WaitFor(4));
  // Order matters as well as number: slots must come back in the order they were queued.
  EXPECT_EQ(done.Slots(), (std::vector<uintptr_t>{1, 2, 3, 4}));
  device->CloseStream();
  EXPECT_FALSE(device->StreamOpen());
}

TEST_F(SdlDiskAudioTest, BeepIsMixedIntoTheWaveStream) {
  DoneRecorder done;
  // Every queued byte is 8-bit silence, so a byte other than 0x80 in the output can only come from
  // the beep.
  const std::vector<uint8_t> silence(4000, 0x80);
  {
    auto device = CreateSdlAudioDevice(done.Poster());
    ASSERT_EQ(device->OpenStream({11025, 8, 1}), AudioOpenResult::Ok);
    device->Beep();
    device->QueueSlot(silence.data(), silence.size(), 1);
    // The slot returns after its 4000 samples, about 0.36 seconds of sound, which gives the beep
    // time to reach the output before the stream closes.
    ASSERT_TRUE(done.WaitFor(1));
    device->CloseStream();
  }
  const std::vector<uint8_t> written = Written();
  EXPECT_TRUE(std::any_of(written.begin(), written.end(), [](uint8_t b) { return b != 0x80; }));
}

}  // namespace
}  // namespace zb

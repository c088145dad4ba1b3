#include "platform/alsa/alsa_audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace zb {
namespace {

using namespace std::chrono_literals;

// The terminal's sound device without a PCM (paced), watching a pipe as the
// terminal's input, with the slots it gives back recorded.
struct PacedDevice {
  PacedDevice() {
    EXPECT_EQ(pipe(input), 0);
    device = std::make_unique<AlsaAudioDevice>(
        [this](const Event& e) {
          std::lock_guard lock(mutex);
          if (e.type == EventType::WaveDone) done.push_back(e.param2);
        },
        "", input[0]);
  }
  ~PacedDevice() {
    device.reset();
    close(input[0]);
    close(input[1]);
  }
  std::vector<uintptr_t> Done() {
    std::lock_guard lock(mutex);
    return done;
  }
  // Waits (at most 5 s) until the device takes no more samples.
  uint64_t WaitUntilStill() {
    uint64_t last = device->SoundEndNs();
    for (int i = 0; i < 100; ++i) {
      std::this_thread::sleep_for(50ms);
      const uint64_t now = device->SoundEndNs();
      if (now == last) return now;
      last = now;
    }
    return 0;
  }
  void WaitUntilPlaying() {
    for (int i = 0; i < 500 && device->SoundEndNs() == 0; ++i)
      std::this_thread::sleep_for(10ms);
  }

  int input[2] = {-1, -1};
  std::mutex mutex;
  std::vector<uintptr_t> done;
  std::unique_ptr<AlsaAudioDevice> device;
  std::vector<uint8_t> tenSeconds = std::vector<uint8_t>(110250, 0x90);
};

TEST(TerminalSound, SlotsComeBackAtTheDevicePace) {
  PacedDevice paced;
  std::vector<uint8_t> samples(512, 0x90);  // two periods at 11025 Hz
  ASSERT_EQ(paced.device->OpenStream({11025, 8, 1}), AudioOpenResult::Ok);
  paced.device->QueueSlot(samples.data(), samples.size(), 1);
  paced.device->QueueSlot(samples.data(), samples.size(), 2);
  for (int i = 0; i < 500 && paced.Done().size() < 2; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(paced.Done(), (std::vector<uintptr_t>{1, 2}));
  EXPECT_EQ(paced.device->OpenStream({11025, 12, 1}), AudioOpenResult::BadFormat);
}

// A key's first byte silences at once; the sound stays queued until the
// program, having read the key, stops it (or plays on).
TEST(TerminalSound, AByteOnTheInputHoldsTheSoundUntilTheKeyIsHandedOn) {
  PacedDevice paced;
  paced.device->OpenStream({11025, 8, 1});
  paced.device->QueueSlot(paced.tenSeconds.data(), paced.tenSeconds.size(), 1);
  paced.WaitUntilPlaying();
  ASSERT_NE(paced.device->SoundEndNs(), 0u);
  ASSERT_EQ(write(paced.input[1], "\x1b", 1), 1);
  const uint64_t held = paced.WaitUntilStill();
  ASSERT_NE(held, 0u) << "the sound went on after the key's byte";
  EXPECT_TRUE(paced.Done().empty());

  // The program read the byte, which made no key: the sound goes on.
  char byte = 0;
  ASSERT_EQ(read(paced.input[0], &byte, 1), 1);
  paced.device->KeyDecoded(false);
  for (int i = 0; i < 200 && paced.device->SoundEndNs() == held; ++i)
    std::this_thread::sleep_for(10ms);
  EXPECT_NE(paced.device->SoundEndNs(), held);

  // A key held from the program's side ends with the reset that stops it.
  paced.device->HoldForKey();
  paced.device->KeyDecoded(true);
  EXPECT_NE(paced.WaitUntilStill(), 0u);
  paced.device->Reset();
  EXPECT_EQ(paced.Done(), (std::vector<uintptr_t>{1}));
}

// The program may read the key without stopping the sound (it only waits
// for silence then): the sound the key silenced is over, its slot comes back.
TEST(TerminalSound, ADecodedKeyEndsTheSoundItSilenced) {
  PacedDevice paced;
  paced.device->OpenStream({11025, 8, 1});
  paced.device->QueueSlot(paced.tenSeconds.data(), paced.tenSeconds.size(), 4);
  paced.WaitUntilPlaying();
  ASSERT_EQ(write(paced.input[1], "\r", 1), 1);
  ASSERT_NE(paced.WaitUntilStill(), 0u) << "the sound went on after the key's byte";
  char byte = 0;
  ASSERT_EQ(read(paced.input[0], &byte, 1), 1);
  paced.device->KeyDecoded(true);
  for (int i = 0; i < 500 && paced.Done().empty(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(paced.Done(), (std::vector<uintptr_t>{4}));
}

// After a decoded key the next sound handed over is wanted: it plays.
TEST(TerminalSound, ASoundAfterTheDecodedKeyPlays) {
  PacedDevice paced;
  paced.device->HoldForKey();
  paced.device->KeyDecoded(true);
  std::vector<uint8_t> samples(256, 0x90);
  paced.device->OpenStream({11025, 8, 1});
  paced.device->QueueSlot(samples.data(), samples.size(), 3);
  for (int i = 0; i < 500 && paced.Done().empty(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(paced.Done(), (std::vector<uintptr_t>{3}));
}

}  // namespace
}  // namespace zb

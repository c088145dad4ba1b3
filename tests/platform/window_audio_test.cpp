#include "platform/sdl/window_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace zb {
namespace {

using namespace std::chrono_literals;

// The window's sound device on a named ALSA PCM, with the slots it gives
// back recorded.
struct RecordingWindowAudio {
  explicit RecordingWindowAudio(const char* pcm)
      : device([this](const Event& e) {
          std::lock_guard lock(mutex);
          if (e.type == EventType::WaveDone) done.push_back(e.param2);
        }, pcm) {}
  size_t WaitForDone(size_t count) {
    for (int i = 0; i < 300; ++i) {
      {
        std::lock_guard lock(mutex);
        if (done.size() >= count) return done.size();
      }
      std::this_thread::sleep_for(10ms);
    }
    std::lock_guard lock(mutex);
    return done.size();
  }
  std::mutex mutex;
  std::vector<uintptr_t> done;
  WindowAudioDevice device;
};

// ALSA's null PCM opens: the sound plays through ALSA, slots come back in
// order, and braille mode's loop and the beep play beside it. A PCM that
// does not exist leaves SDL audio (its dummy driver in the tests), with the
// same contract.
TEST(WindowAudio, PlaysThroughAlsaOrFallsBackToSdl) {
  struct Case {
    const char* pcm;
    bool throughAlsa;
  };
  for (const Case& c : {Case{"null", true}, Case{"no_such_pcm_here", false}}) {
    SCOPED_TRACE(c.pcm);
    RecordingWindowAudio audio(c.pcm);
    std::vector<uint8_t> samples(2205, 0x90);  // 0.2 s at 11025 Hz
    ASSERT_EQ(audio.device.OpenStream({11025, 8, 1}), AudioOpenResult::Ok);
    EXPECT_EQ(audio.device.PlaysThroughAlsa(), c.throughAlsa);
    const uint8_t loop[4] = {0x80, 0xA0, 0x80, 0x60};
    audio.device.PlayLoop(loop, sizeof loop, 11025);
    audio.device.Beep();
    audio.device.QueueSlot(samples.data(), samples.size(), 1);
    audio.device.QueueSlot(samples.data(), samples.size(), 2);
    ASSERT_EQ(audio.WaitForDone(2), 2u);
    EXPECT_EQ(audio.done, (std::vector<uintptr_t>{1, 2}));
    audio.device.PlayLoop(nullptr, 0, 11025);
    audio.device.CloseStream();
  }
}

}  // namespace
}  // namespace zb

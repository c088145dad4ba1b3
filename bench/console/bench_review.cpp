// Screen review latencies, with the built-in voice and its generated data.
//  1. Key to first sound: from the moment the key reaches the program (F1,
//     Up, Down, each after the cursor moved to the middle row) to the first
//     piece of that key's speech queued for the device, on the headless
//     backend (instant play-out): our own processing. Goal: at most 2 ms,
//     plus one device buffer on a real device.
//  2. A key at a random moment of a full TT reading, on the SDL sound device
//     (dummy driver unless SDL_AUDIODRIVER says otherwise), in real time:
//     from the key's arrival to the device being reset or closed; what the
//     device already holds then is at most one buffer (256 frames at 11025 Hz,
//     about 23 ms).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "audio/wave_out.h"
#include "bench/support/latency_samples.h"
#include "bench/support/real_time_platform.h"
#include "bench/support/speech_stack.h"
#include "console/console.h"
#include "console/screen_review.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "platform/sdl/sdl_audio.h"
#include "speech/front_end.h"
#include "speech/screen_review_speech.h"
#include "speech/sound_images/sound_images.h"
#include "tradutor/diphone_voice.h"
#include "tradutor/number_speaker.h"

namespace zb {
namespace {

using bench::Clock;
using bench::LatencySamples;

// The headless backend, starting the clock when the measured key is taken
// from the queue and stopping it at the first piece queued after that.
class TimedHeadless : public HeadlessPlatform {
 public:
  explicit TimedHeadless(uint32_t measuredKey) : measuredKey_(measuredKey) {
    headlessAudio().SetOnQueued([this](size_t) {
      if (!waiting_) return;
      latencies.Add(Clock::now() - keyAt_);
      waiting_ = false;
    });
  }
  bool PollEvent(Event& event) override {
    if (!HeadlessPlatform::PollEvent(event)) return false;
    if (event.type == EventType::KeyDown && event.key == measuredKey_) {
      keyAt_ = Clock::now();
      waiting_ = true;
    }
    return true;
  }
  LatencySamples latencies;

 private:
  uint32_t measuredKey_;
  Clock::time_point keyAt_;
  bool waiting_ = false;
};

// The real-time platform whose device notes when the sound stops after each
// key: the first reset or close that follows it. A key that comes while the
// device holds nothing (in a pause between words or after punctuation) finds
// silence already and counts as 0.
class StopTimingPlatform : public bench::RealTimePlatform, private AudioDevice {
 public:
  StopTimingPlatform() {
    onPost = [this](const Event& event) {
      if (event.type != EventType::WaveDone) return;
      std::lock_guard lock(mutex_);
      if (outstanding_ > 0) --outstanding_;
    };
  }
  AudioDevice& audio() override { return *this; }

  void PressKeyNow(uint8_t character) {
    {
      std::lock_guard lock(mutex_);
      keyAt_ = Clock::now();
      stopSeen_ = outstanding_ == 0;
      if (stopSeen_) {
        stops.Add(0.0);
        ++silentAtKey;
        watchingSilentKey_ = true;
      }
    }
    PressCharacter(character);
  }
  void EndRound() {
    std::lock_guard lock(mutex_);
    watchingSilentKey_ = false;
  }
  LatencySamples stops;
  int silentAtKey = 0;       // keys that came while the device held nothing
  int queuedBeforeStop = 0;  // pieces queued after a key, before the stop

 private:
  AudioDevice& device() { return RealTimePlatform::audio(); }
  void NoteStop() {
    std::lock_guard lock(mutex_);
    if (stopSeen_) return;
    stops.Add(Clock::now() - keyAt_);
    stopSeen_ = true;
  }
  AudioOpenResult OpenStream(const AudioFormat& format) override { return device().OpenStream(format); }
  void CloseStream() override {
    device().CloseStream();
    NoteStop();
    std::lock_guard lock(mutex_);
    outstanding_ = 0;
  }
  bool StreamOpen() const override {
    return const_cast<StopTimingPlatform*>(this)->device().StreamOpen();
  }
  void QueueSlot(const uint8_t* data, size_t length, uintptr_t slot) override {
    device().QueueSlot(data, length, slot);
    std::lock_guard lock(mutex_);
    ++outstanding_;
    if (!stopSeen_ || watchingSilentKey_) ++queuedBeforeStop;
  }
  void Reset() override {
    device().Reset();
    NoteStop();
  }
  void Beep() override { device().Beep(); }
  void PlayLoopingTone(uint32_t f, uint32_t ms) override { device().PlayLoopingTone(f, ms); }

  std::mutex mutex_;
  Clock::time_point keyAt_{};
  bool stopSeen_ = true;
  int outstanding_ = 0;  // slots queued and not yet given back
  bool watchingSilentKey_ = false;
};

// Every module screen review speaks through, on the given platform, with the
// generated voice data and no configuration of the user's.
struct ReviewStack {
  explicit ReviewStack(Platform& platform) : stack(platform, ZB_DATA_ROOT) {
    for (int32_t row = 1; row <= 25; ++row) {
      console.screen().MoveCursor(1, row);
      console.screen().WriteText("Linha " + std::to_string(row) +
                                 ": a colheita rendeu tres almudes por alqueire, BRT e RPG.");
    }
  }

  bench::SpeechStack stack;
  Console& console = stack.console;
  FrontEndReviewSpeech speech{stack.frontEnd, stack.sounds};
  ScreenReviewMode review{console.screen(), console.keyboard(), console.window(), console.events(), speech};
};

void KeyToFirstSound(const char* name, uint32_t key, int rounds) {
  TimedHeadless platform(key);
  ReviewStack stack(platform);
  for (int i = 0; i < rounds; ++i) {
    stack.console.screen().MoveCursor(1, 12);
    platform.ScriptKey(key);
    platform.ScriptKey(vk::Escape);
    stack.review.ScreenReview();
  }
  platform.latencies.Print(name);
}

// Review drains keys typed ahead when it starts, so the command is typed from
// another thread once review waits, and Escape follows at a random moment of
// the reading (which lasts well over a minute).
void KeyDuringFullReading(int rounds) {
  StopTimingPlatform platform;
  ReviewStack stack(platform);
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> keyDelayMs(150, 2500);
  for (int i = 0; i < rounds; ++i) {
    const int delay = keyDelayMs(random);
    std::thread typist([&platform, delay] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      platform.PressCharacter('T');
      platform.PressCharacter('T');
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      platform.PressKeyNow(27);
    });
    stack.review.ScreenReview();
    typist.join();
    platform.EndRound();
  }
  platform.stops.Print("Escape during TT -> device stopped");
  // Leaving review plays two beeps after the Escape; a key that found the
  // device silent sees those two and nothing else when the reading stopped.
  std::printf("  keys that found the device silent: %d; pieces queued after a key and before "
              "the stop: %d, of which Escape's own beeps: %d\n",
              platform.silentAtKey, platform.queuedBeforeStop, 2 * platform.silentAtKey);
}

}  // namespace
}  // namespace zb

int main() {
  zb::KeyToFirstSound("F1 -> first piece queued", zb::vk::F1, 200);
  zb::KeyToFirstSound("Up -> first piece queued", zb::vk::Up, 200);
  zb::KeyToFirstSound("Down -> first piece queued", zb::vk::Down, 200);
  zb::KeyDuringFullReading(40);
  std::printf("one device buffer: %u frames at 11025 Hz = %.1f ms\n", zb::SdlBufferFrames(11025),
              zb::SdlBufferFrames(11025) * 1000.0 / 11025);
  return 0;
}

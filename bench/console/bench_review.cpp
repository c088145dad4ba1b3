// Screen review latencies, with the built-in voice and its generated data.
//  1. Key to first sound: from the moment review waits for a key (F1, Up,
//     Down) to the first piece of that key's speech queued for the device,
//     on the headless backend (instant play-out): our own processing.
//     Goal: at most 2 ms, plus one device buffer on a real device.
//  2. A key during a full TT reading on the SDL sound device (dummy driver
//     unless SDL_AUDIODRIVER says otherwise), in real time: from the key's
//     arrival to the device being reset (the sound stops at its next
//     buffer, 256 frames at 11025 Hz, about 23 ms).
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/wave_out.h"
#include "console/console.h"
#include "console/screen_review.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/system_clock.h"
#include "speech/front_end.h"
#include "speech/screen_review_speech.h"
#include "speech/sound_images/sound_images.h"
#include "tradutor/diphone_voice.h"
#include "tradutor/number_speaker.h"

namespace zb {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void Report(const char* what, std::vector<double> samples) {
  if (samples.empty()) {
    std::printf("%-34s no samples\n", what);
    return;
  }
  std::sort(samples.begin(), samples.end());
  std::printf("%-34s median %7.3f ms   p95 %7.3f ms   max %7.3f ms   (%zu samples)\n", what,
              samples[samples.size() / 2], samples[samples.size() * 95 / 100], samples.back(),
              samples.size());
}

// The headless backend, noting when the program starts waiting for a key
// (the script then releases the next one) and when a piece is queued.
class TimedHeadless : public HeadlessPlatform {
 public:
  TimedHeadless() {
    headlessAudio().onQueued = [this](size_t) {
      if (waiting_) {
        latencies.push_back(Milliseconds(Clock::now() - keyAt_));
        waiting_ = false;
      }
    };
  }
  void WaitEvent() override {
    keyAt_ = Clock::now();
    waiting_ = true;
    HeadlessPlatform::WaitEvent();
  }
  std::vector<double> latencies;

 private:
  Clock::time_point keyAt_;
  bool waiting_ = false;
};

// Real time, a blocking event queue and the SDL sound device whose resets
// are timed; drawing and the clipboard go to the headless backend.
class RealTimePlatform : public Platform, private AudioDevice {
 public:
  RealTimePlatform() : device_(CreateSdlAudioDevice([this](const Event& e) { PostEvent(e); })) {}

  Window& window() override { return drawing_.window(); }
  AudioDevice& audio() override { return *this; }
  Clipboard& clipboard() override { return drawing_.clipboard(); }
  zb::Clock& clock() override { return clock_; }
  Modifiers modifiers() const override { return {}; }
  void PostEvent(const Event& event) override {
    std::lock_guard lock(mutex_);
    queue_.push_back(event);
    ready_.notify_one();
  }
  bool PollEvent(Event& event) override {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    event = queue_.front();
    queue_.pop_front();
    return true;
  }
  void WaitEvent() override {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return !queue_.empty(); });
  }

  // Posts a key from another thread and notes when.
  void PressKey(uint8_t character) {
    {
      std::lock_guard lock(mutex_);
      keyAt_ = Clock::now();
      resetSeen_ = false;
    }
    Event key;
    key.type = EventType::Char;
    key.character = character;
    PostEvent(key);
  }
  std::vector<double> stops;

 private:
  AudioOpenResult OpenStream(const AudioFormat& format) override { return device_->OpenStream(format); }
  void CloseStream() override { device_->CloseStream(); }
  bool StreamOpen() const override { return device_->StreamOpen(); }
  void QueueSlot(const uint8_t* data, size_t length, uintptr_t slot) override {
    device_->QueueSlot(data, length, slot);
  }
  void Reset() override {
    {
      std::lock_guard lock(mutex_);
      if (!resetSeen_ && keyAt_ != Clock::time_point{}) {
        stops.push_back(Milliseconds(Clock::now() - keyAt_));
        resetSeen_ = true;
      }
    }
    device_->Reset();
  }
  void Beep() override { device_->Beep(); }
  void PlayLoopingTone(uint32_t f, uint32_t ms) override { device_->PlayLoopingTone(f, ms); }

  HeadlessPlatform drawing_;
  SystemClock clock_;
  std::unique_ptr<AudioDevice> device_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Event> queue_;
  Clock::time_point keyAt_{};
  bool resetSeen_ = true;
};

// Every module screen review speaks through, on the given platform, with the
// generated voice data and no configuration of the user's.
struct ReviewStack {
  explicit ReviewStack(Platform& platform) : platform(platform) {
    paths.systemDir = folder + "/";
    paths.startDir = folder + "/";
    paths.dataRoot = ZB_DATA_ROOT "/";
    frontEnd.StartSpeech(3, "");
    for (int32_t row = 1; row <= 25; ++row) {
      console.MoveCursor(1, row);
      console.WriteText("Linha " + std::to_string(row) +
                        ": a colheita rendeu tres almudes por alqueire, BRT e RPG.");
    }
  }
  ~ReviewStack() { std::filesystem::remove_all(folder); }

  static std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zb-review-XXXXXX").string();
    return mkdtemp(pattern.data());
  }

  Platform& platform;
  std::string folder = MakeFolder();
  Paths paths;
  Console console{platform, paths};
  WaveOut waveOut{platform, console};
  SoundImages sounds{console, waveOut};
  RandomGenerator random;
  DiphoneVoice voice{sounds, random, paths};
  NumberSpeaker numbers{sounds, voice.voiceLettersFolder, platform.clock()};
  SpeechFrontEnd frontEnd{platform, console, waveOut, sounds, voice.letterRules(),
                          voice,    numbers, random,  paths};
  FrontEndReviewSpeech speech{frontEnd, sounds};
  ScreenReviewMode review{console, speech};
};

void KeyToFirstSound(const char* name, uint32_t key, int rounds) {
  TimedHeadless platform;
  ReviewStack stack(platform);
  for (int i = 0; i < rounds; ++i) {
    stack.console.MoveCursor(1, 12);
    platform.ScriptKey(key);
    platform.ScriptKey(vk::Escape);
    stack.review.ScreenReview();
  }
  // Each round gives two samples: the key's, then Escape's closing beep.
  std::vector<double> ours;
  for (size_t i = 0; i < platform.latencies.size(); i += 2) ours.push_back(platform.latencies[i]);
  Report(name, ours);
}

void KeyDuringFullReading(int rounds) {
  RealTimePlatform platform;
  ReviewStack stack(platform);
  for (int i = 0; i < rounds; ++i) {
    // T T, then Escape somewhere in the middle of the reading.
    platform.PostEvent(Event{.type = EventType::Char, .character = 'T'});
    platform.PostEvent(Event{.type = EventType::Char, .character = 'T'});
    std::thread presser([&platform, i] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300 + 97 * (i % 10)));
      platform.PressKey(27);
    });
    stack.review.ScreenReview();
    presser.join();
  }
  Report("key during TT -> device reset", platform.stops);
}

}  // namespace
}  // namespace zb

int main() {
  zb::KeyToFirstSound("F1 -> first piece queued", zb::vk::F1, 200);
  zb::KeyToFirstSound("Up -> first piece queued", zb::vk::Up, 200);
  zb::KeyToFirstSound("Down -> first piece queued", zb::vk::Down, 200);
  zb::KeyDuringFullReading(20);
  std::printf("one device buffer: %u frames at 11025 Hz = %.1f ms\n", zb::kSdlBufferFrames,
              zb::kSdlBufferFrames * 1000.0 / 11025);
  return 0;
}

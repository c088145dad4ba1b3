// Latency of wave-out playback on the real SDL backend (dummy driver unless
// SDL_AUDIODRIVER says otherwise): from PlayWaveImage to the first sample
// taken by the device, and from a key to silence (StopSound done).
// Goal: both within one device buffer (256 frames at 11025 Hz, about 23 ms).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/wave_out.h"
#include "console/console.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/system_clock.h"
#include "speech/sound_images/sound_images.h"

namespace zb {
namespace {

using Clock = std::chrono::steady_clock;

// Real time, a blocking event queue and the SDL sound device; drawing and
// the clipboard go to the headless backend.
class BenchPlatform : public Platform {
 public:
  BenchPlatform() : audio_(CreateSdlAudioDevice([this](const Event& e) { PostEvent(e); })) {}

  Window& window() override { return drawing_.window(); }
  AudioDevice& audio() override { return *audio_; }
  Clipboard& clipboard() override { return drawing_.clipboard(); }
  zb::Clock& clock() override { return clock_; }
  Modifiers modifiers() const override { return {}; }

  void PostEvent(const Event& event) override {
    if (event.type == EventType::WaveDone && !firstDone_.load()) {
      firstDoneAt_ = Clock::now();
      firstDone_.store(true);
    }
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

  void ArmFirstDone() { firstDone_.store(false); }
  bool FirstDone(Clock::time_point& at) const {
    if (!firstDone_.load()) return false;
    at = firstDoneAt_;
    return true;
  }

 private:
  HeadlessPlatform drawing_;
  SystemClock clock_;
  std::unique_ptr<AudioDevice> audio_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Event> queue_;
  std::atomic<bool> firstDone_{true};
  Clock::time_point firstDoneAt_;
};

std::vector<uint8_t> Image(size_t samples) {
  std::vector<uint8_t> image(44 + samples, 0x80);
  MakeWaveHeader(image.data(), static_cast<uint32_t>(samples), 11025, 8, 1);
  for (size_t i = 0; i < samples; ++i) image[44 + i] = static_cast<uint8_t>(128 + (i % 20) * 4);
  return image;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Stats {
  std::vector<double> values;
  void Print(const char* name) {
    std::sort(values.begin(), values.end());
    std::printf("%-44s median %6.2f ms  max %6.2f ms  (n=%zu)\n", name, values[values.size() / 2],
                values.back(), values.size());
  }
};

// One device buffer's worth of samples: the slot is done when the device has
// taken its first (and last) sample.
double StartLatency(BenchPlatform& platform, WaveOut& waveOut, const std::vector<uint8_t>& image) {
  platform.ArmFirstDone();
  const auto start = Clock::now();
  waveOut.PlayWaveImage(image.data(), image.size());
  Clock::time_point done;
  while (!platform.FirstDone(done)) std::this_thread::sleep_for(std::chrono::microseconds(100));
  return Ms(done - start);
}

double KeyToSilence(BenchPlatform& platform, Console& console, SoundImages& sounds,
                    const std::vector<uint8_t>& longImage) {
  Clock::time_point keyAt;
  std::thread presser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    keyAt = Clock::now();
    Event key;
    key.type = EventType::Char;
    key.character = ' ';
    platform.PostEvent(key);
  });
  sounds.PlayWaveAndWait(longImage.data(), longImage.size());
  const auto silentAt = Clock::now();
  presser.join();
  while (console.KeyWaiting()) console.ReadKeyCode();
  return Ms(silentAt - keyAt);
}

}  // namespace
}  // namespace zb

int main() {
  using namespace zb;
  setenv("SDL_AUDIODRIVER", std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy", 1);
  BenchPlatform platform;
  Paths paths;
  paths.systemDir = "/nonexistent";
  Console console(platform, paths);
  WaveOut waveOut(platform, console);
  SoundImages sounds(console, waveOut);
  const auto oneBuffer = Image(kSdlBufferFrames);
  const auto longImage = Image(11025 * 3);
  constexpr int kRounds = 20;

  Stats cold, warm, stop;
  for (int i = 0; i < kRounds; ++i) {
    cold.values.push_back(StartLatency(platform, waveOut, oneBuffer));
    // Next image while the device is open in the same format.
    warm.values.push_back(StartLatency(platform, waveOut, oneBuffer));
    while (waveOut.SoundPlaying()) console.WaitMessage();
  }
  for (int i = 0; i < kRounds; ++i) stop.values.push_back(KeyToSilence(platform, console, sounds, longImage));

  std::printf("device buffer: %u frames = %.1f ms at 11025 Hz\n", kSdlBufferFrames,
              kSdlBufferFrames * 1000.0 / 11025);
  cold.Print("PlayWaveImage -> first sample (device closed)");
  warm.Print("PlayWaveImage -> first sample (device open)");
  stop.Print("key -> silence (StopSound done)");
  return 0;
}

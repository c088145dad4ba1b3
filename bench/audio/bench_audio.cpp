// Latency of wave-out playback on the real SDL backend (dummy driver unless
// SDL_AUDIODRIVER says otherwise): from PlayWaveImage to the first sample
// taken by the device, and from a key to silence (StopSound done).
// Goal: both within one device buffer (256 frames at 11025 Hz, about 23 ms).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "audio/wave_out.h"
#include "bench/support/latency_samples.h"
#include "bench/support/real_time_platform.h"
#include "console/console.h"
#include "platform/sdl/sdl_audio.h"
#include "speech/sound_images/sound_images.h"

namespace zb {
namespace {

using bench::Clock;
using bench::LatencySamples;
using bench::Milliseconds;

// The real-time platform, noting when the first WaveDone after ArmFirstDone
// arrives: the device has taken that slot's samples.
class BenchPlatform : public bench::RealTimePlatform {
 public:
  BenchPlatform() {
    onPost = [this](const Event& event) {
      if (event.type != EventType::WaveDone || firstDone_.load()) return;
      firstDoneAt_ = Clock::now();
      firstDone_.store(true);
    };
  }
  void ArmFirstDone() { firstDone_.store(false); }
  bool FirstDone(Clock::time_point& at) const {
    if (!firstDone_.load()) return false;
    at = firstDoneAt_;
    return true;
  }

 private:
  std::atomic<bool> firstDone_{true};
  Clock::time_point firstDoneAt_;
};

std::vector<uint8_t> Image(size_t samples) {
  std::vector<uint8_t> image(44 + samples, 0x80);
  MakeWaveHeader(image.data(), static_cast<uint32_t>(samples), 11025, 8, 1);
  for (size_t i = 0; i < samples; ++i) image[44 + i] = static_cast<uint8_t>(128 + (i % 20) * 4);
  return image;
}

// One device buffer's worth of samples: the slot is done when the device has
// taken its first (and last) sample.
double StartLatency(BenchPlatform& platform, WaveOut& waveOut, const std::vector<uint8_t>& image) {
  platform.ArmFirstDone();
  const auto start = Clock::now();
  waveOut.PlayWaveImage(image.data(), image.size());
  Clock::time_point done;
  while (!platform.FirstDone(done)) std::this_thread::sleep_for(std::chrono::microseconds(100));
  return Milliseconds(done - start);
}

double KeyToSilence(BenchPlatform& platform, Console& console, SoundImages& sounds,
                    const std::vector<uint8_t>& longImage) {
  Clock::time_point keyAt;
  std::thread presser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    keyAt = Clock::now();
    platform.PressCharacter(' ');
  });
  sounds.PlayWaveAndWait(longImage.data(), longImage.size());
  const auto silentAt = Clock::now();
  presser.join();
  while (console.events().KeyWaiting()) console.keyboard().ReadKeyCode();
  return Milliseconds(silentAt - keyAt);
}

}  // namespace
}  // namespace zb

int main() {
  using namespace zb;
  setenv("SDL_AUDIODRIVER", std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy", 1);
  BenchPlatform platform;
  Paths paths;
  paths.systemDir = "/nonexistent";
  Configuration configuration(paths);
  Console console(platform, configuration);
  WaveOut waveOut(platform, console.events());
  SoundImages sounds(platform, console.events(), waveOut, console.screen().out(), console.screen().in());
  const auto oneBuffer = Image(SdlBufferFrames(11025));
  const auto longImage = Image(11025 * 3);
  constexpr int kRounds = 20;

  LatencySamples cold, warm, stop;
  for (int i = 0; i < kRounds; ++i) {
    cold.Add(StartLatency(platform, waveOut, oneBuffer));
    // Next image while the device is open in the same format.
    warm.Add(StartLatency(platform, waveOut, oneBuffer));
    while (waveOut.SoundPlaying()) console.events().WaitMessage();
  }
  for (int i = 0; i < kRounds; ++i) stop.Add(KeyToSilence(platform, console, sounds, longImage));

  std::printf("device buffer: %u frames = %.1f ms at 11025 Hz\n", SdlBufferFrames(11025),
              SdlBufferFrames(11025) * 1000.0 / 11025);
  cold.Print("PlayWaveImage -> first sample (device closed)");
  warm.Print("PlayWaveImage -> first sample (device open)");
  stop.Print("key -> silence (StopSound done)");
  return 0;
}

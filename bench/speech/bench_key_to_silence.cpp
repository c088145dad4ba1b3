// Key to silence, as a player hears it: the built-in voice speaks a long text
// through the real speech path and a real backend; at a random moment a key
// arrives through that backend's own key decoding (bytes on a terminal's
// input, an SDL key event for the window); the figure is the time from the
// key to the end of the last period of speech the device took. Without a
// sound card both devices consume their periods at the card's pace (the
// terminal's paced device, SDL's dummy driver), so a period taken at t is
// counted as sounding until t + one period.
//
// Prints, per backend and key, the median and the maximum over 40 random key
// times. Goal: at most 25 ms (one device buffer) for every key.
#include <pty.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "audio/wave_out.h"
#include "console/console.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/terminal/terminal_platform.h"
#include "speech/front_end.h"
#include "speech/sound_images/sound_images.h"
#include "tradutor/diphone_voice.h"
#include "tradutor/number_speaker.h"

namespace zb {
namespace {

constexpr int kTrials = 40;
constexpr double kPeriodMs = 256 * 1000.0 / 11025;

uint64_t NowNs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

struct Key {
  const char* name;
  const char* terminalBytes;
  SDL_Keycode sdlKey;
  SDL_Scancode sdlScancode;
  const char* text;  // the SDL text event a letter also gives
};

constexpr Key kKeys[] = {
    {"Esc", "\x1b", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, nullptr},
    {"Enter", "\r", SDLK_RETURN, SDL_SCANCODE_RETURN, nullptr},
    {"letter", "a", SDLK_a, SDL_SCANCODE_A, "a"},
    {"arrow", "\x1b[B", SDLK_DOWN, SDL_SCANCODE_DOWN, nullptr},
};

// The speech path on one platform, as the program builds it.
struct SpeechStack {
  SpeechStack(Platform& platform, const Paths& paths)
      : console(platform, paths),
        waveOut(platform, console),
        sounds(console, waveOut),
        voice(sounds, random, paths),
        numbers(sounds, voice.voiceLettersFolder, platform.clock()),
        frontEnd(platform, console, waveOut, sounds, voice.letterRules(), voice, numbers, random,
                 paths) {
    frontEnd.StartSpeech(0, "");
  }

  // Reads every key the trial left, the late ones (a lone Esc) included.
  void DrainKeys() {
    console.ReadKeyCode();
    while (console.KeyWaiting()) console.ReadKeyCode();
  }

  RandomGenerator random;
  Console console;
  WaveOut waveOut;
  SoundImages sounds;
  DiphoneVoice voice;
  NumberSpeaker numbers;
  SpeechFrontEnd frontEnd;
};

std::string LongText() {
  std::string text;
  for (int i = 0; i < 6; ++i)
    text += "A colheita deste ano foi boa e o povo pede mais terra para semear. ";
  return text;
}

// Times `kTrials` keys sent by `send` at random moments of the speech.
std::vector<double> Measure(SpeechStack& stack, Platform& platform,
                            const std::function<void()>& send, std::mt19937& random) {
  const std::string text = LongText();
  std::uniform_int_distribution<int> delayMs(300, 1500);
  std::vector<double> latencies;
  for (int trial = 0; trial < kTrials; ++trial) {
    uint64_t keyNs = 0;
    const int delay = delayMs(random);
    std::thread sender([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      keyNs = NowNs();
      send();
    });
    stack.frontEnd.SpeakText(text);
    sender.join();
    stack.DrainKeys();
    const uint64_t last = platform.audio().LastSampleTakenNs();
    latencies.push_back(std::max(0.0, (static_cast<double>(last) - static_cast<double>(keyNs)) / 1e6 +
                                          kPeriodMs));
  }
  return latencies;
}

void Report(const char* backend, const char* key, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-9s %-7s median %5.1f ms   max %5.1f ms   (%zu random key times)\n", backend, key,
              ms[ms.size() / 2], ms.back(), ms.size());
}

Paths BenchPaths(const std::filesystem::path& work) {
  Paths paths;
  paths.systemDir = (work / "sys").string() + "/";
  paths.startDir = work.string() + "/";
  paths.dataRoot = ZB_DATA_ROOT "/";
  std::filesystem::create_directories(work / "sys");
  return paths;
}

void TerminalBackend(const Paths& paths, std::mt19937& random) {
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    std::perror("bench_key_to_silence: openpty");
    return;
  }
  TerminalOptions options;
  options.inputFd = slave;
  options.outputFd = slave;
  options.soundDevice = "";  // paced: consumed at the card's pace, not played
  // The screen the program draws is read and thrown away.
  std::thread reader([master] {
    char bytes[4096];
    while (read(master, bytes, sizeof bytes) > 0) {
    }
  });
  {
    TerminalPlatform platform(options);
    SpeechStack stack(platform, paths);
    for (const Key& key : kKeys) {
      auto send = [&] {
        if (write(master, key.terminalBytes, std::strlen(key.terminalBytes)) < 0)
          std::perror("bench_key_to_silence: write");
      };
      Report("terminal", key.name, Measure(stack, platform, send, random));
    }
  }
  close(slave);
  reader.join();
  close(master);
}

void WindowBackend(const Paths& paths, std::mt19937& random) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::unique_ptr<SdlPlatform> platform = SdlPlatform::Create();
  if (!platform) return;
  SpeechStack stack(*platform, paths);
  for (const Key& key : kKeys) {
    auto send = [&] {
      SDL_Event event{};
      event.type = SDL_KEYDOWN;
      event.key.state = SDL_PRESSED;
      event.key.keysym.sym = key.sdlKey;
      event.key.keysym.scancode = key.sdlScancode;
      SDL_PushEvent(&event);
      if (key.text != nullptr) {
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        std::strncpy(text.text.text, key.text, sizeof text.text.text - 1);
        SDL_PushEvent(&text);
      }
      event.type = SDL_KEYUP;
      event.key.state = SDL_RELEASED;
      SDL_PushEvent(&event);
    };
    Report("window", key.name, Measure(stack, *platform, send, random));
  }
}

}  // namespace
}  // namespace zb

int main() {
  if (!std::filesystem::exists(ZB_DATA_ROOT "/som/difones/DIFONES3.IND")) {
    std::fprintf(stderr, "bench_key_to_silence: no voice data in %s\n", ZB_DATA_ROOT);
    return 1;
  }
  const std::filesystem::path work = std::filesystem::temp_directory_path() /
                                     ("bench_key_" + std::to_string(getpid()));
  const zb::Paths paths = zb::BenchPaths(work);
  std::mt19937 random(std::random_device{}());
  zb::TerminalBackend(paths, random);
  zb::WindowBackend(paths, random);
  std::error_code ignored;
  std::filesystem::remove_all(work, ignored);
  return 0;
}

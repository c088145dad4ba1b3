// Key to silence, as a player hears it: the built-in voice speaks a long text
// through the real speech path and a real backend; at a random moment a key
// arrives through that backend's own key decoding (bytes on a pseudo-
// terminal for the terminal; for the window, a key pressed on the X server
// with XTest, decoded by SDL and our key map); the figure is the time from
// the key to the moment the device's last samples of speech stop sounding,
// as the device reports it (played out, or cut off by a drop).
//
// Without a sound card the terminal's device consumes its periods at the
// card's pace without playing them, and the window's SDL device runs on its
// dummy driver, which does the same. Through a sound server
// (through_sound_server.sh) both go to the server, and the end is also read
// from the server's sink monitor: the moment the last sound sample left the
// sink, by the server's own timing ("heard"), beside what the device said.
// Without DISPLAY an Xvfb of our own is started when there is one; without X
// the window's keys are pushed into SDL's queue (SDL's decoding of X events
// is then skipped, said so).
//
// Prints, per backend and key, the median, 95th percentile and maximum over
// 40 random key times (the keys take turns, after one untimed round), and
// below it the key to the moment the speech call returned (the program's own
// share). Every trial and the whole run have a time limit: a key that does
// not silence speech is reported, not waited for.
#include <X11/keysym.h>
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "audio/wave_out.h"
#include "bench/speech/pty_terminal.h"
#include "bench/speech/sink_monitor.h"
#include "bench/speech/x_keyboard.h"
#include "bench/support/latency_samples.h"
#include "console/console.h"
#include "platform/configuration.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/terminal/terminal_platform.h"
#include "speech/front_end.h"
#include "speech/sound_images/sound_images.h"
#include "tradutor/diphone_voice.h"
#include "tradutor/number_speaker.h"

extern char** environ;

namespace zb {
namespace {

// Random key times per backend and key; ZB_BENCH_TRIALS lowers it for a
// quick look.
int Trials() {
  const char* wanted = std::getenv("ZB_BENCH_TRIALS");
  const int n = wanted != nullptr ? std::atoi(wanted) : 0;
  return n > 0 ? n : 40;
}
// A trial whose speech is not silent this long after its key has failed.
constexpr auto kTrialLimit = std::chrono::seconds(10);
constexpr auto kRunLimit = std::chrono::minutes(8);

using bench::NowNs;

// Ends the process with a message when a trial or the whole run overstays.
class Watchdog {
 public:
  Watchdog() : runDeadline_(std::chrono::steady_clock::now() + kRunLimit) {
    thread_ = std::thread([this] {
      while (!stop_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto now = std::chrono::steady_clock::now();
        const auto trialDeadline = std::chrono::steady_clock::time_point(
            std::chrono::steady_clock::duration(trialDeadline_.load()));
        if (now > runDeadline_ || (trialDeadline_.load() != 0 && now > trialDeadline)) {
          std::printf("bench_key_to_silence: %s (%s) overstayed its time; stopped\n",
                      now > runDeadline_ ? "the run" : "a trial", what_.load());
          std::fflush(stdout);
          _exit(2);
        }
      }
    });
  }
  ~Watchdog() {
    stop_ = true;
    thread_.join();
  }
  void StartTrial(const char* what) {
    what_ = what;
    trialDeadline_ = (std::chrono::steady_clock::now() + kTrialLimit).time_since_epoch().count();
  }
  void EndTrial() { trialDeadline_ = 0; }

 private:
  const std::chrono::steady_clock::time_point runDeadline_;
  std::atomic<int64_t> trialDeadline_{0};
  std::atomic<const char*> what_{"setting up"};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct Key {
  const char* name;
  const char* terminalBytes;
  unsigned long xKey;  // X key symbol
  SDL_Keycode sdlKey;
  SDL_Scancode sdlScancode;
  const char* text;  // the SDL text event a letter also gives
};

constexpr Key kKeys[] = {
    {"Esc", "\x1b", XK_Escape, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, nullptr},
    {"Enter", "\r", XK_Return, SDLK_RETURN, SDL_SCANCODE_RETURN, nullptr},
    {"letter", "a", XK_a, SDLK_a, SDL_SCANCODE_A, "a"},
    {"arrow", "\x1b[B", XK_Down, SDLK_DOWN, SDL_SCANCODE_DOWN, nullptr},
};

// The speech path on one platform, as the program builds it.
struct SpeechStack {
  SpeechStack(Platform& platform, const Paths& paths)
      : configuration(paths),
        console(platform, configuration),
        waveOut(platform, console.events()),
        sounds(platform, console.events(), waveOut, console.screen().out(), console.screen().in()),
        voice(sounds, random, paths),
        numbers(sounds, voice.recordedSounds(), voice.voiceLettersFolder(), platform.clock()),
        frontEnd(platform, console.events(), console.screen(), console.keyboard(), console.window(),
                 waveOut, sounds, voice.letterRules(), voice, numbers, random, configuration) {
    frontEnd.StartSpeech(0, "");
  }

  // Reads the keys the trial left, the late ones (a lone Esc is decoded 50 ms
  // after its byte) included; never waits for a key that does not come.
  int DrainKeys() {
    int read = 0;
    for (int i = 0; i < 30; ++i) {
      while (console.events().KeyWaiting()) {
        console.keyboard().ReadKeyCode();
        ++read;
      }
      if (read > 0 && i >= 10) break;
      console.events().Pause(10);
    }
    return read;
  }

  RandomGenerator random;
  Configuration configuration;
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

// One key's figures over the trials of a run.
struct KeyFigures {
  bench::LatencySamples device;  // to the end the program's device reports
  bench::LatencySamples heard;   // to the last sound out of the sound server
  // Key to the speech call's return: how late the program itself learnt of
  // the key (window system, event queue, our stop); the rest is the device.
  bench::LatencySamples reactions;
  int inPause = 0, noKey = 0;
};

using SendKey = std::function<void(const Key&)>;

// One key at a random moment of the speech. False when the speech was
// silent already when the key came (between phrases): nothing to measure.
bool Trial(const Key& key, SpeechStack& stack, Platform& platform, SinkMonitor* monitor,
           const SendKey& send, std::mt19937& random, Watchdog& watchdog, KeyFigures& figures) {
  const std::string text = LongText();
  std::uniform_int_distribution<int> delayMs(200, 700);
  std::atomic<uint64_t> keyNs{0};
  const int delay = delayMs(random);
  watchdog.StartTrial(key.name);
  std::thread sender([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    keyNs = NowNs();
    send(key);
  });
  stack.frontEnd.SpeakText(text);
  const uint64_t returnedNs = NowNs();
  sender.join();
  if (stack.DrainKeys() == 0) ++figures.noKey;
  // Whatever the device, and after it the server, still took after the key
  // counts.
  std::this_thread::sleep_for(std::chrono::milliseconds(monitor != nullptr ? 250 : 60));
  watchdog.EndTrial();
  const uint64_t end = platform.audio().SoundEndNs();
  const uint64_t heardEnd = monitor != nullptr ? monitor->LastSoundNs() : 0;
  if (std::max(end, heardEnd) < keyNs) {
    ++figures.inPause;
    return false;
  }
  figures.device.Add(end > keyNs ? static_cast<double>(end - keyNs) / 1e6 : 0.0);
  if (monitor != nullptr)
    figures.heard.Add(heardEnd > keyNs ? static_cast<double>(heardEnd - keyNs) / 1e6 : 0.0);
  if (returnedNs > keyNs) figures.reactions.Add(static_cast<double>(returnedNs - keyNs) / 1e6);
  return true;
}

// Times every key at `Trials()` random moments of the speech. The keys take
// turns, so that none of them meets the backend's first moments or a busier
// stretch of the machine alone; one untimed round first wakes the path up
// (its figures are printed apart: the start-up's share).
void Measure(const char* backend, SpeechStack& stack, Platform& platform, SinkMonitor* monitor,
             const SendKey& send, std::mt19937& random, Watchdog& watchdog) {
  constexpr size_t kKeyCount = std::size(kKeys);
  KeyFigures warmUp;
  std::printf("%s, first keys after start-up (not counted):", backend);
  for (const Key& key : kKeys) {
    if (!Trial(key, stack, platform, monitor, send, random, watchdog, warmUp)) {
      std::printf(" %s in a pause;", key.name);
      continue;
    }
    std::printf(" %s %.1f ms;", key.name,
                (monitor != nullptr ? warmUp.heard : warmUp.device).Last());
  }
  std::printf("\n");
  KeyFigures figures[kKeyCount];
  const int trials = Trials();
  for (int round = 0; round < 2 * trials; ++round) {
    bool done = true;
    for (size_t k = 0; k < kKeyCount; ++k) {
      if (static_cast<int>(figures[k].device.size()) >= trials) continue;
      done = false;
      Trial(kKeys[k], stack, platform, monitor, send, random, watchdog, figures[k]);
    }
    if (done) break;
  }
  for (size_t k = 0; k < kKeyCount; ++k) {
    const std::string label = std::string(backend) + " " + kKeys[k].name;
    if (monitor != nullptr) figures[k].heard.Print((label + " heard").c_str());
    figures[k].device.Print((label + (monitor != nullptr ? " device said" : "")).c_str());
    figures[k].reactions.Print(("  program stopped (" + label + ")").c_str());
    if (figures[k].inPause > 0)
      std::printf("  %d keys came in a pause of the speech (not counted)\n", figures[k].inPause);
    if (figures[k].noKey > 0)
      std::printf("  %d keys were never read by the program\n", figures[k].noKey);
  }
  std::fflush(stdout);
}

Paths BenchPaths(const std::filesystem::path& work) {
  Paths paths;
  paths.systemDir = (work / "sys").string() + "/";
  paths.startDir = work.string() + "/";
  paths.dataRoot = ZB_DATA_ROOT "/";
  std::filesystem::create_directories(work / "sys");
  return paths;
}

void TerminalBackend(const Paths& paths, SinkMonitor* monitor, std::mt19937& random,
                     Watchdog& watchdog) {
  bench::OnPtyTerminal("bench_key_to_silence", [&](TerminalPlatform& platform, int master) {
    SpeechStack stack(platform, paths);
    auto send = [&](const Key& key) {
      if (write(master, key.terminalBytes, std::strlen(key.terminalBytes)) < 0)
        std::perror("bench_key_to_silence: write");
    };
    Measure("terminal", stack, platform, monitor, send, random, watchdog);
  });
}

// An X server of our own when none is named and Xvfb is there; stopped at
// the end of the run.
class OwnXServer {
 public:
  OwnXServer() {
    if (std::getenv("DISPLAY") != nullptr) return;
    int number = 140;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
      ++number;
    const std::string display = ":" + std::to_string(number);
    const char* argv[] = {"Xvfb", display.c_str(), "-screen", "0", "1024x768x24",
                          "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawnp(&pid_, "Xvfb", &actions, nullptr,
                                    const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
      pid_ = 0;
      return;
    }
    for (int i = 0; i < 100; ++i) {
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
        setenv("DISPLAY", display.c_str(), 1);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~OwnXServer() {
    if (pid_ == 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = 0;
};

// The key as SDL would queue it from a keyboard (no window system decoding).
void PushSdlKey(const Key& key) {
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
}

void WindowBackend(const Paths& paths, SinkMonitor* monitor, std::mt19937& random,
                   Watchdog& watchdog) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  OwnXServer server;
  if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::unique_ptr<SdlPlatform> platform = SdlPlatform::Create();
  if (!platform) {
    std::printf("window: no window could be opened\n");
    return;
  }
  SpeechStack stack(*platform, paths);
  stack.console.events().KeyWaiting();  // opens the window
  platform->WaitEventFor(0);   // the window is made (and shown) at the first wait
  XKeyboard keyboard;
  const bool viaX = std::getenv("DISPLAY") != nullptr && keyboard.Ready() &&
                    (stack.console.events().Pause(200), keyboard.FocusTopWindow());
  if (!viaX) std::printf("window: no X server with XTest; keys go straight into SDL's queue\n");
  const char* backend = viaX ? "window(X)" : "window(SDL queue)";
  auto send = [&](const Key& key) {
    if (viaX) {
      keyboard.Press(key.xKey);
    } else {
      PushSdlKey(key);
    }
  };
  Measure(backend, stack, *platform, monitor, send, random, watchdog);
}

}  // namespace
}  // namespace zb

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (!std::filesystem::exists(ZB_DATA_ROOT "/som/difones/DIFONES3.IND")) {
    std::fprintf(stderr, "bench_key_to_silence: no voice data in %s\n", ZB_DATA_ROOT);
    return 1;
  }
  const std::filesystem::path work = std::filesystem::temp_directory_path() /
                                     ("bench_key_" + std::to_string(getpid()));
  const zb::Paths paths = zb::BenchPaths(work);
  std::mt19937 random(std::random_device{}());
  std::printf("key to the end of the last sound the device took; %d random key times each\n",
              zb::Trials());
  // Through a sound server, what the listener hears is read from the
  // server's own output (bench/speech/through_sound_server.sh sets this).
  zb::SinkMonitor monitor;
  bool monitored = false;
  if (const char* source = std::getenv("ZB_BENCH_SINK_MONITOR")) {
    std::string error;
    monitored = monitor.Start(source, error);
    if (!monitored) std::printf("no sink monitor (%s): device figures only\n", error.c_str());
  }
  {
    zb::Watchdog watchdog;
    zb::TerminalBackend(paths, monitored ? &monitor : nullptr, random, watchdog);
    zb::WindowBackend(paths, monitored ? &monitor : nullptr, random, watchdog);
  }
  if (monitored)
    std::printf("heard: the sink monitor's fragments came at most %.1f ms apart\n",
                monitor.LargestGapMs());
  std::error_code ignored;
  std::filesystem::remove_all(work, ignored);
  return 0;
}

// Underruns through a sound server, as a listener hears them: a minute of
// the built-in voice's speech played without a break through the real
// wave-out path and a real backend (the terminal's ALSA device, the window's
// SDL device), recorded from the server's sink monitor, and every silence in
// the recording counted as a gap. The speech is made gap-free first: its own
// silent samples are raised by one step (-42 dB), so the only silence left in
// the monitor is what the server played because the program's sound did not
// arrive in time.
//
// Run by through_sound_server.sh, which starts the server and, for the
// figures under load, keeps the CPUs the run is pinned to busy meanwhile.
// ZB_BENCH_SECONDS sets the length of speech (60 by default).
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/wave_out.h"
#include "bench/speech/pty_terminal.h"
#include "bench/speech/sink_monitor.h"
#include "console/console.h"
#include "platform/configuration.h"
#include "platform/paths.h"
#include "platform/program_exit.h"
#include "platform/random.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/terminal/terminal_platform.h"
#include "tradutor/diphone_voice.h"
#include "tradutor/sound_sink.h"

namespace zb {
namespace {

constexpr uint32_t kVoiceRate = 11025;
constexpr uint8_t kSilence8 = 0x80;
// A monitor sample this close to 0 is silence (resampling leaves a count or
// two where the sound stopped); the raised speech never comes near it.
constexpr int kSilenceLevel = 16;
// Silence this long (1 ms) within the speech is a gap.
constexpr size_t kShortestGap = SinkMonitor::kRate / 1000;

int SpeechSeconds() {
  const char* wanted = std::getenv("ZB_BENCH_SECONDS");
  const int n = wanted != nullptr ? std::atoi(wanted) : 0;
  return n > 0 ? n : 60;
}

// Gathers the voice's samples (8-bit mono, 11 025 Hz) instead of playing them.
class CaptureSink : public SoundSink {
 public:
  void PlayWaveAndWait(const uint8_t* image, size_t size) override {
    constexpr size_t kHeader = 44;
    if (size > kHeader) samples.insert(samples.end(), image + kHeader, image + size);
  }
  void PlaySoundName(std::string_view) override {}
  bool SpeechBusy() override { return false; }
  std::vector<uint8_t> samples;
};

// The game's kind of sentence, spoken until `seconds` of sound are made,
// with no silent sample left in it.
std::vector<uint8_t> GaplessSpeech(const Paths& paths, int seconds) {
  CaptureSink sink;
  RandomGenerator random;
  DiphoneVoice voice(sink, random, paths);
  if (voice.OpenDiphoneVoice(Configuration(paths).SystemFile()) != 0) return {};
  const std::string text =
      "A colheita deste ano foi boa e o povo pede mais terra para semear e mais grao para comer";
  const std::string phonemes = voice.letterRules().TextToPhonemes(text);
  const size_t wanted = size_t{kVoiceRate} * static_cast<size_t>(seconds);
  while (sink.samples.size() < wanted) {
    const size_t before = sink.samples.size();
    voice.SynthesizeText(phonemes, 0);
    if (sink.samples.size() == before) return {};
  }
  sink.samples.resize(wanted);
  for (uint8_t& sample : sink.samples)
    if (sample == kSilence8) sample = kSilence8 + 1;
  return sink.samples;
}

struct Gaps {
  double heardSeconds = 0;
  int count = 0;
  double totalMs = 0, longestMs = 0;
};

// Every run of silence between the first and the last sound of the recording.
Gaps FindGaps(const std::vector<int16_t>& recording) {
  auto loud = [](int16_t s) { return std::abs(static_cast<int>(s)) > kSilenceLevel; };
  const auto first = std::find_if(recording.begin(), recording.end(), loud);
  const auto last = std::find_if(recording.rbegin(), recording.rend(), loud).base();
  Gaps gaps;
  if (first >= last) return gaps;
  gaps.heardSeconds = static_cast<double>(last - first) / SinkMonitor::kRate;
  for (auto at = first; at < last;) {
    const auto quietEnd = std::find_if(at, last, loud);
    const size_t quiet = static_cast<size_t>(quietEnd - at);
    if (quiet >= kShortestGap) {
      const double ms = quiet * 1000.0 / SinkMonitor::kRate;
      ++gaps.count;
      gaps.totalMs += ms;
      gaps.longestMs = std::max(gaps.longestMs, ms);
    }
    at = std::find_if_not(quietEnd, last, loud);
  }
  return gaps;
}

// Plays the speech to its end on `platform` and reports what the monitor
// heard of it.
void Measure(const char* backend, Platform& platform, const Paths& paths,
             const std::vector<uint8_t>& speech, SinkMonitor& monitor) {
  Configuration configuration(paths);
  Console console(platform, configuration);
  WaveOut waveOut(platform, console.events());
  monitor.StartRecording();
  const auto start = std::chrono::steady_clock::now();
  try {
    waveOut.PlayPcm(speech.data(), speech.size(), kVoiceRate, 8, 1);
    while (waveOut.SoundPlaying()) console.events().WaitMessageFor(20);
  } catch (const ProgramExit& exit) {
    std::printf("%s: the backend ended the program (code %d) while it played\n", backend,
                exit.code);
    monitor.TakeRecording();
    return;
  }
  const double playedSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the server's share
  const Gaps gaps = FindGaps(monitor.TakeRecording());
  std::printf("%-9s %5.1f s of speech played in %5.1f s, %5.1f s heard: %d gaps", backend,
              static_cast<double>(speech.size()) / kVoiceRate, playedSeconds, gaps.heardSeconds,
              gaps.count);
  if (gaps.count > 0)
    std::printf(" (%.1f ms silent in all, the longest %.1f ms)", gaps.totalMs, gaps.longestMs);
  std::printf("\n");
}

void TerminalBackend(const Paths& paths, const std::vector<uint8_t>& speech,
                     SinkMonitor& monitor) {
  bench::OnPtyTerminal("bench_underruns", [&](TerminalPlatform& platform, int) {
    Measure("terminal", platform, paths, speech, monitor);
  });
}

// The window's sound device does not need a window: SDL's video runs on its
// dummy driver unless a display is named.
void WindowBackend(const Paths& paths, const std::vector<uint8_t>& speech, SinkMonitor& monitor) {
  if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::unique_ptr<SdlPlatform> platform = SdlPlatform::Create();
  if (!platform) {
    std::printf("window: SDL could not start\n");
    return;
  }
  Measure("window", *platform, paths, speech, monitor);
}

Paths BenchPaths(const std::filesystem::path& work) {
  Paths paths;
  paths.systemDir = (work / "sys").string() + "/";
  paths.startDir = work.string() + "/";
  paths.dataRoot = ZB_DATA_ROOT "/";
  std::filesystem::create_directories(work / "sys");
  return paths;
}

}  // namespace
}  // namespace zb

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const char* source = std::getenv("ZB_BENCH_SINK_MONITOR");
  if (source == nullptr) {
    std::printf("bench_underruns: runs through a sound server only "
                "(bench/speech/through_sound_server.sh)\n");
    return 0;
  }
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("bench_underruns_" + std::to_string(getpid()));
  const zb::Paths paths = zb::BenchPaths(work);
  const std::vector<uint8_t> speech = zb::GaplessSpeech(paths, zb::SpeechSeconds());
  if (speech.empty()) {
    std::fprintf(stderr, "bench_underruns: the built-in voice made no sound (%s)\n", ZB_DATA_ROOT);
    return 1;
  }
  zb::SinkMonitor monitor;
  std::string error;
  if (!monitor.Start(source, error)) {
    std::fprintf(stderr, "bench_underruns: no sink monitor (%s)\n", error.c_str());
    return 1;
  }
  std::printf("gaps: silences of 1 ms or more in the sink monitor within continuous speech\n");
  zb::TerminalBackend(paths, speech, monitor);
  zb::WindowBackend(paths, speech, monitor);
  std::error_code ignored;
  std::filesystem::remove_all(work, ignored);
  return 0;
}

// Key echo latency: from a key in the queue to its sound queued for the
// device, through ReadKeySpoken and through the line editor's echo. The
// headless device "plays" at once, so each figure is the front end's own
// processing (file read, WAV parsing, queueing) plus the instant play-out:
// an upper bound of the time to the first queued sample. Goal: under 2 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "tests/support/speech_rig.h"

namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

void Report(const char* what, std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  std::printf("%-28s median %8.1f us   p95 %8.1f us   max %8.1f us   (%zu samples)\n", what,
              samples[samples.size() / 2], samples[samples.size() * 95 / 100], samples.back(),
              samples.size());
}

std::vector<double> ReadKeySpokenLatency(zb::test::SpeechRig& rig, int keys) {
  std::vector<double> samples;
  for (int i = 0; i < keys; ++i) {
    auto start = Clock::now();
    rig.platform.InjectText(std::string(1, static_cast<char>('a' + i % 26)));
    rig.frontEnd.ReadKeySpoken();
    samples.push_back(Microseconds(Clock::now() - start));
    rig.platform.headlessAudio().ClearPieces();
  }
  return samples;
}

// Each typed key's whole pass: draw the field, read the key, insert, echo.
std::vector<double> EditorEchoLatency(zb::test::SpeechRig& rig, int rounds) {
  constexpr int kKeysPerRound = 200;
  std::vector<double> samples;
  for (int round = 0; round < rounds; ++round) {
    rig.console.screen().ClearScreen();
    std::string text;
    rig.platform.ScriptText(std::string(kKeysPerRound, 'e'));
    rig.platform.ScriptKey(zb::vk::Return);
    auto start = Clock::now();
    rig.editor.EditField(text, 10, 5, 255, 60);
    samples.push_back(Microseconds(Clock::now() - start) / (kKeysPerRound + 1));
    rig.platform.headlessAudio().ClearPieces();
  }
  return samples;
}

}  // namespace

int main() {
  zb::test::SpeechRig rig;
  rig.frontEnd.StartSpeech(3, "");
  ReadKeySpokenLatency(rig, 50);  // warm the file cache
  Report("ReadKeySpoken", ReadKeySpokenLatency(rig, 2000));
  Report("line editor echo (per key)", EditorEchoLatency(rig, 20));
  return 0;
}

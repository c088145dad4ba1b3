// Speech history latency: from an Alt+Up in the event queue to the first
// sample of the text said again queued for the device, at a key wait and
// in the middle of a text being spoken. The headless device "plays" at once,
// so each figure is the key handling, the stop of what was speaking and the
// front end's work up to the first queued slot.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "tests/speech/speech_rig.h"

namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

void Report(const char* what, std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  std::printf("%-34s median %8.1f us   p95 %8.1f us   max %8.1f us   (%zu samples)\n", what,
              samples[samples.size() / 2], samples[samples.size() * 95 / 100], samples.back(),
              samples.size());
}

zb::Modifiers AltHeld() {
  zb::Modifiers mods;
  mods.alt = true;
  return mods;
}

constexpr const char* kReport = "Senhor Barão: no ano 1, 0 pessoas morreram de fome e 5 chegaram.";

// The first slot queued after `pressed` was set; the device reports each.
struct FirstSample {
  std::optional<Clock::time_point> pressed;
  std::optional<Clock::time_point> first;
};

std::vector<double> AtKeyWait(zb::test::SpeechRig& rig, FirstSample& mark, int keys) {
  std::vector<double> samples;
  for (int i = 0; i < keys; ++i) {
    rig.platform.ScriptText("x");  // leaves the history, ends the wait
    mark = {Clock::now(), std::nullopt};
    rig.platform.InjectKey(zb::vk::Up, AltHeld());
    rig.console.ReadKeyCode();
    if (mark.first) samples.push_back(Microseconds(*mark.first - *mark.pressed));
    rig.platform.headlessAudio().ClearPieces();
  }
  return samples;
}

// The key comes after the spoken text's third slot.
std::vector<double> DuringSpeech(zb::test::SpeechRig& rig, FirstSample& mark, int keys) {
  std::vector<double> samples;
  for (int i = 0; i < keys; ++i) {
    mark = {};
    rig.platform.headlessAudio().SetOnQueued([&](size_t count) {
      if (count == 3 && !mark.pressed) {
        mark.pressed = Clock::now();
        rig.platform.InjectKey(zb::vk::Up, AltHeld());
      } else if (mark.pressed && !mark.first) {
        mark.first = Clock::now();
      }
    });
    rig.frontEnd.SpeakText(zb::test::Cp(kReport));
    rig.platform.headlessAudio().SetOnQueued({});
    if (mark.first) samples.push_back(Microseconds(*mark.first - *mark.pressed));
    rig.platform.InjectText("x");  // leaves the history
    rig.console.ReadKeyCode();
    rig.platform.headlessAudio().ClearPieces();
  }
  return samples;
}

}  // namespace

int main() {
  zb::test::SpeechRig rig;
  rig.frontEnd.StartSpeech(3, "");
  rig.frontEnd.SpeakText(zb::test::Cp(kReport));
  FirstSample mark;
  AtKeyWait(rig, mark, 20);  // warm the caches
  rig.platform.headlessAudio().SetOnQueued([&mark](size_t) {
    if (mark.pressed && !mark.first) mark.first = Clock::now();
  });
  Report("Alt+Up at a key wait", AtKeyWait(rig, mark, 500));
  Report("Alt+Up while a text is spoken", DuringSpeech(rig, mark, 500));
  return 0;
}

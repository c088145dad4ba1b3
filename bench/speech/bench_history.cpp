// Speech history latency, with the built-in voice and its generated data:
// from the moment an Alt+Up is taken from the event queue to the first piece
// of the text said again queued for the device (headless backend, instant
// play-out: our own processing), at a key wait and in the middle of a text
// being spoken (where the key also stops that text).
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "bench/support/latency_samples.h"
#include "bench/support/speech_stack.h"
#include "platform/headless/headless.h"
#include "speech/front_end.h"

namespace zb {
namespace {

using bench::Clock;
using bench::LatencySamples;

Modifiers AltHeld() {
  Modifiers mods;
  mods.alt = true;
  return mods;
}

// Starts the clock when an Alt+Up is taken from the queue and stops it at
// the first piece queued after that.
class TimedHeadless : public HeadlessPlatform {
 public:
  TimedHeadless() {
    headlessAudio().SetOnQueued([this](size_t count) {
      if (waiting_) {
        latencies.Add(Clock::now() - keyAt_);
        waiting_ = false;
      }
      if (onQueued) onQueued(count);
    });
  }
  bool PollEvent(Event& event) override {
    if (!HeadlessPlatform::PollEvent(event)) return false;
    if (event.type == EventType::SysKeyDown && event.key == vk::Up) {
      keyAt_ = Clock::now();
      waiting_ = true;
    }
    return true;
  }
  LatencySamples latencies;
  std::function<void(size_t)> onQueued;  // after the timing

 private:
  Clock::time_point keyAt_;
  bool waiting_ = false;
};

constexpr const char* kReport =
    "Senhor Bar\xe3o: no ano 3, 2 pessoas morreram de fome e 5 chegaram. A popula\xe7\xe3o "
    "\xe9 de 103.";


// The key waits in the script; a typed "x" after it leaves the history, so
// each Alt+Up says the newest text.
void AtKeyWait(int rounds) {
  TimedHeadless platform;
  bench::SpeechStack stack(platform, ZB_DATA_ROOT);
  stack.frontEnd.SpeakText(kReport);
  for (int i = 0; i < rounds; ++i) {
    platform.ScriptKey(vk::Up, AltHeld());
    platform.ScriptText("x");
    stack.console.keyboard().ReadKeyCode();
    platform.headlessAudio().ClearPieces();
  }
  platform.latencies.Print("Alt+Up at a key wait -> first piece");
}

// The key is put in the queue after the spoken text's third piece; the
// text stops at its next look at the keyboard and the newest text (itself)
// is said again.
void DuringSpeech(int rounds) {
  TimedHeadless platform;
  bench::SpeechStack stack(platform, ZB_DATA_ROOT);
  HeadlessAudioDevice& audio = platform.headlessAudio();
  for (int i = 0; i < rounds; ++i) {
    bool pressed = false;
    platform.onQueued = [&](size_t count) {
      if (count != 3 || pressed) return;
      pressed = true;
      platform.InjectKey(vk::Up, AltHeld());
    };
    stack.frontEnd.SpeakText(kReport);
    platform.onQueued = {};
    platform.InjectText("x");  // leaves the history
    stack.console.keyboard().ReadKeyCode();
    audio.ClearPieces();
  }
  platform.latencies.Print("Alt+Up while speaking -> first piece");
}

}  // namespace
}  // namespace zb

int main() {
  zb::AtKeyWait(300);
  zb::DuringSpeech(300);
  return 0;
}

/*
 * Lets the headless console wait in real time for speech engines that run in their own processes,
 * and measures what they play. WaitEvent has to poll to learn whether anything arrived, so it
 * keeps the event it took in `stash_`, and PollEvent hands that out before newer ones. The rig
 * joins the engines to the front end and parts them again before they are destroyed.
 */
#include "tests/support/engine_rig.h"

#include <thread>

#include "platform/configuration.h"

namespace zb::test {

bool RealTimePlatform::PollEvent(Event& event) {
  if (!stash_.empty()) {
    event = stash_.front();
    stash_.pop_front();
    return true;
  }
  return HeadlessPlatform::PollEvent(event);
}

void RealTimePlatform::WaitEvent() {
  const auto deadline = std::chrono::steady_clock::now() + waitLimit;
  while (stash_.empty()) {
    Event event;
    if (HeadlessPlatform::PollEvent(event)) {
      stash_.push_back(event);
      return;
    }
    // Scripted steps go in only when no real event is waiting; the deadline is checked once none
    // are left.
    if (ScriptStepsLeft() > 0) {
      HeadlessPlatform::WaitEvent();
      continue;
    }
    if (std::chrono::steady_clock::now() > deadline) throw HeadlessScriptExhausted{};
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::string EngineRig::HelperProgram() {
  return Configuration::FromEnvironment(BuildTreeLayout(), Paths{}).environment().speechHelper;
}

EngineRig::EngineRig(std::string_view ini) {
  data.WriteSystemIni(ini);
  frontEnd.SetEngine(&engines);
}

EngineRig::~EngineRig() { frontEnd.SetEngine(nullptr); }

bool EngineRig::WaitUntilSilent(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    const bool busy = sounds.SpeechBusy() || engines.EngineBusy(false);
    if (!busy) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

size_t EngineRig::EngineBytesPlayed() {
  size_t total = 0;
  for (const PlayedPiece& piece : platform.headlessAudio().pieces()) {
    if (piece.format == AudioFormat{22050, 16, 1}) total += piece.bytes.size();
  }
  return total;
}

}  // namespace zb::test

// The speaking operations and the spoken line editor on the headless
// backend, with the test data of the speech tests (made once, removed at
// exit). The first byte chooses: a text spoken (its splitting into numbers,
// words, repetitions and punctuation), a text spelled, or the rest taken as
// key presses (virtual key, modifier bits) typed into the line editor.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/program_exit.h"
#include "tests/support/speech_rig.h"

namespace {

zb::test::SpeechRig* gRig = nullptr;

// The rig's INI names a voice database for every speed, as the shipped one
// does: a speed change to 1 or 2 then restarts speech at that speed instead
// of ending in a start-up failure, and the rig is not rebuilt (a few hundred
// files) after each such input.
constexpr std::string_view kEverySpeed = "DIFONES1=TESTE\nDIFONES2=TESTE\n";

zb::test::SpeechRig& Rig() {
  if (gRig == nullptr) {
    gRig = new zb::test::SpeechRig(kEverySpeed);
    gRig->frontEnd.OpenSpeechLog("/dev/null");
    gRig->frontEnd.StartSpeech(3, "");
  }
  return *gRig;
}

// The rig's folder is removed when the fuzzer exits.
struct RemoveAtExit {
  ~RemoveAtExit() { delete gRig; }
} gRemoveAtExit;

constexpr uint8_t kPause = 0x13;
constexpr uint8_t kF4 = zb::vk::F1 + 3;

// A speed change (Ctrl+F4, a digit) restarts speech: the voice reads its
// rule and exception files again, which costs more than a hundred other
// keys. Past the first two of an input a Ctrl+F4 is dropped; otherwise the
// corpus drifts to inputs made of speed changes and the rate falls by half
// and more within the hour. The rig lives on from input to input, so voices
// reopened many times are still reached.
constexpr int kMaxSpeedChanges = 2;

void TypeKeys(zb::test::SpeechRig& rig, std::string_view keys) {
  int speedChanges = 0;
  for (size_t i = 0; i + 1 < keys.size(); i += 2) {
    zb::Modifiers mods;
    const uint8_t bits = static_cast<uint8_t>(keys[i + 1]);
    mods.shift = bits & 1;
    mods.ctrl = bits & 2;
    mods.alt = bits & 4;
    const uint8_t key = static_cast<uint8_t>(keys[i]);
    if (key == zb::vk::Cancel || key == kPause) continue;  // Ctrl+Break ends the program
    if (key == kF4 && mods.ctrl && ++speedChanges > kMaxSpeedChanges) continue;
    rig.platform.ScriptKey(key, mods);
  }
  rig.platform.ScriptKey(zb::vk::Return);
  std::string text;
  rig.editor.ReadLineSpoken(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  zb::test::SpeechRig& rig = Rig();
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    switch (data[0] % 3) {
      case 0: rig.frontEnd.SpeakText(rest); break;
      case 1: rig.frontEnd.SpellText(rest); break;
      default: TypeKeys(rig, rest); break;
    }
  } catch (const zb::HeadlessScriptExhausted&) {
  } catch (const zb::ProgramExit&) {
    // The console closed (a close request): the next input gets a new rig.
    delete gRig;
    gRig = nullptr;
    return 0;
  }
  // Keys the input left unread, and what was drawn and played, go. The
  // editor returns at the first Enter: the key presses scripted after it are
  // dropped too, or they would be typed by the next input and the script
  // would grow from input to input.
  while (rig.console.events().KeyWaiting()) rig.console.keyboard().ReadKeyCode();
  for (zb::Event event; rig.platform.ScriptStepsLeft() > 0;) {
    rig.platform.WaitEvent();
    while (rig.platform.PollEvent(event)) {
    }
  }
  rig.platform.headlessAudio().ClearPieces();
  rig.platform.ClearDrawn();
  return 0;
}

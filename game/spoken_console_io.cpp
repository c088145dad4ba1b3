/*
 * Turns each request of the game into a call on one of seven console and speech objects, keeping
 * no state of its own between calls. Spoken text is handed to the front end alone, so the screen
 * output promised by GameIo has to happen there; plain text goes straight to the screen. The game
 * calls StartSpeech before its first line and CloseConsole as its last step.
 */
#include "game/spoken_console_io.h"

#include <array>

#include "console/console_window.h"
#include "console/keyboard.h"
#include "console/text_screen.h"
#include "platform/event_pump.h"
#include "speech/front_end.h"
#include "speech/line_editor.h"
#include "speech/sound_images/sound_images.h"

namespace zb {
namespace {

// Speed 0 takes the configured speed; the game has no sound folder of its own.
constexpr int32_t kConfiguredSpeed = 0;
constexpr size_t kLineInputCapacity = 128;  // bytes, as the console's line input

}  // namespace

SpokenConsoleIo::SpokenConsoleIo(TextScreen& screen, Keyboard& keyboard, ConsoleWindow& window,
                                 EventPump& pump, SpeechFrontEnd& frontEnd, SoundImages& sounds,
                                 LineEditor& lineEditor)
    : screen_(screen),
      keyboard_(keyboard),
      window_(window),
      pump_(pump),
      frontEnd_(frontEnd),
      sounds_(sounds),
      lineEditor_(lineEditor) {}

void SpokenConsoleIo::StartSpeech() { frontEnd_.StartSpeech(kConfiguredSpeed, ""); }

void SpokenConsoleIo::WriteSpoken(std::string_view text) { frontEnd_.WriteSpoken(text); }

void SpokenConsoleIo::WriteLineSpoken(std::string_view text) { frontEnd_.WriteLineSpoken(text); }

void SpokenConsoleIo::WritePlain(std::string_view text) { screen_.WriteText(text); }

// An empty text still ends the line, which is how the game leaves blank lines.
void SpokenConsoleIo::WritePlainLine(std::string_view text) {
  screen_.WriteText(text);
  screen_.WriteText("\r\n");
}

void SpokenConsoleIo::SetTextColour(uint8_t colour) { screen_.SetTextColour(colour); }

void SpokenConsoleIo::SetBackColour(uint8_t colour) { screen_.SetBackColour(colour); }

void SpokenConsoleIo::ClearScreen() { screen_.ClearScreen(); }

std::string SpokenConsoleIo::ReadLineSpoken() {
  std::string answer;
  lineEditor_.ReadLineSpoken(answer);
  return answer;
}

uint8_t SpokenConsoleIo::ReadKeySpoken() { return frontEnd_.ReadKeySpoken(); }

// The instructions drain early keys by looping on this and ReadKeyCode, so the pump and the
// keyboard must agree on what is waiting.
bool SpokenConsoleIo::KeyWaiting() { return pump_.KeyWaiting(); }

uint8_t SpokenConsoleIo::ReadKeyCode() { return keyboard_.ReadKeyCode(); }

void SpokenConsoleIo::Beep() { frontEnd_.Beep(); }

void SpokenConsoleIo::Click() { frontEnd_.Click(); }

void SpokenConsoleIo::WaitForSilence() { sounds_.WaitWhileBusy(); }

void SpokenConsoleIo::Pause(uint16_t milliseconds) { pump_.Pause(milliseconds); }

// The typed line lands in a local buffer that goes away on return; its size, 128, is passed along
// as the limit.
void SpokenConsoleIo::ReadTextLine() {
  std::array<char, kLineInputCapacity> discarded{};
  screen_.ReadTextLine(discarded.data(), static_cast<int32_t>(discarded.size()));
}

void SpokenConsoleIo::CloseConsole() { window_.CloseConsole(); }

}  // namespace zb

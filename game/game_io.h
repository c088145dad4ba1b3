#pragma once
// What the game needs from the console and the speech front end. The program
// uses the spoken console (game/spoken_console_io.h); tests may record the
// exchange instead. Texts are code page 1252.
#include <cstdint>
#include <string>
#include <string_view>

namespace zb {

class GameIo {
 public:
  virtual ~GameIo() = default;

  // Reads the configuration and opens the voice at the configured speed;
  // ends the program when the voice cannot be opened.
  virtual void StartSpeech() = 0;

  // Written to the console, then spoken.
  virtual void WriteSpoken(std::string_view text) = 0;
  virtual void WriteLineSpoken(std::string_view text) = 0;
  // Written to the console only.
  virtual void WritePlain(std::string_view text) = 0;
  virtual void WritePlainLine(std::string_view text) = 0;

  virtual void SetTextColour(uint8_t colour) = 0;
  virtual void SetBackColour(uint8_t colour) = 0;
  virtual void ClearScreen() = 0;

  // An answer typed in the spoken line editor, without trailing blanks
  // (empty after Esc); the line is ended on the screen.
  virtual std::string ReadLineSpoken() = 0;
  // Waits for a key, silences speech and plays the key's sound.
  virtual uint8_t ReadKeySpoken() = 0;
  virtual bool KeyWaiting() = 0;
  virtual uint8_t ReadKeyCode() = 0;

  // Discards keys typed ahead, beeps and waits for the beep's end.
  virtual void Beep() = 0;
  virtual void Click() = 0;
  // Returns when nothing is spoken any more.
  virtual void WaitForSilence() = 0;
  virtual void Pause(uint16_t milliseconds) = 0;
  // Waits for Enter on the console's line input; the text is dropped.
  virtual void ReadTextLine() = 0;
  // Closes the console, which ends the program (by throwing ProgramExit).
  virtual void CloseConsole() = 0;
};

}  // namespace zb

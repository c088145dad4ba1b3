/*
 * Declares the adapter through which the game reaches the real console and voice. It only borrows
 * the objects it forwards to, so whoever builds it creates them first and destroys them
 * afterwards.
 */
#pragma once
// The game's GameIo in the program: lines go to the console and the speech
// front end, answers come from the spoken line editor.
#include "game/game_io.h"

namespace zb {

// Declarations are enough here because the class holds only references; the source file includes
// the full headers.
class ConsoleWindow;
class EventPump;
class Keyboard;
class TextScreen;
class SpeechFrontEnd;
class SoundImages;
class LineEditor;

class SpokenConsoleIo : public GameIo {
 public:
  SpokenConsoleIo(TextScreen& screen, Keyboard& keyboard, ConsoleWindow& window, EventPump& pump,
                  SpeechFrontEnd& frontEnd, SoundImages& sounds, LineEditor& lineEditor);

  void StartSpeech() override;
  void WriteSpoken(std::string_view text) override;
  void WriteLineSpoken(std::string_view text) override;
  void WritePlain(std::string_view text) override;
  void WritePlainLine(std::string_view text) override;
  void SetTextColour(uint8_t colour) override;
  void SetBackColour(uint8_t colour) override;
  void ClearScreen() override;
  std::string ReadLineSpoken() override;
  uint8_t ReadKeySpoken() override;
  bool KeyWaiting() override;
  uint8_t ReadKeyCode() override;
  void Beep() override;
  void Click() override;
  void WaitForSilence() override;
  void Pause(uint16_t milliseconds) override;
  void ReadTextLine() override;
  void CloseConsole() override;

 private:
  // None of these is owned or released here. Being references, they stay bound to the
  // constructor's arguments, which also rules out assigning one adapter to another.
  TextScreen& screen_;
  Keyboard& keyboard_;
  ConsoleWindow& window_;
  EventPump& pump_;
  SpeechFrontEnd& frontEnd_;
  SoundImages& sounds_;
  LineEditor& lineEditor_;
};

}  // namespace zb

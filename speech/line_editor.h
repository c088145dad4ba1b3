#pragma once
// The spoken line editor: reads one answer from the player at a screen
// position, with speech for every key (typed characters, cursor moves,
// deletions, the word under the cursor, the whole field, time and date),
// selection with Shift, copy and paste, dial tones and a change of speed.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <string_view>

namespace zb {

class ConsoleWindow;
class EventPump;
class Keyboard;
class TextScreen;
class SpeechFrontEnd;
class SoundImages;
class NumberSpeaker;
class Platform;

class LineEditor {
 public:
  LineEditor(TextScreen& screen, Keyboard& keyboard, ConsoleWindow& window, EventPump& pump,
             SpeechFrontEnd& frontEnd, SoundImages& sounds, NumberSpeaker& numberSpeaker,
             Platform& platform);

  // Empties `text`, edits it at the console cursor with 255 characters and
  // ends the line; Esc gives an empty text and blanks what was typed.
  void ReadLineSpoken(std::string& text);
  // EditField with the visible width taken from the console's text window.
  uint8_t EditLine(std::string& text, int32_t column, int32_t row, int32_t fieldLength);
  // Edits `text` in a field at (column, row), 1-based; returns the key code
  // that ended editing (13, 27, 9, 10, or an extended code such as 72 Up),
  // with the text's trailing blanks removed.
  uint8_t EditField(std::string& text, int32_t column, int32_t row, int32_t fieldLength,
                    int32_t visibleWidth);

  // F12: open the word at the cursor as a link. Unset: a beep.
  void SetLinkOpener(std::function<void(std::string_view link)> open) { openLink_ = std::move(open); }
  // Ctrl+Alt+F9 or Ctrl+Shift+F9: the screen review. Unset: nothing happens.
  void SetScreenReview(std::function<void()> review) { screenReview_ = std::move(review); }

 private:
  friend class EditorBrailleFocus;
  std::function<void(std::string_view link)> openLink_;
  std::function<void()> screenReview_;
  struct Field;
  using Action = void (LineEditor::*)(Field&);
  struct KeyAction {
    uint8_t code;
    Action action;
  };
  static const KeyAction kOrdinaryKeys[];
  static const KeyAction kExtendedKeys[];

  // Returns true when the key ends the editing.
  bool HandleOrdinaryKey(Field& field, uint8_t code);
  bool HandleExtendedKey(Field& field, uint8_t code);
  static Action FindAction(const KeyAction* table, uint8_t code);

  // Screen.
  void ScrollToCursor(Field& field);
  void Draw(Field& field);
  void PlaceCursor(const Field& field);
  void FinishEditing(Field& field);

  // Editing steps.
  void FirstKeyRule(Field& field, uint8_t code);
  void InsertAtCursor(Field& field, uint8_t code);
  void DeleteAtCursor(Field& field, bool withDelSound);
  void PreviousWord(Field& field);
  void NextWord(Field& field);
  void SpeakItemAtCursor(Field& field);

  // Ordinary keys.
  void Copy(Field& field);
  void Paste(Field& field);
  void BlankToEnd(Field& field);
  void Backspace(Field& field);
  void SpeakCursorPosition(Field& field);
  void DeleteBeforeCursor(Field& field);
  void RestoreEntryText(Field& field);
  void BlankField(Field& field);
  void DialField(Field& field);
  void DeleteWordBeforeCursor(Field& field);

  // Extended keys.
  void ToggleEcho(Field& field);
  void SpeakTime(Field& field);
  void OpenLinkAtCursor(Field& field);
  void Home(Field& field);
  void Left(Field& field);
  void Right(Field& field);
  void End(Field& field);
  void Delete(Field& field);
  void SpeakWholeField(Field& field);
  void ChangeSpeed(Field& field);
  void SpeakDate(Field& field);
  void Nothing(Field& field);

  TextScreen& screen_;
  Keyboard& keyboard_;
  ConsoleWindow& window_;  // its clipboard
  EventPump& pump_;
  SpeechFrontEnd& frontEnd_;
  SoundImages& sounds_;
  NumberSpeaker& numberSpeaker_;
  Platform& platform_;
};

}  // namespace zb

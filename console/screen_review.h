#pragma once
// Screen review: a blind player explores the 80 x 25 screen without changing
// it. A review position moves over the cells; characters, words, rows and
// fields are read aloud, a text can be searched for, a row and column typed
// in, and the whole screen copied to the clipboard. Runs its own key loop
// until Escape, then puts the console cursor back.
#include <cstdint>
#include <string>
#include <string_view>

namespace zb {

class ConsoleWindow;
class EventPump;
class Keyboard;
class TextScreen;

// The speaking operations review uses; the speech front end provides them.
class ReviewSpeech {
 public:
  virtual ~ReviewSpeech() = default;
  virtual void SpeakText(std::string_view text) = 0;
  virtual void SpellText(std::string_view text) = 0;
  virtual void SpeakCharSound(uint8_t code) = 0;
  virtual void Beep() = 0;
  virtual void Click() = 0;
  virtual void PlaySoundName(std::string_view name) = 0;
  // True while speech still sounds; stops it when a key waits.
  virtual bool SpeechBusy() = 0;
  // An external engine speaks: texts are handed over whole and asynchronously.
  virtual bool EngineInUse() const = 0;
};

class ScreenReviewMode {
 public:
  // Reads `screen`, takes its keys from `keyboard` (waiting on `pump`) and
  // copies to `window`'s clipboard.
  ScreenReviewMode(TextScreen& screen, Keyboard& keyboard, ConsoleWindow& window, EventPump& pump,
                   ReviewSpeech& speech);

  // The review loop, from the console cursor until Escape.
  void ScreenReview();

  // The last search text; kept from one review to the next.
  const std::string& searchText() const { return searchText_; }

  // Position as it stands (1..25, 1..81 between commands).
  int32_t row() const { return row_; }
  int32_t column() const { return column_; }

  struct FieldBounds {
    int32_t first = 0, last = 0;  // first > last: empty field
  };
  FieldBounds FieldExtent() const;

 private:
  std::string searchText_;
  struct Key {
    bool extended = false;
    uint8_t code = 0;
  };
  Key ReadKey();
  bool Perform(Key key);  // false: the key means nothing here
  bool PerformExtended(uint8_t code);
  bool PerformOrdinary(uint8_t code);
  void KeepOnScreen();
  void DrainKeys();
  void ErrorSignal();

  uint8_t At(int32_t column) const;
  bool Blank(int32_t column) const { return At(column) == ' '; }

  void ReadWord();
  void ReadRange(int32_t fromRow, int32_t fromColumn, int32_t toRow, int32_t toColumn,
                 bool restore);
  void ReadRowRangeByWords(int32_t last);
  void ReadRow();
  void ReadField();
  void TwoLetterCommand(uint8_t first);
  void GoToLineEnd();
  void Left();
  void Right();
  void PreviousWord();
  void NextWord();
  void NextField();
  void MoveToFirstLetter();
  void MoveToLastLetter();
  void SpeakPosition();
  void GoToPosition();
  void AskFindText();
  void FindText();
  void CopyScreen();

  TextScreen& screen_;
  Keyboard& keyboard_;
  ConsoleWindow& window_;
  EventPump& pump_;
  ReviewSpeech& speech_;
  int32_t row_ = 1;
  int32_t column_ = 1;
};

}  // namespace zb

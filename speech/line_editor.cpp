/*
 * Runs the edit loop behind a spoken input field. EditField keeps the state of one call in a Field
 * and, for each key, scrolls, draws and places the cursor before it blocks on the keyboard. A zero
 * code announces an extended key, and two tables map codes to member functions that change the
 * Field; the next pass of the loop shows the result. Positions are 1-based and the text stays
 * padded with blanks to the field length, so the cursor may stand one past the last character.
 * Trailing blanks are cut only when editing ends.
 */
#include "speech/line_editor.h"

#include <algorithm>
#include <string>

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "platform/event_pump.h"
#include "platform/char_classes.h"
#include "platform/platform.h"
#include "speech/front_end.h"
#include "speech/line_editor_braille.h"
#include "speech/line_editor_field.h"
#include "speech/sound_images/sound_images.h"
#include "tradutor/number_speaker.h"

namespace zb {

namespace {

constexpr int32_t kReadLineLength = 255;
constexpr uint8_t kEsc = 27;
constexpr uint8_t kPasteKey = 254, kCopyKey = 255;  // Shift+Ins, Ctrl+Ins
// Checked ahead of the extended table. Without Alt or Shift it is found nowhere and ends the
// editing like other unassigned keys.
constexpr uint8_t kCtrlF9 = 102;
constexpr uint8_t kSelectionBackground = 8;  // grey
// Ctrl+Alt (AltGr) with Q, W or E: the character it types comes next.
bool IsAltGrPrefix(uint8_t code) { return code >= 16 && code <= 18; }
bool EndsEditing(uint8_t code) { return code == 9 || code == 10 || code == 13 || code == 27; }

using chars::IsDigit;
using chars::IsSpokenLetter;
uint8_t UpperAscii(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c; }

}  // namespace

// A code missing here is taken as typed text. 127 has to be listed, or it would be inserted as a
// character.
const LineEditor::KeyAction LineEditor::kOrdinaryKeys[] = {
    {3, &LineEditor::Copy},
    {4, &LineEditor::BlankToEnd},
    {8, &LineEditor::Backspace},
    {11, &LineEditor::SpeakCursorPosition},
    {19, &LineEditor::DeleteBeforeCursor},
    {21, &LineEditor::RestoreEntryText},
    {22, &LineEditor::Paste},
    {25, &LineEditor::BlankField},
    {28, &LineEditor::DialField},
    {127, &LineEditor::DeleteWordBeforeCursor},
};

// A code missing here ends the editing, so keys that must do nothing need an explicit Nothing
// entry.
const LineEditor::KeyAction LineEditor::kExtendedKeys[] = {
    {59, &LineEditor::SpeakItemAtCursor},  // F1
    {62, &LineEditor::ToggleEcho},         // F4
    {66, &LineEditor::SpeakTime},          // F8
    {70, &LineEditor::OpenLinkAtCursor},   // F12
    {71, &LineEditor::Home},
    {75, &LineEditor::Left},
    {77, &LineEditor::Right},
    {79, &LineEditor::End},
    {83, &LineEditor::Delete},
    {94, &LineEditor::SpeakWholeField},    // Ctrl+F1
    {97, &LineEditor::ChangeSpeed},        // Ctrl+F4
    {101, &LineEditor::SpeakDate},         // Ctrl+F8
    {115, &LineEditor::PreviousWord},      // Ctrl+Left
    {116, &LineEditor::NextWord},          // Ctrl+Right
    {120, &LineEditor::Nothing}, {121, &LineEditor::Nothing}, {122, &LineEditor::Nothing},
    {123, &LineEditor::Nothing}, {124, &LineEditor::Nothing}, {125, &LineEditor::Nothing},
    {126, &LineEditor::Nothing}, {127, &LineEditor::Nothing}, {128, &LineEditor::Nothing},
    {129, &LineEditor::Nothing},           // Ctrl+Alt with a digit
    {kPasteKey, &LineEditor::Paste},
    {kCopyKey, &LineEditor::Copy},
};

// Only references are stored, so these objects must outlive the editor.
LineEditor::LineEditor(TextScreen& screen, Keyboard& keyboard, ConsoleWindow& window,
                       EventPump& pump, SpeechFrontEnd& frontEnd, SoundImages& sounds,
                       NumberSpeaker& numberSpeaker, Platform& platform)
    : screen_(screen),
      keyboard_(keyboard),
      window_(window),
      pump_(pump),
      frontEnd_(frontEnd),
      sounds_(sounds),
      numberSpeaker_(numberSpeaker),
      platform_(platform) {}

// --- Entry points ---

void LineEditor::ReadLineSpoken(std::string& text) {
  text.clear();
  uint8_t key = EditLine(text, screen_.CursorColumn(), screen_.CursorRow(), kReadLineLength);
  // FinishEditing left the console cursor at the field's start, so one blank per character
  // overwrites the answer. The blanks must be written before the text is cleared, as its size
  // gives their number.
  if (key == kEsc) {
    screen_.WriteText(std::string(text.size(), ' '));
    text.clear();
  }
  screen_.WriteText("\r\n");
}

uint8_t LineEditor::EditLine(std::string& text, int32_t column, int32_t row,
                             int32_t fieldLength) {
  const TextWindow& window = screen_.textWindow();
  // With right - left = 79 and column 10, 69 characters are visible. EditField turns a negative
  // result into 0.
  return EditField(text, column, row, fieldLength, (window.right - window.left) - column);
}

uint8_t LineEditor::EditField(std::string& text, int32_t column, int32_t row,
                              int32_t fieldLength, int32_t visibleWidth) {
  Field field;
  field.length = std::max(fieldLength, 0);
  // A field too close to the right edge shows nothing but still edits.
  field.visibleWidth = std::max(visibleWidth, 0);
  field.column = column;
  field.row = row;
  // The length must be set first, as SetText pads or cuts to it. The entry text is copied after
  // the padding, so RestoreEntryText can assign it back unchanged.
  field.SetText(text);
  field.entryText = field.text;
  // Holds a reference to the field and gives the previous braille focus back when this function
  // returns.
  EditorBrailleFocus braille(keyboard_, screen_, field);

  uint8_t endKey = 0;
  for (;;) {
    ScrollToCursor(field);
    Draw(field);
    PlaceCursor(field);
    uint8_t code = keyboard_.ReadKeyCode();
    // The new key cuts off whatever the previous one was still saying.
    sounds_.StopSpeech();
    Modifiers mods = platform_.modifiers();
    field.shift = mods.shift;
    field.alt = mods.alt;
    bool ended = false;
    if (code == 0) {
      uint8_t second = keyboard_.ReadKeyCode();
      if (IsAltGrPrefix(second)) {
        code = keyboard_.ReadKeyCode();
        ended = HandleOrdinaryKey(field, code);
      } else if (second == BrailleView::kRouteKeyCode) {
        // A routing key: the cursor goes to the cell's character.
        const std::optional<int32_t> index = keyboard_.TakeBrailleRoute();
        // With the field at column 5, cell index 6 gives position 6 - 4 + 1 = 3. Zero means no
        // index or a cell before the field, and the cursor stays.
        if (const int32_t position = index ? braille.FieldPosition(*index) : 0; position > 0) {
          field.cursor = position;
          field.ClearSelection();
        }
      } else {
        code = second;
        ended = HandleExtendedKey(field, code);
      }
    } else {
      ended = HandleOrdinaryKey(field, code);
    }
    // For an extended key the code now holds the second byte, so the caller gets 72 for Up and not
    // the leading 0.
    if (ended) {
      endKey = code;
      break;
    }
    // Any key that goes on editing uses up the first-key rule: after a cursor move, typing inserts
    // into the prefilled text instead of replacing it.
    field.firstKey = false;
  }
  FinishEditing(field);
  size_t last = field.text.find_last_not_of(' ');
  text = last == std::string::npos ? std::string() : field.text.substr(0, last + 1);
  return endKey;
}

// --- Key dispatch ---

LineEditor::Action LineEditor::FindAction(const KeyAction* table, uint8_t code) {
  // The end is chosen by comparing the pointer, so the argument must be the start of one of the
  // two tables.
  const KeyAction* end = table == kOrdinaryKeys ? std::end(kOrdinaryKeys) : std::end(kExtendedKeys);
  for (const KeyAction* entry = table; entry != end; ++entry) {
    if (entry->code == code) return entry->action;
  }
  return nullptr;
}

bool LineEditor::HandleOrdinaryKey(Field& field, uint8_t code) {
  if (EndsEditing(code)) return true;
  // Copy and Paste need the selection. For other keys it is dropped first, so a typed character is
  // inserted beside the selected text and does not replace it.
  if (code != 3 && code != 22) field.ClearSelection();
  if (Action action = FindAction(kOrdinaryKeys, code)) {
    (this->*action)(field);
    return false;
  }
  FirstKeyRule(field, code);
  if (code >= 32) InsertAtCursor(field, code);
  return false;
}

bool LineEditor::HandleExtendedKey(Field& field, uint8_t code) {
  // Ctrl+Alt+F9, and Ctrl+Shift+F9 where the system keeps Ctrl+Alt+F9 for
  // switching to a text console: the screen review, which selects nothing.
  if (code == kCtrlF9 && (field.alt || field.shift)) {
    field.ClearSelection();
    if (screenReview_) screenReview_();
    return false;
  }
  Action action = FindAction(kExtendedKeys, code);
  if (action == nullptr) return true;  // unassigned keys (arrows up/down, F2...) end it
  if (!field.shift && code != kPasteKey && code != kCopyKey) field.ClearSelection();
  // The anchor is set before the action moves the cursor and the end mark after it. Shift+Right at
  // 3 gives anchor 3 and end mark 4, which selects character 3 alone: the higher mark is excluded.
  if (field.shift && field.anchor == 0) field.anchor = field.cursor;
  (this->*action)(field);
  if (field.shift) field.endMark = field.cursor;
  return false;
}

// --- Screen ---

void LineEditor::ScrollToCursor(Field& field) {
  // Keeps firstVisible <= cursor <= firstVisible + visibleWidth. With width 10 and firstVisible 1,
  // cursor 12 scrolls to 2, which puts it just past the last visible character.
  if (field.cursor < field.firstVisible) field.firstVisible = field.cursor;
  if (field.firstVisible + field.visibleWidth < field.cursor) {
    field.firstVisible = field.cursor - field.visibleWidth;
  }
}

// The visible part, the selection on a grey background, then the rest of the
// line cleared.
void LineEditor::Draw(Field& field) {
  screen_.MoveCursor(field.column, field.row);
  int32_t first = field.firstVisible;
  int32_t end = std::min(first + field.visibleWidth, field.length + 1);  // excluded
  // Without a selection both marks sit at the end, so the first write covers the visible part and
  // the last writes nothing. With 1 to 11 visible and marks 3 and 5, the parts are 1-2, 3-4 and
  // 5-10.
  int32_t selectFrom = end, selectTo = end;
  if (field.endMark != 0 && field.anchor != 0) {
    selectFrom = std::clamp(field.Lower(), first, end);
    selectTo = std::clamp(field.Higher(), first, end);
  }
  auto write = [&](int32_t from, int32_t to) {
    if (to > from) {
      screen_.WriteText(std::string_view(field.text)
                            .substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from)));
    }
  };
  write(first, selectFrom);
  if (selectTo > selectFrom) {
    // Keeps the text colour in the low four bits and replaces the background: 0x1F becomes 0x8F.
    const uint8_t selected =
        static_cast<uint8_t>((screen_.textAttr() & 0x0F) | (kSelectionBackground << 4));
    screen_.WriteTextInAttr(std::string_view(field.text)
                                .substr(static_cast<size_t>(selectFrom - 1),
                                        static_cast<size_t>(selectTo - selectFrom)),
                            selected);
  }
  write(selectTo, end);
  screen_.ClearToLineEnd();
}

void LineEditor::PlaceCursor(const Field& field) {
  screen_.MoveCursor(field.column + field.cursor - field.firstVisible, field.row);
}

// Shows the answer from its first character without a selection. ReadLineSpoken relies on the
// cursor ending at the field's start.
void LineEditor::FinishEditing(Field& field) {
  field.firstVisible = 1;
  field.ClearSelection();
  Draw(field);
  screen_.MoveCursor(field.column, field.row);
}

// --- Editing steps ---

// The first key typed into a prefilled field replaces it: two clicks warn,
// and a character blanks the field before it is inserted.
void LineEditor::FirstKeyRule(Field& field, uint8_t code) {
  if (!field.firstKey) return;
  // The cursor is still 1 at the first key, so this looks at the whole text, and the character
  // that follows the blanking goes in at the start.
  size_t from = static_cast<size_t>(std::min(field.cursor - 1, field.length));
  if (field.text.find_first_not_of(' ', from) == std::string::npos) return;
  frontEnd_.Click();
  frontEnd_.Click();
  if (code >= 32) field.SetText("");
}

void LineEditor::InsertAtCursor(Field& field, uint8_t code) {
  if (field.cursor > field.length) {
    frontEnd_.Beep();
    return;
  }
  // Inserting and then dropping the last character keeps the length fixed: in a field of 5, X
  // typed at 2 turns "ABCDE" into "AXBCD".
  field.text.insert(field.text.begin() + (field.cursor - 1), static_cast<char>(code));
  field.text.pop_back();
  int32_t screenColumn = field.column + field.cursor - field.firstVisible;
  // Puts the character on the screen before its sound is requested; the loop's next Draw shifts
  // the rest of the line.
  if (field.cursor - field.firstVisible < field.visibleWidth) {
    screen_.MoveCursor(screenColumn, field.row);
    screen_.WriteChar(code);
  }
  if (frontEnd_.echoTyped()) frontEnd_.SpeakCharSound(code);
  ++field.cursor;
}

// Past the last character there is nothing to delete: a beep says so.
void LineEditor::DeleteAtCursor(Field& field, bool withDelSound) {
  if (field.cursor > field.length) {
    frontEnd_.Beep();
    return;
  }
  // Read before the erase, as the sound comes last. The added blank keeps the length, and the
  // redraw here shows each step when Delete or DeleteWordBeforeCursor calls this repeatedly.
  uint8_t removed = field.At(field.cursor);
  field.text.erase(static_cast<size_t>(field.cursor - 1), 1);
  field.text.push_back(' ');
  Draw(field);
  PlaceCursor(field);
  if (withDelSound) frontEnd_.PlaySoundName("_DEL");
  frontEnd_.SpeakCharSound(removed);
}

// Ctrl+Left: back over blanks, then to the start of the digits or letters
// reached. A blank and "@" in front of the field stop the scan.
void LineEditor::PreviousWord(Field& field) {
  // The two extra characters make positions 0 and -1 readable. In "AB 12" from cursor 6 the scan
  // stops at 4, then at 1, and a third press reaches the "@" and beeps. Punctuation is joined to
  // the letters before it.
  const std::string scan = " @" + field.text;
  auto at = [&scan](int32_t position) { return static_cast<uint8_t>(scan[position + 1]); };
  int32_t p = field.cursor - 1;
  while (at(p) == ' ') --p;
  bool digits = IsDigit(at(p));
  while (p >= 1 && (digits ? IsDigit(at(p - 1)) : IsSpokenLetter(at(p - 1)))) --p;
  if (p < 1) {
    field.cursor = 1;
    frontEnd_.Beep();
  } else {
    field.cursor = p;
    frontEnd_.Click();
  }
}

// Ctrl+Right: over the rest of this item, then over blanks. A blank and "@"
// after the field stop the scan.
void LineEditor::NextWord(Field& field) {
  // Position length + 1 reads as a blank and length + 2 as "@". In "AB 12" with length 5, cursor 1
  // goes to 4; the next press runs to 7, so the cursor goes to 6 with a beep.
  const std::string scan = field.text + " @";
  auto at = [&scan](int32_t position) { return static_cast<uint8_t>(scan[position - 1]); };
  int32_t p = field.cursor;
  if (at(p) != ' ') {
    bool digits = IsDigit(at(p));
    ++p;
    while (digits ? IsDigit(at(p)) : IsSpokenLetter(at(p))) ++p;
  }
  while (at(p) == ' ') ++p;
  if (p > field.length + 1) {
    field.cursor = field.AfterLastNonBlank();
    frontEnd_.Beep();
  } else {
    field.cursor = p;
    frontEnd_.Click();
  }
}

// F1: the number, word or character at the cursor; the cursor goes past it
// so repeated presses read on.
void LineEditor::SpeakItemAtCursor(Field& field) {
  int32_t p = field.cursor;
  while (field.At(p) == ' ') ++p;
  uint8_t c = UpperAscii(field.At(p));
  // At gives 0 outside the field, which stops the scans here. Only blanks ahead means a beep and
  // an unmoved cursor.
  if (c == 0) {
    frontEnd_.Beep();
    return;
  }
  // A minus sign is taken together with the digits after it, so "-12" is spoken as one item.
  int32_t end = p + 1;
  if (IsDigit(c) || c == '-') {
    while (IsDigit(field.At(end))) ++end;
    frontEnd_.SpeakText(field.text.substr(p - 1, end - p));
  } else if (IsSpokenLetter(c)) {
    bool allConsonants = true;
    // Starts again at p so that the first letter is tested too. A word made only of abbreviation
    // consonants is spelled; one other letter is enough to have it spoken.
    for (end = p; IsSpokenLetter(field.At(end)); ++end) {
      if (!chars::IsAbbreviationConsonant(field.At(end))) allConsonants = false;
    }
    std::string word = field.text.substr(p - 1, end - p);
    if (allConsonants) {
      frontEnd_.SpellText(word);
    } else {
      frontEnd_.SpeakText(word);
    }
  } else {
    frontEnd_.SpellText(field.text.substr(p - 1, 1));
  }
  field.cursor = end;
}

}  // namespace zb

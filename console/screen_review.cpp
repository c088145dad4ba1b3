#include "console/screen_review.h"

#include <algorithm>
#include <optional>
#include <string>

#include "console/braille_view.h"
#include "console/console_window.h"
#include "console/keyboard.h"
#include "console/text_screen.h"
#include "platform/event_pump.h"
#include "platform/char_classes.h"

namespace zb {

namespace {

constexpr int32_t kRows = 25;
constexpr int32_t kColumns = 80;
constexpr int32_t kPastEnd = kColumns + 1;  // the cell just after the last column
constexpr uint8_t kFirstPrintable = 32;

constexpr uint8_t kCtrlC = 3, kBs = 8, kTab = 9, kCtrlK = 11, kCtrlL = 12, kEnter = 13,
                  kEscape = 27, kSpace = 32;

// Extended key codes (after a 0).
enum : uint8_t {
  kF1 = 59, kF5 = 63, kF6 = 64, kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77,
  kEnd = 79, kDown = 80, kPageDown = 81, kCtrlF1 = 94, kCtrlF5 = 98, kCtrlLeft = 115,
  kCtrlRight = 116, kCtrlPageDown = 118, kCtrlPageUp = 132,
};

uint8_t Upper(uint8_t c) { return static_cast<uint8_t>(chars::ToUpper(static_cast<char>(c))); }

bool IsConsonantWord(std::string_view word) {
  return std::all_of(word.begin(), word.end(),
                     [](char c) { return chars::IsReviewConsonant(static_cast<uint8_t>(c)); });
}

// The review row on the braille display, the review column its cursor; the
// display's line keys move a row as Up and Down do.
class ReviewBrailleFocus final : public BrailleFocus {
 public:
  ReviewBrailleFocus(Keyboard& keyboard, const TextScreen& screen, const int32_t& row,
                     const int32_t& column)
      : keyboard_(keyboard),
        screen_(screen),
        row_(row),
        column_(column),
        previous_(keyboard.SetBrailleFocus(this)) {}
  ~ReviewBrailleFocus() override { keyboard_.SetBrailleFocus(previous_); }
  ReviewBrailleFocus(const ReviewBrailleFocus&) = delete;
  ReviewBrailleFocus& operator=(const ReviewBrailleFocus&) = delete;

  BrailleLine Line() const override {
    BrailleLine line;
    for (int32_t column = 1; column <= kColumns; ++column)
      line.text.push_back(static_cast<char>(screen_.ScreenCharAt(row_, column)));
    line.cursor = std::clamp(column_, 1, kColumns) - 1;
    return line;
  }
  bool StepsRows() const override { return true; }

 private:
  Keyboard& keyboard_;
  const TextScreen& screen_;
  const int32_t& row_;
  const int32_t& column_;
  BrailleFocus* previous_;
};

}  // namespace

ScreenReviewMode::ScreenReviewMode(TextScreen& screen, Keyboard& keyboard, ConsoleWindow& window,
                                   EventPump& pump, ReviewSpeech& speech)
    : screen_(screen), keyboard_(keyboard), window_(window), pump_(pump), speech_(speech) {}

uint8_t ScreenReviewMode::At(int32_t column) const { return screen_.ScreenCharAt(row_, column); }

void ScreenReviewMode::ErrorSignal() {
  speech_.Beep();
  speech_.Click();
  speech_.Beep();
}

void ScreenReviewMode::DrainKeys() {
  while (pump_.KeyWaiting()) keyboard_.ReadKeyCode();
}

ScreenReviewMode::Key ScreenReviewMode::ReadKey() {
  const uint8_t code = keyboard_.ReadKeyCode();
  if (code != 0) return Key{false, code};
  return Key{true, keyboard_.ReadKeyCode()};
}

void ScreenReviewMode::ScreenReview() {
  speech_.Beep();
  const int32_t savedColumn = screen_.CursorColumn();
  const int32_t savedRow = screen_.CursorRow();
  row_ = savedRow;
  column_ = savedColumn;
  ReviewBrailleFocus braille(keyboard_, screen_, row_, column_);
  for (;;) {
    screen_.MoveCursor(std::min(column_, kColumns), row_);
    const Key key = ReadKey();
    const bool leave = !key.extended && key.code == kEscape;
    if (!leave && !Perform(key)) ErrorSignal();
    KeepOnScreen();
    if (leave) break;
  }
  speech_.Beep();
  speech_.Beep();
  screen_.MoveCursor(savedColumn, savedRow);
}

// A move beyond the screen beeps, throws away what was typed ahead and
// stays on the screen.
void ScreenReviewMode::KeepOnScreen() {
  const auto fix = [&](int32_t& value, int32_t to) {
    speech_.Beep();
    DrainKeys();
    value = to;
  };
  if (column_ < 1) fix(column_, 1);
  if (column_ > kPastEnd) fix(column_, kColumns);
  if (row_ < 1) fix(row_, 1);
  if (row_ > kRows) fix(row_, kRows);
}

bool ScreenReviewMode::Perform(Key key) {
  return key.extended ? PerformExtended(key.code) : PerformOrdinary(key.code);
}

bool ScreenReviewMode::PerformExtended(uint8_t code) {
  switch (code) {
    case kF1:
      if (!(speech_.EngineInUse() && pump_.KeyWaiting())) ReadWord();
      if (column_ >= kColumns) {
        speech_.Click();
        GoToLineEnd();
      }
      return true;
    case kCtrlF1: ReadField(); return true;
    case kF5: AskFindText(); return true;
    case kCtrlF5: FindText(); return true;
    case kF6: GoToPosition(); return true;
    case kHome: column_ = 1; return true;
    case kEnd: GoToLineEnd(); return true;
    case kUp:
      --row_;
      column_ = 1;
      if (row_ >= 1) {
        ReadRow();
      } else {
        speech_.Beep();
        row_ = 1;
      }
      return true;
    case kDown:
      ++row_;
      column_ = 1;
      speech_.Click();
      if (row_ <= kRows) {
        ReadRow();
      } else {
        speech_.Beep();
        row_ = kRows;
      }
      return true;
    case kPageUp: row_ = 1; column_ = 1; ReadRow(); return true;
    case kPageDown: row_ = kRows; column_ = 1; ReadRow(); return true;
    case kLeft: Left(); return true;
    case kRight: Right(); return true;
    case kCtrlLeft: PreviousWord(); return true;
    case kCtrlRight: NextWord(); return true;
    case kCtrlPageUp: MoveToFirstLetter(); ReadRow(); return true;
    case BrailleView::kRouteKeyCode:
      if (const std::optional<int32_t> index = keyboard_.TakeBrailleRoute())
        column_ = std::clamp(*index + 1, 1, kColumns);
      return true;
    case kCtrlPageDown: MoveToLastLetter(); ReadRow(); return true;
    default: return false;
  }
}

bool ScreenReviewMode::PerformOrdinary(uint8_t code) {
  switch (code) {
    case kBs: Left(); return true;
    case kTab: NextField(); return true;
    case kEnter:
      ++row_;
      column_ = 1;
      speech_.Click();
      return true;
    case kSpace: ReadRow(); return true;
    case kCtrlC: CopyScreen(); return true;
    case kCtrlK:
    case kCtrlL: SpeakPosition(); return true;
    default:
      if (!chars::IsAsciiLetter(code)) return false;
      TwoLetterCommand(code);
      return true;
  }
}

// Speaks the word at the position and leaves the column just after it. A
// single character is heard with at most two more of its run ("---" for a
// whole row of dashes) and the position passes the whole run; a word of
// consonants only is spelled, as abbreviations are.
void ScreenReviewMode::ReadWord() {
  while (Blank(column_) && column_ < kColumns) ++column_;
  if (column_ >= kColumns) return;
  std::string word;
  do {
    screen_.MoveCursor(column_, row_);
    word += static_cast<char>(At(column_));
    ++column_;
  } while (column_ <= kColumns && chars::IsReviewWordChar(At(column_)));
  if (word.size() == 1) {
    const uint8_t repeated = static_cast<uint8_t>(word[0]);
    for (; column_ <= kColumns && At(column_) == repeated; ++column_)
      if (word.size() < 3) word += static_cast<char>(repeated);
    speech_.SpeakText(word);
  } else if (IsConsonantWord(word)) {
    speech_.SpellText(word);
  } else {
    speech_.SpeakText(word);
  }
}

// Reads from (fromRow, fromColumn) to (toRow, toColumn) word by word (or a
// row at a time to an external engine) and stops at the first waiting key,
// which is then the next command.
void ScreenReviewMode::ReadRange(int32_t fromRow, int32_t fromColumn, int32_t toRow,
                                 int32_t toColumn, bool restore) {
  if (fromRow == toRow && toColumn < fromColumn) {
    speech_.Beep();
    return;
  }
  const int32_t savedRow = row_, savedColumn = column_;
  column_ = fromColumn;
  for (int32_t r = fromRow; r <= toRow; ++r) {
    row_ = r;
    const int32_t last = r == toRow ? toColumn : kColumns;
    if (speech_.EngineInUse()) {
      std::string text;
      for (; column_ <= last; ++column_) text += static_cast<char>(At(column_));
      speech_.SpeakText(text);
    } else {
      ReadRowRangeByWords(last);
    }
    if (pump_.KeyWaiting()) break;
    column_ = 1;
    if (r < toRow) speech_.Click();
  }
  speech_.SpeechBusy();
  if (toColumn >= kColumns) GoToLineEnd();
  if (restore) {
    row_ = savedRow;
    column_ = savedColumn;
  }
}

void ScreenReviewMode::ReadRowRangeByWords(int32_t last) {
  while (column_ <= last) {
    const int32_t before = column_;
    ReadWord();
    // A character alone in the last column is not read as a word; step past
    // it so the reading goes on.
    if (column_ == before && !Blank(column_)) ++column_;
    while (column_ <= last && Blank(column_)) ++column_;
    if (pump_.KeyWaiting()) return;
  }
}

void ScreenReviewMode::ReadRow() { ReadRange(row_, 1, row_, kColumns, true); }

void ScreenReviewMode::ReadField() {
  const FieldBounds field = FieldExtent();
  ReadRange(row_, field.first, row_, field.last, true);
}

// F, I, L or T then C, L or T: all (T), from the start (I) or to the end (F)
// of the screen (T), the row (L) or the field (C). A first L counts as T.
void ScreenReviewMode::TwoLetterCommand(uint8_t first) {
  uint8_t scope = Upper(first);
  if (scope != 'F' && scope != 'I' && scope != 'L' && scope != 'T') {
    ErrorSignal();
    return;
  }
  if (scope == 'L') scope = 'T';
  const Key key = ReadKey();
  const uint8_t extent = key.extended ? 0 : Upper(key.code);
  if (extent != 'C' && extent != 'L' && extent != 'T') {
    ErrorSignal();
    return;
  }
  const int32_t row = row_, column = column_;
  if (extent == 'T') {
    if (scope == 'T') ReadRange(1, 1, kRows, kColumns, false);
    if (scope == 'I') ReadRange(1, 1, row, column - 1, false);
    if (scope == 'F') ReadRange(row, column, kRows, kColumns, false);
  } else if (extent == 'L') {
    if (scope == 'T') ReadRange(row, 1, row, kColumns, true);
    if (scope == 'I') ReadRange(row, 1, row, column - 1, true);
    if (scope == 'F') ReadRange(row, column, row, kColumns, true);
  } else {
    const FieldBounds field = FieldExtent();
    if (scope == 'T') ReadRange(row, field.first, row, field.last, true);
    if (scope == 'I') ReadRange(row, field.first, row, column, true);
    if (scope == 'F') ReadRange(row, column, row, field.last, true);
  }
}

// The run of cells around the position in the position's colours, up to a
// delimiter. On a delimiter the field is empty.
ScreenReviewMode::FieldBounds ScreenReviewMode::FieldExtent() const {
  const uint8_t attr = screen_.ScreenAttrAt(row_, column_);
  const auto inField = [&](int32_t column) {
    return screen_.ScreenAttrAt(row_, column) == attr && !chars::IsFieldDelimiter(At(column));
  };
  int32_t first = column_;
  while (first >= 1 && inField(first)) --first;
  int32_t last = column_;
  while (last <= kColumns && inField(last)) ++last;
  return FieldBounds{first + 1, last - 1};
}

void ScreenReviewMode::GoToLineEnd() {
  int32_t column = kColumns;
  while (column >= 1 && Blank(column)) --column;
  column_ = column + 1;
}

// Left speaks the character the position moves onto, Right the one it leaves.
void ScreenReviewMode::Left() {
  if (column_ > 1) speech_.SpeakCharSound(At(column_ - 1));
  else speech_.Beep();
  --column_;
}

void ScreenReviewMode::Right() {
  if (column_ <= kPastEnd) speech_.SpeakCharSound(At(column_));
  else speech_.Beep();
  ++column_;
}

void ScreenReviewMode::PreviousWord() {
  int32_t column = column_ - 1;
  while (column >= 1 && Blank(column)) --column;
  if (column < 1) {
    speech_.Beep();
    column_ = 1;
    return;
  }
  while (column >= 1 && !Blank(column)) --column;
  if (column >= 1) speech_.Click();
  else speech_.Beep();  // the word begins the row
  column_ = column + 1;
}

void ScreenReviewMode::NextWord() {
  int32_t column = column_;
  while (column <= kColumns && !Blank(column)) ++column;
  while (column <= kColumns && Blank(column)) ++column;
  column_ = column;
  if (column_ >= kPastEnd) {
    speech_.Beep();
    GoToLineEnd();
  } else {
    speech_.Click();
  }
}

// One cell past the cell that ended the field.
void ScreenReviewMode::NextField() {
  column_ = FieldExtent().last + 2;
  if (column_ <= kColumns) speech_.Click();
  else GoToLineEnd();
}

void ScreenReviewMode::MoveToFirstLetter() {
  for (int32_t r = 1; r <= kRows; ++r)
    for (int32_t c = 1; c <= kColumns; ++c)
      if (chars::IsAsciiLetter(screen_.ScreenCharAt(r, c))) {
        row_ = r;
        column_ = c;
        return;
      }
}

void ScreenReviewMode::MoveToLastLetter() {
  for (int32_t r = kRows; r >= 1; --r)
    for (int32_t c = kColumns; c >= 1; --c)
      if (chars::IsAsciiLetter(screen_.ScreenCharAt(r, c))) {
        row_ = r;
        column_ = c;
        return;
      }
}

void ScreenReviewMode::SpeakPosition() {
  speech_.SpeakText(std::to_string(row_) + " " + std::to_string(column_));
}

// Four digits: row then column, two each. Anything else ends the command
// (with two beeps) and leaves the position alone.
void ScreenReviewMode::GoToPosition() {
  speech_.SpeakText("Entre linha e coluna");
  int32_t digits[4] = {};
  for (int32_t& digit : digits) {
    const Key key = ReadKey();
    if (key.extended || key.code < '0' || key.code > '9') {
      speech_.Beep();
      speech_.Beep();
      return;
    }
    speech_.SpeakCharSound(key.code);
    digit = key.code - '0';
  }
  row_ = 10 * digits[0] + digits[1];
  column_ = 10 * digits[2] + digits[3];
}

// Types the search text with spoken echo. Escape keeps what was typed (for
// Ctrl+F5) without searching. A function or arrow key adds nothing: its
// zero byte would match the blanked cells before the cursor.
void ScreenReviewMode::AskFindText() {
  speech_.SpeakText("Qual texto");
  searchText_.clear();
  for (;;) {
    const Key key = ReadKey();
    if (key.extended) continue;
    if (key.code == kEnter) break;
    if (key.code == kEscape) return;
    if (key.code == kBs) {
      if (searchText_.empty()) continue;
      const uint8_t removed = static_cast<uint8_t>(searchText_.back());
      searchText_.pop_back();
      speech_.PlaySoundName("_DEL");
      speech_.SpeakCharSound(removed);
      continue;
    }
    // Control codes (Tab, Ctrl with a letter) are no screen text.
    if (key.code < kFirstPrintable) continue;
    searchText_ += static_cast<char>(key.code);
    speech_.SpeakCharSound(key.code);
  }
  FindText();
}

// The first occurrence after the console cursor, case-sensitive.
void ScreenReviewMode::FindText() {
  const int32_t fromRow = screen_.CursorRow();
  const int32_t fromColumn = screen_.CursorColumn();
  if (!searchText_.empty()) {
    for (int32_t r = std::max(fromRow, 1); r <= kRows; ++r) {
      std::string text(kColumns, '\0');
      for (int32_t c = 1; c <= kColumns; ++c)
        text[static_cast<size_t>(c - 1)] = static_cast<char>(screen_.ScreenCharAt(r, c));
      if (r == fromRow) std::fill_n(text.begin(), std::clamp(fromColumn, 0, kColumns), '\0');
      const size_t at = text.find(searchText_);
      if (at != std::string::npos) {
        row_ = r;
        column_ = static_cast<int32_t>(at) + 1;
        speech_.Click();
        return;
      }
    }
  }
  speech_.Beep();
  speech_.Beep();
}

// 25 rows of 80 characters, each followed by CR LF.
void ScreenReviewMode::CopyScreen() {
  std::string text;
  text.reserve(kRows * (kColumns + 2));
  for (int32_t r = 1; r <= kRows; ++r) {
    for (int32_t c = 1; c <= kColumns; ++c) text += static_cast<char>(screen_.ScreenCharAt(r, c));
    text += "\r\n";
  }
  window_.CopyToClipboard(text);
}

}  // namespace zb

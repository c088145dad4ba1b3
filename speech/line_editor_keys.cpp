// What each key of the line editor does once it has been read.
#include <algorithm>
#include <string>

#include "console/console_window.h"
#include "console/text_screen.h"
#include "platform/event_pump.h"
#include "platform/char_classes.h"
#include "speech/front_end.h"
#include "speech/line_editor.h"
#include "speech/line_editor_field.h"
#include "speech/sound_images/sound_images.h"
#include "tradutor/number_speaker.h"

namespace zb {

namespace {

constexpr uint8_t kEsc = 27, kEnter = 13;
constexpr int32_t kBeepsOnRestore = 3;
constexpr std::string_view kLinkTrim = "\"(*-.<=>[_{";

using chars::IsAsciiLetter;

std::string TrimLink(std::string_view word) {
  size_t first = word.find_first_not_of(kLinkTrim);
  if (first == std::string_view::npos) return {};
  size_t last = word.find_last_not_of(kLinkTrim);
  return std::string(word.substr(first, last - first + 1));
}

}  // namespace

// --- Ordinary keys ---

// Without a selection the whole text (up to its last non-blank) with a line
// end; with one, just the selected characters.
void LineEditor::Copy(Field& field) {
  if (field.HasSelection()) {
    window_.CopyToClipboard(std::string_view(field.text)
                                .substr(static_cast<size_t>(field.Lower() - 1),
                                        static_cast<size_t>(field.Higher() - field.Lower())));
  } else {
    window_.CopyToClipboard(field.text.substr(0, field.AfterLastNonBlank() - 1) + "\r\n");
  }
}

// The clipboard's first line replaces the selection (or goes in at the
// cursor) and is left selected.
void LineEditor::Paste(Field& field) {
  std::string clip = window_.PasteFromClipboard(field.length + 1);
  if (clip.size() > static_cast<size_t>(field.length)) clip.resize(static_cast<size_t>(field.length));
  size_t lineEnd = clip.find_first_of("\r\n");
  if (lineEnd != std::string::npos) clip.resize(lineEnd);
  if (field.firstKey) {
    frontEnd_.Click();
    frontEnd_.Click();
    field.SetText("");
  }
  if (!field.HasSelection()) field.anchor = field.endMark = field.cursor;
  int32_t lower = field.Lower(), higher = field.Higher();
  field.anchor = lower;
  field.cursor = lower;
  field.SetText(field.text.substr(0, static_cast<size_t>(lower - 1)) + clip +
                field.text.substr(static_cast<size_t>(higher - 1)));
  field.endMark = std::min(lower + static_cast<int32_t>(clip.size()), field.length + 1);
}

void LineEditor::BlankToEnd(Field& field) {
  std::fill(field.text.begin() + (field.cursor - 1), field.text.end(), ' ');
  frontEnd_.PlaySoundName("_APFCPO");
}

void LineEditor::Backspace(Field& field) {
  if (field.cursor == 1) {
    frontEnd_.Beep();
    return;
  }
  --field.cursor;
  DeleteAtCursor(field, true);
}

void LineEditor::SpeakCursorPosition(Field& field) {
  frontEnd_.SpeakText(std::to_string(field.cursor));
}

void LineEditor::DeleteBeforeCursor(Field& field) {
  field.SetText(field.text.substr(static_cast<size_t>(field.cursor - 1)));
  field.cursor = 1;
  frontEnd_.PlaySoundName("_APICPO");
}

void LineEditor::RestoreEntryText(Field& field) {
  field.text = field.entryText;
  field.cursor = 1;
  for (int32_t i = 0; i < kBeepsOnRestore; ++i) frontEnd_.Beep();
}

void LineEditor::BlankField(Field& field) {
  field.SetText("");
  frontEnd_.PlaySoundName("_CPOAPA");
  field.cursor = 1;
}

void LineEditor::DialField(Field& field) { frontEnd_.PlayDialTones(field.text); }

// Ctrl+Backspace: the word before the cursor and the blanks after it.
void LineEditor::DeleteWordBeforeCursor(Field& field) {
  if (field.cursor > 1 && field.At(field.cursor - 1) != ' ') PreviousWord(field);
  int32_t start = field.cursor;
  NextWord(field);
  int32_t stop = field.cursor;
  PreviousWord(field);
  int32_t count = std::min(stop - start, field.length + 1 - field.cursor);
  for (int32_t i = 0; i < count; ++i) DeleteAtCursor(field, i == 0);
}

// --- Extended keys ---

void LineEditor::ToggleEcho(Field&) {
  frontEnd_.SetEchoTyped(!frontEnd_.echoTyped());
  frontEnd_.PlaySoundName(frontEnd_.echoTyped() ? "_FALACI" : "_FALDLG");
}

void LineEditor::SpeakTime(Field&) { numberSpeaker_.SpeakTime(); }
void LineEditor::SpeakDate(Field&) { numberSpeaker_.SpeakDate(); }

// F12: the word around the cursor (the word before it when the cursor is on
// a blank), without the quoting and punctuation around it.
void LineEditor::OpenLinkAtCursor(Field& field) {
  int32_t p = std::min(field.cursor, field.length);
  while (p >= 1 && field.At(p) == ' ') --p;
  std::string link;
  if (p >= 1) {
    int32_t first = p, last = p;
    while (first > 1 && field.At(first - 1) != ' ') --first;
    while (last < field.length && field.At(last + 1) != ' ') ++last;
    link = TrimLink(std::string_view(field.text).substr(static_cast<size_t>(first - 1),
                                                        static_cast<size_t>(last - first + 1)));
  }
  if (link.empty() || !openLink_) {
    frontEnd_.Beep();
    return;
  }
  openLink_(link);
}

void LineEditor::Home(Field& field) { field.cursor = 1; }
void LineEditor::End(Field& field) { field.cursor = field.AfterLastNonBlank(); }

void LineEditor::Left(Field& field) {
  if (field.cursor == 1) {
    frontEnd_.Beep();
    return;
  }
  --field.cursor;
  frontEnd_.SpeakCharSound(field.At(field.cursor));
}

// Alt+Right gives a letter's phonetic sound ("_FON" + code) instead of its name.
void LineEditor::Right(Field& field) {
  if (field.cursor > field.length) {
    frontEnd_.Beep();
    return;
  }
  uint8_t c = field.At(field.cursor);
  if (IsAsciiLetter(c) && field.alt) {
    frontEnd_.PlaySoundName("_FON" + std::to_string(c));
  } else {
    frontEnd_.SpeakCharSound(c);
  }
  ++field.cursor;
}

// With a selection: one "_DEL", then each deleted character's sound.
void LineEditor::Delete(Field& field) {
  if (!field.HasSelection()) {
    DeleteAtCursor(field, true);
    return;
  }
  int32_t lower = field.Lower(), higher = field.Higher();
  field.cursor = lower;
  frontEnd_.PlaySoundName("_DEL");
  for (int32_t i = 0; i < higher - lower; ++i) DeleteAtCursor(field, false);
  field.anchor = field.endMark = lower;
}

void LineEditor::SpeakWholeField(Field& field) { frontEnd_.SpeakText(field.text); }

// Ctrl+F4 then a digit 1-5: speech restarts at that speed. The last key typed
// counts; Esc or Enter leaves everything as it was.
void LineEditor::ChangeSpeed(Field&) {
  frontEnd_.PlaySoundName("_VELOC");
  uint8_t key = 0;
  do {
    key = frontEnd_.ReadKeySpoken();
  } while (pump_.KeyWaiting());
  if (key == kEsc || key == kEnter) return;
  std::string soundFolder = sounds_.soundFolder();
  frontEnd_.ShutDownSpeech();
  frontEnd_.StartSpeech(static_cast<int32_t>(key) - '0', soundFolder);
}

void LineEditor::Nothing(Field&) {}

}  // namespace zb

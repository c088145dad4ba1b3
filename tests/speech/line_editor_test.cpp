// The spoken line editor driven by scripted keys on the headless platform.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/speech_rig.h"

namespace zb::test {
namespace {

using Lines = std::vector<std::string>;

constexpr Modifiers kShift{.shift = true};
constexpr Modifiers kCtrl{.ctrl = true};
constexpr Modifiers kAlt{.alt = true};

// Tests queue their keys first and then call Edit, which runs the whole script in one blocking
// call. The constructor starts speech at speed 3 and clears the screen afterwards, so rows and
// columns count from an empty screen.
struct EditorRig : SpeechRig {
  EditorRig() {
    frontEnd.StartSpeech(3, "");
    console.screen().ClearScreen();
  }
  // Edits `text` in a field of `length` at column 5, row 3, 40 visible.
  uint8_t Edit(std::string& text, int32_t length = 255) {
    uint8_t key = editor.EditField(text, 5, 3, length, 40);
    // A step left over means that EditField returned before the last scripted key, so an early end
    // fails here even when the text happens to match.
    EXPECT_EQ(platform.ScriptStepsLeft(), 0u);
    return key;
  }
  void Keys(std::initializer_list<std::pair<uint32_t, Modifiers>> keys) {
    for (const auto& [key, mods] : keys) platform.ScriptKey(key, mods);
  }
  // The log from the first editing key on (start-up lines dropped).
  Lines LogSince(size_t from) {
    Lines lines = LogLines();
    // The clamp to the size turns a start beyond the log into an empty list; without it the
    // iterator would run past the end.
    return Lines(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())),
                 lines.end());
  }
};

TEST(ReadLineSpoken, TypedDigitsAndEnter) {
  EditorRig rig;
  rig.console.screen().WriteText("Quanto? ");
  rig.platform.ScriptText("123");
  rig.platform.ScriptKey(vk::Return);
  // ReadLineSpoken starts from an empty line and overwrites what the caller passes in, so "old"
  // must not show up in the result or on the screen.
  std::string text = "old";
  rig.editor.ReadLineSpoken(text);
  EXPECT_EQ(text, "123");
  EXPECT_EQ(rig.ScreenRow(1), "Quanto? 123");
  EXPECT_EQ(rig.console.screen().CursorRow(), 2);
  EXPECT_EQ(rig.LogLines(), (Lines{"char 49 1", "char 50 2", "char 51 3"}));
  EXPECT_EQ(rig.Played(), (Lines{"[_49]", "[_50]", "[_51]"}));
}

TEST(ReadLineSpoken, EscBlanksWhatWasTyped) {
  EditorRig rig;
  rig.console.screen().WriteText("Quanto? ");
  rig.platform.ScriptText("45");
  rig.platform.ScriptKey(vk::Escape);
  // Esc alone ends the reading, without Enter, so this character must not reach the text. The test
  // calls ReadLineSpoken directly because Edit would reject the unread step.
  rig.platform.ScriptText("x");  // still queued afterwards
  std::string text;
  rig.editor.ReadLineSpoken(text);
  EXPECT_EQ(text, "");
  EXPECT_EQ(rig.ScreenRow(1), "Quanto?");
  EXPECT_EQ(rig.console.screen().CursorRow(), 2);
}

TEST(EditField, FullFieldBeepsAndInsertionDropsTheLastCharacter) {
  EditorRig rig;
  std::string text(254, 'a');
  // End comes first because a character typed as the very first key would replace the prefilled
  // text. Then "b" makes 255 characters, "c" finds the field full and beeps, and "x" inserted at
  // the start pushes the "b" out at the end.
  rig.Keys({{vk::End, {}}});
  rig.platform.ScriptText("bc");
  rig.Keys({{vk::Home, {}}});
  rig.platform.ScriptText("x");
  rig.Keys({{vk::Return, {}}});
  EXPECT_EQ(rig.Edit(text), 13);
  EXPECT_EQ(text, "x" + std::string(254, 'a'));
  EXPECT_EQ(rig.Played(), (Lines{"[_98]", "<beep>", "[_120]"}));
}

TEST(EditField, EdgeSoundsInOrder) {
  EditorRig rig;
  std::string text = "ab";
  // Left at 1 and Right past the last position beep; Right speaks the
  // character it leaves (Alt+Right its phonetic sound), Left the one it reaches.
  rig.Keys({{vk::Left, {}}, {vk::Right, {}}, {vk::Right, kAlt}, {vk::Right, {}},
            {vk::Left, {}}, {vk::Return, {}}});
  // With a length of 2 the cursor runs from 1 to 3: Right leaves "a", Alt+Right leaves "b" and
  // reaches 3, and the next Right can only beep.
  rig.Edit(text, 2);
  EXPECT_EQ(rig.Played(), (Lines{"<beep>", "[_97]", "[_FON98]", "<beep>", "[_98]"}));
}

TEST(EditField, ShiftSelectsGreyAndShiftDelDeletesWithOneDel) {
  EditorRig rig;
  std::string text = "abcdef";
  // The plain Right moves to position 2, and the three shifted ones then select positions 2 to 4,
  // "bcd".
  rig.Keys({{vk::Right, {}}, {vk::Right, kShift}, {vk::Right, kShift}, {vk::Right, kShift}});
  rig.Keys({{vk::Insert, kCtrl}});
  rig.platform.ScriptKey(vk::Return);
  // Look at the screen while the selection is still there: Ctrl+Ins keeps it.
  EXPECT_EQ(rig.Edit(text), 13);
  EXPECT_EQ(rig.platform.clipboardText(), "bcd");

  rig.console.screen().ClearScreen();
  // The recorded sounds of the first editing are dropped, so the list below holds the second one
  // alone: four characters passed, a single _DEL, then the three deleted characters.
  rig.platform.headlessAudio().ClearPieces();
  text = "abcdef";
  rig.Keys({{vk::Right, {}}, {vk::Right, kShift}, {vk::Right, kShift}, {vk::Right, kShift},
            {vk::Delete, kShift}, {vk::Return, {}}});
  rig.Edit(text);
  EXPECT_EQ(text, "aef");
  EXPECT_EQ(rig.Played(), (Lines{"[_97]", "[_98]", "[_99]", "[_100]", "[_DEL]", "[_98]", "[_99]",
                                 "[_100]"}));
}

TEST(EditField, SelectionIsDrawnOnGrey) {
  EditorRig rig;
  std::string text = "abcdef";
  rig.Keys({{vk::Right, {}}, {vk::Right, kShift}, {vk::Right, kShift}, {vk::Right, kShift}});
  // The review callback serves as a probe in the middle of the editing: it runs while the
  // selection is still drawn, which a check after EditField returns could not see. The field
  // starts at column 5, so characters 2 to 4 stand in columns 6 to 8. The upper four bits of the
  // attribute are the background.
  rig.editor.SetScreenReview([&] {
    for (int32_t column = 5; column <= 10; ++column) {
      bool selected = column >= 6 && column <= 8;
      EXPECT_EQ(rig.console.screen().ScreenAttrAt(3, column) >> 4, selected ? 8 : 0) << column;
    }
  });
  rig.Keys({{vk::F1 + 8, Modifiers{.ctrl = true, .alt = true}}, {vk::Return, {}}});
  rig.Edit(text);
  EXPECT_EQ(rig.console.screen().ScreenAttrAt(3, 6) >> 4, 0);  // cleared at the end
}

TEST(EditField, CopyWithoutSelectionEndsTheLine) {
  EditorRig rig;
  std::string text = "abc de";
  rig.Keys({{vk::Insert, kCtrl}, {vk::Return, {}}});
  rig.Edit(text);
  // Without a selection the whole field is copied as a complete line, with CR LF added; a copied
  // selection, such as "bcd" above, gets no line end.
  EXPECT_EQ(rig.platform.clipboardText(), "abc de\r\n");
}

TEST(EditField, PasteReplacesALeftwardSelection) {
  EditorRig rig;
  std::string text = "abcdef";
  rig.platform.clipboardText() = "XY";
  // End puts the cursor behind the "f", so three shifted Lefts select "def" from right to left.
  // The paste must take the lower end of the selection as its start, whichever way it was made.
  rig.Keys({{vk::End, {}}, {vk::Left, kShift}, {vk::Left, kShift}, {vk::Left, kShift},
            {vk::Insert, kShift}, {vk::Return, {}}});
  rig.Edit(text);
  EXPECT_EQ(text, "abcXY");
}

TEST(EditField, PasteKeepsOnlyTheFirstLine) {
  EditorRig rig;
  std::string text;
  rig.platform.clipboardText() = "um\r\ndois";
  rig.Keys({{vk::KeyA + 'V' - 'A', kCtrl}, {vk::Return, {}}});
  rig.Edit(text);
  EXPECT_EQ(text, "um");
}

TEST(EditField, PastingIntoAFilledFieldAtTheFirstKeyReplacesIt) {
  EditorRig rig;
  std::string text = "velho";
  rig.platform.clipboardText() = "novo";
  rig.Keys({{vk::Insert, kShift}, {vk::Return, {}}});
  rig.Edit(text);
  EXPECT_EQ(text, "novo");
  // The two clicks belong to the replacement of the old contents; a field that is edited after a
  // cursor key gives none.
  EXPECT_EQ(rig.Played(), (Lines{"<click>", "<click>"}));
}

TEST(EditField, FirstCharacterReplacesAPrefilledField) {
  EditorRig rig;
  std::string text = "100";
  // Only the first key has this effect. Tests that want to keep the prefilled text therefore begin
  // with a cursor or command key.
  rig.platform.ScriptText("7");
  rig.Keys({{vk::Return, {}}});
  rig.Edit(text);
  EXPECT_EQ(text, "7");
  EXPECT_EQ(rig.Played(), (Lines{"<click>", "<click>", "[_55]"}));
}

struct CommandCase {
  const char* name;
  const char* before;
  std::vector<std::pair<uint32_t, Modifiers>> keys;  // Enter is added
  const char* after;
};

// Ctrl+D deletes from the cursor to the end and Ctrl+S all before it: at position 3 of "abcd" they
// leave "ab" and "cd". Ctrl+Y empties the field wherever the cursor is, and Ctrl+U brings back the
// text as it was when the editing began.
TEST(EditField, EditingCommands) {
  const uint32_t kBack = vk::Back;
  auto ctrl = [](char letter) { return std::pair{vk::KeyA + (letter - 'A'), kCtrl}; };
  // In "um dois tres" the first Ctrl+Backspace case stands on the blank after "dois" and removes
  // that word with one blank, leaving "um tres". The second stands on the "t" and removes "tres",
  // the word at the cursor, not the one before it. Ctrl+Right also stops where digits turn into
  // letters: in "12ab cd" it lands on the "a", which Del then removes.
  const CommandCase cases[] = {
      {"backspace", "abc", {{vk::End, {}}, {kBack, {}}}, "ab"},
      {"backspace at 1", "abc", {{kBack, {}}}, "abc"},
      {"del", "abc", {{vk::Right, {}}, {vk::Delete, {}}}, "ac"},
      {"del past the end", "ab", {{vk::End, {}}, {vk::Right, {}}, {vk::Delete, {}}}, "ab"},
      {"ctrl+d", "abcd", {{vk::Right, {}}, {vk::Right, {}}, ctrl('D')}, "ab"},
      {"ctrl+s", "abcd", {{vk::Right, {}}, {vk::Right, {}}, ctrl('S')}, "cd"},
      {"ctrl+y", "abcd", {{vk::Right, {}}, ctrl('Y')}, ""},
      {"ctrl+u", "abcd", {{vk::Delete, {}}, {vk::Delete, {}}, ctrl('U')}, "abcd"},
      {"ctrl+backspace after a word", "um dois tres",
       {{vk::Right, kCtrl}, {vk::End, {}}, {vk::Left, kCtrl}, {vk::Left, {}}, {vk::Back, kCtrl}},
       "um tres"},
      {"ctrl+backspace at a word start", "um dois tres",
       {{vk::Right, kCtrl}, {vk::Right, kCtrl}, {vk::Back, kCtrl}}, "um dois"},
      {"ctrl+left", "um dois", {{vk::End, {}}, {vk::Left, kCtrl}, {vk::Delete, {}}}, "um ois"},
      {"ctrl+right", "12ab cd", {{vk::Right, kCtrl}, {vk::Delete, {}}}, "12b cd"},
      {"ctrl+right past the last word", "ab  ",
       {{vk::Right, kCtrl}, {vk::Right, kCtrl}, {vk::Delete, {}}}, "ab"},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRig rig;
    std::string text = c.before;
    for (const auto& [key, mods] : c.keys) rig.platform.ScriptKey(key, mods);
    rig.platform.ScriptKey(vk::Return);
    EXPECT_EQ(rig.Edit(text, 20), 13);
    EXPECT_EQ(text, c.after);
  }
}

TEST(EditField, SpeedChangeRestartsSpeech) {
  EditorRig rig;
  std::string text;
  // Ctrl+F4 asks for a speed and takes the next key as the answer, so the "5" is not typed into
  // the field. The speed goes from 3 to 5, and Esc at the second question leaves it there.
  rig.Keys({{vk::F1 + 3, kCtrl}});
  rig.platform.ScriptText("5");
  rig.Keys({{vk::F1 + 3, kCtrl}, {vk::Escape, {}}, {vk::Return, {}}});
  rig.Edit(text);
  EXPECT_EQ(rig.frontEnd.speed(), 5);
  EXPECT_TRUE(rig.voice.IsOpen());
  EXPECT_EQ(rig.LogLines(), (Lines{"sound _VELOC", "char 53 5", "sound _VELOC", "char 27"}));
}

struct ItemCase {
  const char* text;
  Lines log;
};

// Leading blanks are skipped, then the kind of item decides: consonants alone are spelled as an
// abbreviation, a word goes to the voice, a number is read with its sign, and a punctuation mark
// is spelled by itself.
TEST(EditField, F1SpeaksTheItemAtTheCursor) {
  const ItemCase cases[] = {
      {"bcd", {"spell bcd", "char 98 b", "char 99 c", "char 100 d"}},
      {"www", {"speak www", "voice www "}},  // w and y are no abbreviation's consonants
      {"casa", {"speak casa", "voice casa "}},
      {"-12", {"speak -12", "sound _MENOS", "number 12", "words doze"}},
      {"  ,x", {"spell ,", "char 44 ,"}},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.text);
    EditorRig rig;
    std::string text = c.text;
    rig.Keys({{vk::F1, {}}, {vk::Return, {}}});
    rig.Edit(text);
    EXPECT_EQ(rig.LogLines(), c.log);
  }
}

// F8 and Ctrl+F8 are recorded words: the log says what was told and which
// words were played, so a braille or log reader knows it too.
TEST(EditField, TimeAndDateAreLoggedWithTheirWords) {
  EditorRig rig;
  // The values reach the special forms: one minute takes the singular "_minuto", and day 1 is told
  // as "_primeir" instead of a number. Weekday 4 is Thursday, counted from Sunday as 0.
  rig.platform.SetLocalTime({.year = 2005, .month = 12, .day = 1, .weekday = 4, .hour = 21, .minute = 1});
  std::string text;
  rig.Keys({{vk::F1 + 7, {}}, {vk::F1 + 7, kCtrl}, {vk::Return, {}}});
  const size_t start = rig.LogLines().size();
  rig.Edit(text);
  EXPECT_EQ(rig.LogSince(start),
            (Lines{"time 21:01", "words vinte e um", "sound _horas", "words um", "sound _minuto",
                   "date 01/12/2005", "sound _Quinta", "sound _primeir", "sound _de", "sound _Dezembr",
                   "sound _de", "words dois mil", "sound _e", "words cinco"}));
}

TEST(EditField, F1AtTheEndBeeps) {
  EditorRig rig;
  std::string text = "ab";
  // The first F1 moves the cursor past the item it speaks, so the second finds nothing left and
  // beeps.
  rig.Keys({{vk::F1, {}}, {vk::F1, {}}, {vk::Return, {}}});
  rig.Edit(text);
  // (The second F1 arrives while "ab" is spoken and cuts it short.)
  EXPECT_EQ(rig.LogLines(), (Lines{"speak ab", "voice ab ", "beep "}));
  EXPECT_EQ(rig.Played(), (Lines{"<voice>", "<beep>"}));
}

TEST(EditField, F4TogglesTheEcho) {
  EditorRig rig;
  std::string text;
  rig.Keys({{vk::F1 + 3, {}}});
  rig.platform.ScriptText("a");
  rig.Keys({{vk::F1 + 3, {}}});
  rig.platform.ScriptText("b");
  rig.Keys({{vk::Return, {}}});
  rig.Edit(text);
  EXPECT_EQ(text, "ab");
  // The "a" is typed while the echo is off: it enters the text but makes no sound. Each switch is
  // announced by its own recording.
  EXPECT_EQ(rig.Played(), (Lines{"[_FALDLG]", "[_FALACI]", "[_98]"}));
  EXPECT_TRUE(rig.frontEnd.echoTyped());
}

TEST(EditField, UnassignedExtendedKeysEndTheEditing) {
  const std::pair<uint32_t, uint8_t> cases[] = {
      {vk::Up, 72}, {vk::Down, 80}, {vk::Prior, 73}, {vk::Next, 81}, {vk::F1 + 1, 60}};
  for (const auto& [key, code] : cases) {
    EditorRig rig;
    std::string text;
    rig.platform.ScriptText("42  ");
    rig.platform.ScriptKey(key);
    EXPECT_EQ(rig.Edit(text), code);
    // The blanks typed after "42" are trimmed on leaving, also when a key other than Enter ends
    // the editing.
    EXPECT_EQ(text, "42");
    EXPECT_EQ(rig.console.screen().CursorColumn(), 5);  // back at the field's start
  }
}

// Ctrl+Alt+F9 reviews the screen, and so does Ctrl+Shift+F9 (the chord that
// reaches the program where the system takes Ctrl+Alt+F9), without leaving a
// selection behind; Ctrl+F9 alone ends the editing.
TEST(EditField, CtrlF9EndsTheEditingUnlessAltOrShiftIsHeld) {
  EditorRig rig;
  std::string text = "abc";
  int reviews = 0;
  rig.editor.SetScreenReview([&] { ++reviews; });
  rig.Keys({{vk::F1 + 8, Modifiers{.ctrl = true, .alt = true}},
            {vk::F1 + 8, Modifiers{.shift = true, .ctrl = true}},
            {vk::Delete, kShift},  // no selection was made: deletes one character
            {vk::F1 + 8, kCtrl}});
  // Both reviews return to the editing, so the script runs on to the plain Ctrl+F9, whose code is
  // the result.
  EXPECT_EQ(rig.Edit(text), 102);
  EXPECT_EQ(reviews, 2);
  EXPECT_EQ(text, "bc");
}

TEST(EditField, F12OpensTheTrimmedWordAtTheCursor) {
  EditorRig rig;
  std::string text = "veja <www.exemplo.pt>. (site)";
  std::vector<std::string> opened;
  rig.editor.SetLinkOpener([&](std::string_view link) { opened.emplace_back(link); });
  rig.Keys({{vk::Right, kCtrl}, {vk::F1 + 11, {}}, {vk::End, {}}, {vk::F1 + 11, {}},
            {vk::Return, {}}});
  rig.Edit(text, 40);
  // The first word loses its angle brackets and the full stop. At the end of the line the word
  // before the cursor is taken; it loses its opening parenthesis but keeps the closing one.
  EXPECT_EQ(opened, (Lines{"www.exemplo.pt", "site)"}));
}

TEST(EditField, LongFieldScrollsToKeepTheCursorVisible) {
  EditorRig rig;
  std::string text(60, 'a');
  text += "xyz";
  rig.Keys({{vk::End, {}}, {vk::Return, {}}});
  int drawsWithEnd = 0;
  rig.Edit(text);
  // The 63 characters do not fit in 40 columns, so "xyz" is visible only while the cursor is at
  // the end. The final screen shows the start again, hence the search through the recorded
  // drawing.
  for (const DrawnRun& run : rig.platform.drawnRuns()) {
    if (run.text.find("xyz") != std::string::npos) ++drawsWithEnd;
  }
  EXPECT_GT(drawsWithEnd, 0);
  EXPECT_EQ(rig.ScreenRow(3), "    " + std::string(40, 'a'));  // back at the start
}

}  // namespace
}  // namespace zb::test

namespace zb::test {
namespace {

// AltGr (Ctrl+Alt) with Q, W or E queues 0 and 16..18 before the character it
// types; the editor inserts that character. Ctrl+Alt with a digit does nothing.
TEST(EditField, AltGrSequencesInsertTheirCharacter) {
  EditorRig rig;
  std::string text;
  const Modifiers altGr{.ctrl = true, .alt = true};
  rig.platform.ScriptKey(vk::KeyA + ('Q' - 'A'), altGr);
  rig.platform.ScriptText("/");
  // If the 0 queued by the chord before were taken for an unassigned extended key, the editing
  // would end there and this step would stay unread.
  rig.platform.ScriptKey(vk::Key0 + 2, altGr);
  rig.platform.ScriptText("x");
  rig.platform.ScriptKey(vk::Return);
  EXPECT_EQ(rig.Edit(text), 13);
  EXPECT_EQ(text, "/x");
}

}  // namespace
}  // namespace zb::test

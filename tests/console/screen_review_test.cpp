// Screen review driven by scripted keys over a prepared screen, heard
// through the real front end: what is spoken and signalled, in order, and
// where the review position ends.
#include "console/screen_review.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>

#include "speech/screen_review_speech.h"
#include "tests/support/fake_speech_engine.h"
#include "tests/support/speech_rig.h"

namespace zb::test {
namespace {

using Lines = std::vector<std::string>;

// Drives a real ScreenReviewMode with scripted keys and compares what it asks of speech, in order,
// and the row and column it ends on. A test writes rows to the console screen, then calls Review,
// which queues the keys and a closing Esc, runs ScreenReview until it returns and hands back the
// recorded operations without the framing beeps. Requests go through RecordingSpeech to the real
// front end, so they are both noted and performed. The kCases table holds the short cases; the
// tests after it need more, such as a key arriving during a reading or two reviews on one rig.
struct ReviewRig : SpeechRig {
  explicit ReviewRig(std::string_view extraIni = "", SpeechEngine* engine = nullptr)
      : SpeechRig(extraIni) {
    frontEnd.SetEngine(engine);
    frontEnd.StartSpeech(3, "");
    console.screen().ClearScreen();
  }

  // Rows of text by row number; `attr` colours the cells of the columns
  // listed in `coloured` (row, first, last).
  void Screen(std::initializer_list<std::pair<int32_t, std::string_view>> rows) {
    for (const auto& [row, text] : rows) {
      console.screen().MoveCursor(1, row);
      console.screen().WriteText(text);
    }
  }

  // Keys by name, separated by blanks: "F1", "^F1" (with Ctrl), "Up", "Esc",
  // "Enter", "BS", "Tab", "Space", "^C", "^K"; a single letter or digit, or
  // 'text, is typed as characters.
  void Keys(std::string_view names) {
    std::istringstream in{std::string(names)};
    for (std::string name; in >> name;) {
      if (name.front() == '\'') {
        // The apostrophe only marks the name as text: 'abc types a, b and c instead of being
        // looked up as a key.
        platform.ScriptText(name.substr(1));
        continue;
      }
      // A single character is typed with its case kept, so "T" and "t" are different commands.
      // "^K" is two characters long and goes on to the Ctrl step.
      if (name.size() == 1) {  // a letter or digit, typed
        platform.ScriptText(name);
        continue;
      }
      Modifiers mods;
      if (name.front() == '^') {
        mods.ctrl = true;
        name.erase(0, 1);
      }
      platform.ScriptKey(KeyCode(name), mods);
    }
  }

  static uint32_t KeyCode(const std::string& name) {
    static const std::pair<const char*, uint32_t> kNamed[] = {
        {"Up", vk::Up},       {"Down", vk::Down}, {"Left", vk::Left}, {"Right", vk::Right},
        {"Home", vk::Home},   {"End", vk::End},   {"PgUp", vk::Prior}, {"PgDn", vk::Next},
        {"Esc", vk::Escape},  {"Enter", vk::Return}, {"BS", vk::Back}, {"Tab", vk::Tab},
        {"Space", vk::Space}, {"Del", vk::Delete}};
    for (const auto& [text, code] : kNamed)
      if (name == text) return code;
    // F5 gives vk::F1 + 5 - 1, which relies on consecutive function key codes. A name with F but
    // no digit after it makes stoul throw.
    if (name.size() >= 2 && name[0] == 'F') return vk::F1 + std::stoul(name.substr(1)) - 1;
    // Serves the Ctrl combinations, because Keys types bare single characters itself. The letter
    // must be a capital: "^K" works, "^k" is reported as unknown.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return static_cast<uint8_t>(name[0]);
    ADD_FAILURE() << "unknown key " << name;
    return 0;
  }

  // Runs review from (row, column) with the keys and a final Escape; returns
  // what was heard between the opening beep and the closing two beeps.
  Lines Review(int32_t row, int32_t column, std::string_view keys) {
    // MoveCursor takes the column first, Review the row. Review mode starts at the console cursor,
    // so this sets the starting position.
    console.screen().MoveCursor(column, row);
    Keys(keys);
    // Ends the review itself. An Esc within the keys may be used up by a prompt, as in "F5 'xy Esc
    // ^F5", and this one is still needed.
    Keys("Esc");
    review.ScreenReview();
    // A step left over means that review returned before it had taken all its keys.
    EXPECT_EQ(platform.ScriptStepsLeft(), 0u);
    // Review moves a position of its own, read through review.row() and review.column(); the
    // console cursor must be found where it was.
    EXPECT_EQ(console.screen().CursorRow(), row);
    EXPECT_EQ(console.screen().CursorColumn(), column);
    Lines heard = Heard();
    // Lets a second Review on the same rig start with an empty record.
    speech.heard.clear();
    EXPECT_GE(heard.size(), 3u);
    // EXPECT_GE records a failure but goes on, so this return keeps the iterator ranges below
    // valid. Exactly three beeps pass and give an empty result, as the HomeAndEnd case expects.
    if (heard.size() < 3) return heard;
    EXPECT_EQ(heard.front(), "beep");
    EXPECT_EQ(Lines(heard.end() - 2, heard.end()), (Lines{"beep", "beep"}));
    return Lines(heard.begin() + 1, heard.end() - 2);
  }

  Lines Heard() { return speech.heard; }

  // Notes each operation review asks for, in order, and has the real front
  // end perform it.
  struct RecordingSpeech : ReviewSpeech {
    explicit RecordingSpeech(ReviewSpeech& real) : real(real) {}
    void SpeakText(std::string_view text) override {
      heard.push_back("speak " + std::string(text));
      real.SpeakText(text);
    }
    void SpellText(std::string_view text) override {
      heard.push_back("spell " + std::string(text));
      real.SpellText(text);
    }
    void SpeakCharSound(uint8_t code) override {
      // Notes both the code and the character: "char 97 a" for a, and for a blank "char 32"
      // followed by two blanks, the separator and the character itself.
      heard.push_back("char " + std::to_string(code) + " " + static_cast<char>(code));
      real.SpeakCharSound(code);
    }
    void Beep() override {
      heard.push_back("beep");
      real.Beep();
    }
    void Click() override {
      heard.push_back("click");
      real.Click();
    }
    void PlaySoundName(std::string_view name) override {
      heard.push_back("sound " + std::string(name));
      real.PlaySoundName(name);
    }
    // The two queries are passed on without a note, so how often review asks them doesn't change
    // the expected lists.
    bool SpeechBusy() override { return real.SpeechBusy(); }
    bool EngineInUse() const override { return real.EngineInUse(); }

    ReviewSpeech& real;
    Lines heard;
  };

  // The order matters: members are built top to bottom and destroyed bottom up, and review refers
  // to speech, which refers to frontEndSpeech.
  FrontEndReviewSpeech frontEndSpeech{frontEnd, sounds};
  RecordingSpeech speech{frontEndSpeech};
  ScreenReviewMode review{console.screen(), console.keyboard(), console.window(), console.events(), speech};
};

// One review on a fresh rig. Rows and columns count from 1, keys use the syntax of
// ReviewRig::Keys, and heard leaves out the opening beep and the two closing ones. An endColumn of
// 81 means the position is just past the last column.
struct ReviewCase {
  const char* name;
  std::vector<std::pair<int32_t, std::string_view>> screen;
  int32_t row, column;
  const char* keys;
  Lines heard;
  int32_t endRow, endColumn;
};

// These strings must stay above kCases and live as long as it does, because ReviewCase::screen
// keeps string_views into them.
const std::string kDashes(40, '-');
const std::string kFullRow(80, 'x');
const std::string kLastColumnOnly = std::string(79, ' ') + "x";

// The end position shows how far a key moved, which can differ from what was heard: forty dashes
// are spoken as three, yet F1 goes from column 1 to 41. F6 takes two digits for the row and two
// for the column, so 1 2 4 0 ends at row 12, column 40, while 9 9 9 9 beeps and ends at 25, 80. A
// search looks only after the position: from column 5 of "abc xyz abc" it finds column 9.
const ReviewCase kCases[] = {
    {"FortyDashesHeardAsThree", {{1, kDashes}}, 1, 1, "F1", {"speak ---"}, 1, 41},
    {"ConsonantWordSpelledOthersSpoken", {{2, "BRT casa"}}, 2, 1, "F1 F1",
     {"spell BRT", "speak casa"}, 2, 9},
    {"ParenthesisReadWithItsWord", {{1, "  (abc) ===="}}, 1, 1, "F1 F1",
     {"speak (abc", "speak )"}, 1, 8},
    {"FourEqualSignsHeardAsThree", {{1, "a ===="}}, 1, 3, "F1", {"speak ==="}, 1, 7},
    {"F1InColumn80SaysNothing", {{1, kLastColumnOnly}}, 1, 80, "F1", {"click"}, 1, 81},
    {"LeftAtColumnOneBeepsTwice", {{1, "ab"}}, 1, 1, "Left", {"beep", "beep"}, 1, 1},
    {"LeftAndRightSpeakTheCrossedCharacter", {{1, "ab"}}, 1, 2, "Left Right Right",
     {"char 97 a", "char 97 a", "char 98 b"}, 1, 3},
    {"RightPastTheEndBeepsAndStays", {{1, "ab"}}, 1, 80, "Right Right",
     {"char 32  ", "char 32  ", "beep"}, 1, 80},
    {"DownOnLastRow", {}, 25, 5, "Down", {"click", "beep"}, 25, 1},
    {"UpOnFirstRow", {}, 1, 5, "Up", {"beep"}, 1, 1},
    {"UpReadsTheRowAbove", {{1, "um dois"}}, 2, 5, "Up", {"speak um", "speak dois"}, 1, 1},
    {"ItAtTopLeftBeepsOnly", {{1, "texto"}}, 1, 1, "i t", {"beep"}, 1, 1},
    {"IlReadsUpToThePosition", {{3, "casa mesa bola"}}, 3, 9, "I L", {"speak casa", "speak mesa"}, 3, 9},
    {"FlReadsFromThePosition", {{3, "casa mesa bola"}}, 3, 6, "f l", {"speak mesa", "speak bola"}, 3, 6},
    {"TcOnDelimiterBeeps", {{1, "Nome: casa"}}, 1, 5, "t c", {"beep"}, 1, 5},
    {"TcReadsTheField", {{1, "Nome: casa?"}}, 1, 8, "t c", {"speak casa"}, 1, 8},
    {"WrongFirstLetter", {}, 1, 1, "x", {"beep", "click", "beep"}, 1, 1},
    {"WrongSecondLetter", {}, 1, 1, "t x", {"beep", "click", "beep"}, 1, 1},
    {"OtherExtendedKey", {}, 1, 1, "F2", {"beep", "click", "beep"}, 1, 1},
    {"F6MovesToRowAndColumn", {}, 1, 1, "F6 1 2 4 0",
     {"speak Entre linha e coluna", "char 49 1", "char 50 2", "char 52 4", "char 48 0"}, 12, 40},
    {"F6OutsideTheScreen", {}, 1, 1, "F6 9 9 9 9",
     {"speak Entre linha e coluna", "char 57 9", "char 57 9", "char 57 9", "char 57 9", "beep",
      "beep"}, 25, 80},
    {"F6StopsAtANonDigit", {}, 3, 4, "F6 1 x", {"speak Entre linha e coluna", "char 49 1", "beep",
      "beep"}, 3, 4},
    {"CtrlKSaysRowAndColumn", {}, 7, 12, "^K", {"speak 7 12"}, 7, 12},
    {"HomeAndEnd", {{4, "ab cd"}}, 4, 3, "End", {}, 4, 6},
    {"CtrlLeftToPreviousWord", {{1, "ab cd  ef"}}, 1, 8, "^Left ^Left ^Left",
     {"click", "beep", "beep"}, 1, 1},
    {"CtrlRightToNextWord", {{1, "ab cd"}}, 1, 1, "^Right ^Right", {"click", "beep"}, 1, 6},
    {"TabToNextField", {{1, "Ano: 12 | Terra: 3"}}, 1, 1, "Tab Tab", {"click", "click"}, 1, 10},
    {"CtrlPgUpFindsTheFirstLetter", {{2, "  12 ab"}, {20, "cd 99"}}, 10, 10, "^PgUp",
     {"speak 12", "speak ab"}, 2, 6},
    {"CtrlPgDnFindsTheLastLetter", {{2, "  12 ab"}, {20, "cd 99"}}, 10, 10, "^PgDn",
     {"spell cd", "speak 99"}, 20, 2},
    {"SearchAfterThePosition", {{3, "abc xyz abc"}}, 3, 5, "F5 'abc Enter",
     {"speak Qual texto", "char 97 a", "char 98 b", "char 99 c", "click"}, 3, 9},
    {"SearchedTextOnlyBeforeThePosition", {{3, "abc"}, {6, " abc"}}, 3, 2, "F5 'ab Enter",
     {"speak Qual texto", "char 97 a", "char 98 b", "click"}, 6, 2},
    {"SearchNotFound", {{3, "abc"}}, 3, 2, "F5 'ab Enter",
     {"speak Qual texto", "char 97 a", "char 98 b", "beep", "beep"}, 3, 2},
    {"SearchWithBackspace", {{5, "xy"}}, 1, 1, "F5 'xz BS 'y Enter",
     {"speak Qual texto", "char 120 x", "char 122 z", "sound _DEL", "char 122 z", "char 121 y",
      "click"}, 5, 1},
    {"EscapeKeepsTheTypedSearchText", {{5, "xy"}}, 1, 1, "F5 'xy Esc ^F5",
     {"speak Qual texto", "char 120 x", "char 121 y", "click"}, 5, 1},
    {"EmptySearchText", {}, 1, 1, "^F5", {"beep", "beep"}, 1, 1},
};

class ScreenReviewTable : public ::testing::TestWithParam<ReviewCase> {};

TEST_P(ScreenReviewTable, HeardAndPosition) {
  const ReviewCase& c = GetParam();
  ReviewRig rig;
  // Screen takes an initializer list, which a vector doesn't convert to, so the rows are passed
  // one at a time.
  for (const auto& [row, text] : c.screen) rig.Screen({{row, text}});
  EXPECT_EQ(rig.Review(c.row, c.column, c.keys), c.heard);
  EXPECT_EQ(rig.review.row(), c.endRow);
  EXPECT_EQ(rig.review.column(), c.endColumn);
}

INSTANTIATE_TEST_SUITE_P(Keys, ScreenReviewTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenReview, TtReadsEveryRowAndEndsAtTheLastRowsEnd) {
  ReviewRig rig;
  rig.Screen({{1, "um"}, {2, "BRT"}, {25, "fim"}});
  Lines heard = rig.Review(5, 5, "T T");
  Lines expected = {"speak um", "click", "spell BRT"};
  // One click separates each row from the next, blank rows included: the one after "um" and these
  // 23 make 24 for 25 rows.
  for (int32_t row = 2; row < 25; ++row) expected.push_back("click");
  expected.push_back("speak fim");
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(rig.review.row(), 25);
  EXPECT_EQ(rig.review.column(), 4);
}

// A key pressed while the screen is read stops the reading at once and is
// then the next command.
TEST(ScreenReview, KeyStopsAReadingAndIsTheNextCommand) {
  ReviewRig rig;
  for (int32_t row = 1; row <= 25; ++row) rig.Screen({{row, "casa mesa bola"}});
  // Starting the speech may already have queued audio, so the trigger below counts from here.
  const size_t before = rig.platform.headlessAudio().pieces().size();
  rig.platform.headlessAudio().SetOnQueued([&](size_t pieces) {
    // Presses Up when the third new piece is queued, while the first "t t" reading is still under
    // way.
    if (pieces == before + 3) rig.platform.InjectKey(vk::Up);
  });
  Lines heard = rig.Review(1, 1, "t t");
  // The callback captures locals by reference and must be gone before they are.
  rig.platform.headlessAudio().SetOnQueued(nullptr);
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard.front(), "speak casa");
  // Up from the first row: one beep, then Escape.
  EXPECT_EQ(heard.back(), "beep");
  // A complete reading would give 75 words and 24 clicks, so a short list proves that the key cut
  // it off.
  EXPECT_LT(heard.size(), 6u);
  EXPECT_EQ(rig.review.row(), 1);
}

TEST(ScreenReview, CopiesTheWholeScreenWithLineEnds) {
  ReviewRig rig;
  // Eighty characters fill row 25 without scrolling, because the wrap waits for another character;
  // row 1 therefore stays in place.
  rig.Screen({{1, "primeira"}, {25, kFullRow}});
  rig.Review(1, 1, "^C");
  const std::string clip = rig.platform.clipboardText();
  // 25 rows of 80 characters, each with CR and LF: 25 * 82 = 2050. Row 25 starts at 82 * 24 and
  // has a line end too.
  ASSERT_EQ(clip.size(), 2050u);
  EXPECT_EQ(clip.substr(0, 82), "primeira" + std::string(72, ' ') + "\r\n");
  EXPECT_EQ(clip.substr(82 * 24), kFullRow + "\r\n");
}

TEST(ScreenReview, SearchTextOutlivesTheReview) {
  ReviewRig rig;
  rig.Screen({{4, "alvo"}, {9, "alvo"}});
  rig.Review(1, 1, "F5 'alvo Enter");
  EXPECT_EQ(rig.review.searchText(), "alvo");
  EXPECT_EQ(rig.review.row(), 4);
  // Starts on the match in row 4 and must end in row 9, so a match at the position itself doesn't
  // count.
  rig.Review(4, 1, "^F5");
  EXPECT_EQ(rig.review.row(), 9);
}

// Keys that type nothing (arrows, function keys, Tab, Ctrl combinations) add
// nothing to the search text and say nothing.
TEST(ScreenReview, SearchPromptTakesOnlyTypedCharacters) {
  ReviewRig rig;
  rig.Screen({{4, "alvo"}});
  const Lines heard = rig.Review(1, 1, "F5 Up F2 'al ^Left Tab ^K 'vo Enter");
  EXPECT_EQ(rig.review.searchText(), "alvo");
  EXPECT_EQ(rig.review.row(), 4);
  EXPECT_EQ(heard, (Lines{"speak Qual texto", "char 97 a", "char 108 l", "char 118 v",
                          "char 111 o", "click"}));
}

TEST(ScreenReview, FieldsEndAtAColourChange) {
  ReviewRig rig;
  rig.Screen({{2, "abc"}});
  rig.console.screen().SetTextColour(0x0E);
  rig.console.screen().MoveCursor(5, 2);
  rig.console.screen().WriteText("def ghi");
  // Column 6 is inside "def", yet the whole field is read from its start. The blank before "ghi"
  // doesn't end the field, whereas the change of colour at column 5 does.
  EXPECT_EQ(rig.Review(2, 6, "^F1"), (Lines{"speak def", "speak ghi"}));
  EXPECT_EQ(rig.Review(2, 2, "^F1"), (Lines{"speak abc"}));
}

// In engine mode each row goes to the engine whole, in one text.
TEST(ScreenReview, EngineReadsWholeRows) {
  // Declared before the rig so that it outlives the front end that is given its address.
  FakeSpeechEngine engine;
  ReviewRig rig("[TRADUTOR]\r\nSAPI=sim\r\n", &engine);
  ASSERT_TRUE(rig.frontEnd.engineInUse());
  rig.Screen({{1, "um  dois"}});
  rig.Review(1, 1, "t l");
  rig.frontEnd.SetEngine(nullptr);
  // Eight characters and 72 blanks make the full 80, with the double blank inside kept.
  EXPECT_EQ(engine.spoken, (std::vector<std::string>{"um  dois" + std::string(72, ' ')}));
}

// Control bytes, code page 1252 letters and blanks: every key still ends.
TEST(ScreenReview, OddScreensNeverHang) {
  // The value 1 stands for a mix of the bytes 1 to 7, chosen by column; the others fill the screen
  // with that one byte.
  for (int fill : {1, 0xE7, 0x20, 0xFF, 0xB0}) {
    ReviewRig rig;
    for (int32_t row = 1; row <= 25; ++row) {
      rig.console.screen().MoveCursor(1, row);
      for (int32_t column = 1; column <= 80; ++column)
        rig.console.screen().WriteChar(static_cast<uint8_t>(fill == 1 ? 1 + (column % 7) : fill));
    }
    rig.Review(13, 40, "t t i t f t t c ^F1 Tab ^Left ^Right ^PgUp ^PgDn F1 F1 End");
    EXPECT_GE(rig.review.row(), 1);
    // 81 is allowed because End and F1 can leave the position just past column 80.
    EXPECT_LE(rig.review.column(), 81);
  }
}

}  // namespace
}  // namespace zb::test

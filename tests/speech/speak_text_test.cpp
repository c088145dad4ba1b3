// How SpeakText cuts a text into pieces and which voice speaks each, read
// from the speech log; pauses from the simulated clock.
#include <gtest/gtest.h>

#include "tests/support/fake_speech_engine.h"
#include "tests/support/speech_rig.h"

namespace zb::test {
namespace {

using Lines = std::vector<std::string>;

// One text with the exact log and pause total it must give. Equality is checked, so an extra, lost
// or misplaced piece fails the case.
struct PieceCase {
  const char* text;  // UTF-8
  Lines log;         // after the "speak" line
  // Sum of the pauses on the simulated clock: "a - b" takes 150 for its spaced dash, the hyphen of
  // "bem-vindo" takes 0.
  uint64_t pauseMs;
};

class SpeakTextPieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(SpeakTextPieces, GoToTheRightVoiceInOrder) {
  const PieceCase& c = GetParam();
  SpeechRig rig;
  rig.frontEnd.StartSpeech(3, "");
  // Read after StartSpeech, so that only time spent on the text counts.
  uint64_t start = rig.ElapsedMs();
  rig.frontEnd.SpeakText(Cp(c.text));
  // The front end gets code page 1252, but the log is compared in UTF-8. This line holds the text
  // as given, before typographic signs are replaced.
  Lines expected = {"speak " + std::string(c.text)};
  expected.insert(expected.end(), c.log.begin(), c.log.end());
  EXPECT_EQ(rig.LogLines(), expected);
  EXPECT_EQ(rig.ElapsedMs() - start, c.pauseMs);
}

// The cases pin down where one piece ends and the next begins. Six digits in a row are a number,
// seven are spelled; each leading zero is a sound of its own. Four of five asterisks are said and
// the fifth becomes a click. A voice piece that ends the text gets a space at its end ("vindo "),
// one before a sign does not ("sim"). Three dots at the end pause once, 250 ms.
INSTANTIATE_TEST_SUITE_P(
    Examples, SpeakTextPieces,
    ::testing::Values(
        PieceCase{"Há 2800 almudes.",
                  {"voice Há ", "number 2800", "words dois mil e oitocentos", "voice  almudes", "char 46 ."}, 250},
        PieceCase{"007", {"sound _zero", "sound _zero", "number 7", "words sete"}, 0},
        PieceCase{"2222-3333",
                  {"spell 2222-3333", "char 50 2", "char 50 2", "char 50 2", "char 50 2",
                   "char 45 -", "char 51 3", "char 51 3", "char 51 3", "char 51 3"},
                  0},
        PieceCase{"1234567",
                  {"spell 1234567", "char 49 1", "char 50 2", "char 51 3", "char 52 4",
                   "char 53 5", "char 54 6", "char 55 7"},
                  0},
        PieceCase{"123456", {"number 123456", "words cento e vinte e tres mil quatrocentos e cinquenta e seis"}, 0},
        PieceCase{"-5", {"sound _MENOS", "number 5", "words cinco"}, 0},
        PieceCase{"a - b", {"voice a ", "char 45 -", "voice  b "}, 150},
        PieceCase{"bem-vindo", {"voice bem", "voice vindo "}, 0},
        PieceCase{"a://b",
                  {"voice a", "spell :", "char 58 :", "char 47 /", "char 47 /", "voice b "}, 0},
        PieceCase{"*****", {"char 42 *", "char 42 *", "char 42 *", "char 42 *", "click "}, 0},
        PieceCase{"www.site",
                  {"spell www", "char 119 w", "char 119 w", "char 119 w", "char 46 .",
                   "voice site "},
                  0},
        PieceCase{"WWW.site",
                  {"spell WWW", "char 87 W", "char 87 W", "char 87 W", "char 46 .",
                   "voice site "},
                  0},
        PieceCase{"visite www", {"voice visite www "}, 0},
        PieceCase{"(sim; não, talvez: 1.5)",
                  {"char 40 (", "voice sim", "char 59 ;", "voice  não", "char 44 ,",
                   "voice  talvez", "char 58 :", "number 1", "words um", "char 46 .",
                   "number 5", "words cinco", "char 41 )"},
                  200 + 200 + 150 + 200 + 200},
        // Code page 1252's typographic signs are read as their ASCII signs.
        PieceCase{"€ 5 – “aspas” — fim…",
                  {"voice euro ", "number 5", "words cinco", "char 45 -", "char 34 \"",
                   "voice aspas", "char 34 \"", "char 45 -", "voice  fim", "char 46 .",
                   "char 46 .", "char 46 ."},
                  150 + 150 + 250},
        PieceCase{"‘sim’ • ‹não›", {"char 39 '", "voice sim", "char 39 '", "char 42 *",
                                    "char 60 <", "voice não", "char 62 >"}, 0},
        PieceCase{"0", {"sound _zero"}, 0},
        PieceCase{"", {}, 0}));

TEST(SpeakText, PlaysRecordedSoundsAndVoicePieces) {
  SpeechRig rig;
  rig.frontEnd.StartSpeech(3, "");
  // Drops whatever was played so far, leaving this text's pieces alone.
  rig.platform.headlessAudio().ClearPieces();
  rig.frontEnd.SpeakText("-5 casa.");
  // The minus, the number word and the full stop (code 46) play as recorded sounds; just "casa"
  // comes from the voice.
  std::vector<std::string> expected = {"[_MENOS]", "[" + NumberSpeaker::WordSoundName("cinco", false) + "]",
                                       "<voice>", "[_46]"};
  EXPECT_EQ(rig.Played(), expected);
}

TEST(SpeakText, ConfiguredPausesFollowThePunctuation) {
  // The 3 that ends each key matches the 3 passed to StartSpeech below.
  SpeechRig rig("PAUSAPONTO3=500\r\nPAUSAVIRG3=0\r\nPAUSADOISPONTOS3=abc\r\n");
  rig.frontEnd.StartSpeech(3, "");
  uint64_t start = rig.ElapsedMs();
  rig.frontEnd.SpeakText("a, b: c. d.e");
  // 500 after ". ", none after ", ", the 200 ms default for a malformed
  // colon pause, and nothing after a full stop inside a word.
  EXPECT_EQ(rig.ElapsedMs() - start, 700u);
}

// A key pressed while the first word plays ends the text there.
TEST(SpeakText, KeyStopsTheRestOfTheText) {
  SpeechRig rig;
  rig.frontEnd.StartSpeech(3, "");
  bool injected = false;
  // The trace runs inside the voice's unit lookups, so the key arrives in the middle of a piece.
  // The flag lets one "x" in, however many units follow.
  rig.voice.SetUnitTrace([&](const UnitLookup&) {
    if (!injected) rig.platform.InjectText("x");
    injected = true;
  });
  rig.frontEnd.SpeakText("primeira parte, 123 e mais texto. Fim");
  EXPECT_EQ(rig.LogLines(), (Lines{"speak primeira parte, 123 e mais texto. Fim",
                                   "voice primeira parte"}));
  // The key that ends the speech is not used up: the program still reads it.
  EXPECT_TRUE(rig.console.events().KeyWaiting());
  EXPECT_EQ(rig.console.keyboard().ReadKeyCode(), 'x');
  EXPECT_FALSE(rig.waveOut.SoundPlaying());
}

TEST(SpeakText, WithAnEngineTheWholeTextGoesToIt) {
  SpeechRig rig("[TRADUTOR]\r\nSAPI=sim\r\n[SERVFALA]\r\nTIPOSAPI=5\r\n");
  FakeSpeechEngine engine;
  // Starting fails for a kind other than 5, so engineInUse below also proves that TIPOSAPI reached
  // the engine.
  engine.acceptsKind = 5;
  rig.frontEnd.SetEngine(&engine);
  rig.frontEnd.StartSpeech(3, "");
  ASSERT_TRUE(rig.frontEnd.engineInUse());
  // Waits out speech left pending by the start, so that the last check is about this text.
  rig.sounds.WaitPendingSpeech();
  rig.frontEnd.SpeakText(Cp("Há 2800 almudes."));
  // One call with the whole text, still in code page 1252: the number is not cut out.
  EXPECT_EQ(engine.spoken, std::vector<std::string>{Cp("Há 2800 almudes.")});
  EXPECT_TRUE(rig.sounds.speechPending());
}

TEST(WriteSpoken, WritesThenSpeaks) {
  SpeechRig rig;
  rig.frontEnd.StartSpeech(3, "");
  rig.console.screen().ClearScreen();
  rig.frontEnd.WriteSpoken("Ano 5");
  rig.frontEnd.WriteLineSpoken(" fim");
  EXPECT_EQ(rig.ScreenRow(1), "Ano 5 fim");
  EXPECT_EQ(rig.console.screen().CursorRow(), 2);
  EXPECT_EQ(rig.console.screen().CursorColumn(), 1);
  EXPECT_EQ(rig.LogLines(), (Lines{"speak Ano 5", "voice Ano ", "number 5", "words cinco", "speak  fim",
                                   "voice  fim "}));
}

TEST(UpperCaseText, ChangesOnlyLowerCaseLetters) {
  // In code page 1252 a small letter lies 32 above its capital: ã is 0xE3 and Ã 0xC3. The same
  // step takes ÿ, 0xFF, to ß, 0xDF.
  EXPECT_EQ(SpeechFrontEnd::UpperCaseText(Cp("ação, Zé! ÿ 1-a")), Cp("AÇÃO, ZÉ! ß 1-A"));
}

}  // namespace
}  // namespace zb::test

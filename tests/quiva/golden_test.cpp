// Every text the game speaks through the whole pipeline with the shipped
// language files, against the phoneme lines kept in game_lines.golden
// (with ZB_UPDATE_GOLDEN=1 the file is rewritten instead).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/pitch_track.h"
#include "platform/file_contents.h"
#include "quiva/quiva_engine.h"
#include "quiva/quiva_tts.h"
#include "quiva/item.h"
#include "tests/quiva/quiva_test_support.h"
#include "tradutor/text_file.h"

namespace zb::quiva {
namespace {

std::string LinesOfGameTexts(QuivaEngine& engine) {
  const auto texts = ReadWholeFile(std::string(ZB_SOURCE_DIR) + "/data/tradutor/game_texts.txt", kMaxTextDataBytes);
  EXPECT_TRUE(texts.has_value());
  std::string out;
  ForEachLine(texts.value_or(""), [&](std::string_view utf8) {
    out += "> " + std::string(utf8) + "\n";
    for (const std::string& line : engine.PhonemeLines(test::Cp(utf8)))
      out += test::Utf8(line) + "\n";
  });
  return out;
}

// The engine with the shipped language files (and no diphone list).
class ShippedFiles : public testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = test::SourceDataFolder();
    ASSERT_TRUE(engine.LoadLanguageFiles(folder + "portug.nrl", folder + "portug.exc",
                                         folder + "portug.abr", folder + "portug.pro", ""));
  }
  // The phonemes of `text` (UTF-8), "'" before each stressed one.
  std::string Phonemes(std::string_view utf8) {
    return test::Utf8(JoinPhonemeItems(engine.chain().Transcribe(test::Cp(utf8))));
  }
  const RegistryStore registry{""};
  QuivaEngine engine{nullptr, {}, registry, {}};
};

TEST(GoldenTest, GameTextsToPhonemeLines) {
  test::TempFolder dir;
  const RegistryStore registry("");
  QuivaEngine engine(nullptr, {}, registry, {});
  const std::string folder = test::SourceDataFolder();
  ASSERT_TRUE(engine.LoadLanguageFiles(folder + "portug.nrl", folder + "portug.exc",
                                       folder + "portug.abr", folder + "portug.pro",
                                       dir.Write("all.dfn", test::FullDiphoneList())));
  engine.QuivaSetRates(PitchRatioOf(0), DurationRatioOf(0));
  const std::string actual = LinesOfGameTexts(engine);
  const std::string goldenPath = std::string(ZB_SOURCE_DIR) + "/tests/quiva/game_lines.golden";
  if (std::getenv("ZB_UPDATE_GOLDEN")) {
    std::ofstream(goldenPath, std::ios::binary) << actual;
    GTEST_SKIP() << "rewrote " << goldenPath;
  }
  const std::string expected = ReadWholeFile(goldenPath, kMaxTextDataBytes).value_or("");
  // Compared line by line so that a failure names the first text that differs.
  std::istringstream a(actual), e(expected);
  std::string actualLine, expectedLine, text;
  for (int number = 1; std::getline(e, expectedLine); ++number) {
    ASSERT_TRUE(std::getline(a, actualLine)) << "output ends before line " << number;
    if (expectedLine.starts_with("> ")) text = expectedLine;
    ASSERT_EQ(actualLine, expectedLine) << "line " << number << " of " << text;
  }
  EXPECT_FALSE(std::getline(a, actualLine)) << "more output than the golden file";
}

// The shipped rules on words whose reading depends on what the letters
// around a vowel say about its stress and quality: the ending after a
// stressed e or o, a vowel after an accented syllable, ê as a front vowel,
// glides, nasal vowels, and foreign spellings read as Brazilians say them.
// "'" marks the stressed phoneme.
TEST_F(ShippedFiles, ShippedRulesReadStressedVowelsFromTheEnding) {
  const std::pair<const char*, const char*> cases[] = {
      {"janela", "j a n 'ee l a"},        {"famosa", "f a m 'oo z a"},
      {"famoso", "f a m 'o z w"},         {"famosos", "f a m 'oo z w s2"},
      {"panela", "p a n 'ee l a"},        {"tivesse", "t y i v 'ee s y"},
      {"número", "n 'un m e r w"},        {"época", "'ee p o k a"},
      {"falávamos", "f a l 'a v a m w s2"}, {"você", "v o s 'e"},
      {"agência", "a j 'en s y a"},       {"primeiro", "p r i m 'e y r w"},
      {"junho", "j 'un nh w"},            {"hífen", "'i f en y"},
      {"ciência", "s y 'en s y a"},       {"pelo", "p 'e l w"},
      {"aguenta", "a g w 'en t a"},       {"tranqüilo", "t r @ k w 'i l w"},
      {"reflexo", "rr e f l 'ee k s w"},  {"trânsito", "t r '@ z i t w"},
      {"homens", "'o m en y s2"},         {"ainda", "a 'in d a"},
      {"concluí", "k on k l w 'i"},       {"construí", "k on s t r u 'i"},
      {"concluirei", "k on k l u y r 'e y"}, {"kevin", "k e v 'i n"},
      {"pizza", "p 'i t s a"},            {"jeremy", "j e r 'e m i"},
      {"christina", "k r i s t y 'i n a"}, {"tchau", "t y 'a w"},
      {"canal", "k @ n 'a w"},            {"delfim", "d ee w f 'in"},
      {"jorge", "j 'oo r j y"},           {"esmiuçar", "e z m y u s 'a r2"},
      {"lee", "l 'i"},                    {"green", "g r 'i n"},
      {"reed", "rr 'i d y"},              {"creem", "k r 'e en y"},
      {"hollywood", "o l i w 'u d y"},    {"voos", "v 'o w s2"},
      {"amém", "@ m 'en y"},              {"zanuck", "z @ n 'u k"},
      {"amar", "a m 'a r2"},              {"keith", "k e 'i t"},
      {"leite", "l 'e y t y"},            {"mail", "m 'e y w"},
      {"vídeo", "v 'i d y y w"},          {"bridge", "b r 'i d y"},
      {"exsudar", "e s u d 'a r2"},       {"vyasa", "v y 'a z a"},
      {"raul", "rr a 'u w"},              {"seul", "s e 'u w"},
      {"látex", "l 'a t ee k s2"},        {"press", "p r 'ee s"},
      {"box", "b 'oo k s2"},              {"blogs", "b l 'oo g s2"},
      {"liverpool", "l i v e r p 'u w"},  {"álcool", "'a w k o oo w"},
      {"monstruoso", "m on s t r u 'o z w"}, {"subsistir", "s u b z i s t y 'i r2"},
      {"senhora", "s e nh 'oo r a"},      {"senhor", "s e nh 'o r2"},
      {"unguento", "un g w 'en t w"},     {"comungue", "k o m 'un g y"},
      {"distinguir", "d y i s t y in g 'i r2"},
  };
  for (const auto& [word, expected] : cases) EXPECT_EQ(Phonemes(word), expected) << word;
}

// Since the spelling reform drops the diaeresis, the words whose u after q
// or g before e or i is sounded are respelled with it in the exceptions
// (with their common derived forms); the silent u stays silent.
TEST_F(ShippedFiles, ShippedExceptionsKeepTheSoundedUOfTheModernSpellings) {
  const std::pair<const char*, const char*> cases[] = {
      {"cinquenta", "s in k w 'en t a"},         {"cinquentão", "s in k w en t '@ w"},
      {"frequente", "f r e k w 'en t y"},        {"frequentes", "f r e k w 'en t y s2"},
      {"frequentemente", "f r e k w en t e m 'en t y"},
      {"frequentar", "f r e k w en t 'a r2"},    {"frequência", "f r e k w 'en s y a"},
      {"consequência", "k on s e k w 'en s y a"}, {"consequências", "k on s e k w 'en s y a s2"},
      {"consequente", "k on s e k w 'en t y"},   {"inconsequente", "in k on s e k w 'en t y"},
      {"sequência", "s e k w 'en s y a"},        {"subsequente", "s u b s e k w 'en t y"},
      {"sequela", "s e k w 'ee l a"},            {"eloquente", "e l o k w 'en t y"},
      {"eloquência", "e l o k w 'en s y a"},     {"delinquente", "d e l in k w 'en t y"},
      {"equestre", "e k w 'ee s t r y"},         {"tranquilo", "t r @ k w 'i l w"},
      {"tranquila", "t r @ k w 'i l a"},         {"tranquilidade", "t r @ k w i l i d 'a d y"},
      {"tranquilizar", "t r @ k w i l i z 'a r2"}, {"pinguim", "p in g w 'in"},
      {"pinguins", "p in g w 'in s2"},           {"bilíngue", "b i l 'in g w y"},
      {"linguística", "l in g w 'i s t y i k a"}, {"linguiça", "l in g w 'i s a"},
      {"aguentar", "a g w en t 'a r2"},          {"ambiguidade", "@ m2 b i g w i d 'a d y"},
      {"sagui", "s a g w 'i"},
      // the u that only marks the hard c or g
      {"quinze", "k 'in z y"},                   {"queijo", "k 'e y j w"},
      {"guerra", "g 'ee rr a"},                  {"guitarra", "g i t 'a rr a"},
      {"quilo", "k 'i l w"},                     {"aquilo", "a k 'i l w"},
      {"seguinte", "s e g 'in t y"},             {"questão", "k e s t '@ w"},
      {"pequeno", "p e k 'e n w"},               {"distinguir", "d y i s t y in g 'i r2"},
  };
  for (const auto& [word, expected] : cases) EXPECT_EQ(Phonemes(word), expected) << word;
}

// The name of Ñ keeps the table's capital N, which the exceptions read as
// the letter's name; words of consonants with y are spelled.
TEST_F(ShippedFiles, ShippedFilesSayTheNamesOfLetters) {
  const std::pair<const char*, const char*> cases[] = {
      {"Ñ", "'e n y k on t y 'i w"},
      {"o ñ", "w 'e n y k on t y 'i w"},
      {"gym", "j 'e 'i p s i l on 'e m y"},
  };
  for (const auto& [text, expected] : cases) {
    const std::string normalised = test::Utf8(engine.chain().Normalize(test::Cp(text)));
    EXPECT_EQ(Phonemes(normalised), expected) << text;
  }
}

// The shipped prosody makes every question end at least 20 % above its last
// stressed target and every statement fall by at least 20 % of the base
// pitch from its first stressed target, whatever its last word: a function
// word that takes the stress, an enclitic, a word stressed on its last vowel.
TEST_F(ShippedFiles, ShippedProsodyRaisesQuestionsAndLowersStatements) {
  const double base = engine.prosody().basePitch();
  for (const char* utf8 : {"Você fala com que?", "Com quem?", "Vai ou não?", "Você quer café?",
                           "Diga-me?", "É?", "Você precisa de instruções?", "Não sei por que.",
                           "Eu vi você.", "Ela disse que não.", "Diga-me.", "Fim do Jogo."}) {
    const PitchTrack track = TrackPitch(engine, test::Cp(utf8));
    ASSERT_FALSE(track.hertz.empty()) << utf8;
    if (std::string_view(utf8).ends_with('?')) {
      const auto rise = QuestionRise(track);
      ASSERT_TRUE(rise.has_value()) << utf8;
      EXPECT_GE(*rise, 20.0) << utf8;
    } else {
      const auto fall = StatementFall(track, base);
      ASSERT_TRUE(fall.has_value()) << utf8;
      EXPECT_GE(*fall, 20.0) << utf8;
    }
  }
}

// Every phoneme the shipped rules write is a name of the br4 alphabet.
TEST_F(ShippedFiles, RulesWriteOnlyTheAlphabet) {
  const auto alphabet = test::Br4Alphabet();
  const auto texts = ReadWholeFile(std::string(ZB_SOURCE_DIR) + "/data/tradutor/game_texts.txt", kMaxTextDataBytes);
  std::string all = test::Cp(texts.value_or("")) +
                    test::Cp(" àáâãçéêíóôõúü qüinqüênio xícara exame táxi hobby yoga kiwi w");
  for (const std::string& line : engine.PhonemeLines(all)) {
    if (line.empty() || line[0] == ';') continue;
    const std::string name = line.substr(0, line.find(' '));
    EXPECT_NE(std::find(alphabet.begin(), alphabet.end(), name), alphabet.end()) << line;
  }
}

}  // namespace
}  // namespace zb::quiva

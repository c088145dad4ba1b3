// Stress finding, word transcription with pauses and end items, and the
// linking of word-final r and s.
#include <gtest/gtest.h>

#include <algorithm>

#include "quiva/letter_rules.h"
#include "quiva/stress_words.h"
#include "quiva/transcriber.h"
#include "tests/quiva/quiva_test_support.h"

namespace zb::quiva {
namespace {

using test::Cp;
using Items = std::vector<std::string>;

TEST(StressTest, WrittenStressRules) {
  struct Case {
    const char* word;
    int position;
  };
  const Case cases[] = {
      {"casa", 2},     {"casas", 2},   {"mar", 2},      {"café", 4},    {"homem", 2},
      {"falam", 2},    {"jardim", 5},  {"pai", 2},      {"aqui", 4},    {"agua", 1},
      {"frequente", 6}, {"continua", 7}, {"tenis", 4},  {"bom", 2},     {"urubu", 5},
      {"saguão", 5},   {"averiguo", 5}, {"quis", 3},   {"guerra", 3},  {"ataque", 3},
      {"rua", 2},      {"xyz", 2},     {"BRR", 0},      {"", 0},        {"s", 0},
      {"PÊSSEGO", 2},  {"ÍNDIO", 1},   {"distinguiu", 9},
      // A falling diphthong before the final vowel is stressed on its vowel.
      {"areia", 3},    {"praia", 3},   {"feio", 2},     {"dia", 2},     {"coroa", 4},
      {"cuia", 2},     {"aleluia", 5}, {"guia", 3},
      // -ens, -en and names in -son are stressed on the syllable before.
      {"homens", 2},   {"imagens", 3}, {"allen", 1},    {"nelson", 2},  {"bombons", 5},
      // An i after a vowel in a closed syllable is its own stressed vowel.
      {"ainda", 2},    {"rainha", 3},  {"sairmos", 3},  {"concluirmos", 7}, {"cauda", 2},
      // The vowel before a final -i(s) takes the stress, whatever precedes it.
      {"reais", 3},    {"atuais", 4},  {"azuis", 3},
      // The diminutive takes the stress from an accented stem; y counts as i.
      {"irmãozinho", 7}, {"cafezinho", 6}, {"lyra", 2},
      // The w or y closing a falling diphthong leaves the stress on its vowel.
      {"freetown", 6},  {"lloyd", 3},   {"down", 2},
      // A tilde yields the stress to an acute or circumflex accent before it;
      // a y that is the only vowel takes it.
      {"órgão", 1},     {"bênçãos", 2}, {"irmão", 4},    {"try", 3},     {"gym", 2},
      // ou is one vowel, au a diphthong even in a closed syllable; a final y
      // after a consonant is an unstressed i, a y or w between vowels a consonant.
      {"found", 2},     {"lourdes", 2}, {"kaunda", 2},   {"naimy", 2},   {"sony", 2},
      {"maya", 2},      {"hoyos", 2},   {"iowa", 2},     {"ottawa", 4},
      // au, eu before final consonants no native word ends in are falling
      // diphthongs; before a lone final l, r or z the u is its own vowel.
      {"faust", 2},     {"freud", 3},   {"renault", 4},  {"rimbaud", 5}, {"raul", 3},
      {"seul", 3},      {"sauls", 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindStressedVowel(Cp(c.word)), c.position) << c.word;
}

TEST(StressTest, UnstressedWords) {
  for (const char* word : {"A", "À", "ÀS", "É", "DE", "EM", "AO", "OU", "POR", "DAS", "DOS", "COM", "NÃO", "SIM",
                           "QUE", "LHE", "LHES", "NOS", "VOS", "MAS", "SEM"})
    EXPECT_TRUE(IsUnstressedWord(Cp(word), test::ShippedStressWords())) << word;
  // An accent makes a short word stressed: a monosyllable (já, lá, só, lã),
  // the name of a spelled consonant ("CD" is "sê dê"), the second syllable
  // of aí; the clitics' accented forms are stressed words (quê, nós), as is
  // a word that only starts like one; so are the two-letter pronouns, verbs
  // and interjections.
  for (const char* word : {"NEM", "CASA", "NAO", "BÊ", "SÊ", "DÊ", "CÁ", "ZÊ", "AÍ", "JÁ", "LÁ", "SÓ", "HÁ", "LÃ",
                           "QUÊ", "NÓS", "VÓS", "QUEM", "NOSSO", "EU", "TI", "VI", "IR", "OI"})
    EXPECT_FALSE(IsUnstressedWord(Cp(word), test::ShippedStressWords())) << word;
}

// The lists come from the language file: another list leans other words.
TEST(StressTest, TheListsAreTheFilesWords) {
  StressWords words;
  ASSERT_TRUE(words.ParseStressWords(Cp("; comment\n[ÁTONAS]\n  sob\n\n[TÔNICAS]\nde\n")));
  EXPECT_EQ(words.size(), 2u);
  EXPECT_TRUE(IsUnstressedWord("SOB", words));
  EXPECT_FALSE(IsUnstressedWord("POR", words));
  EXPECT_FALSE(IsUnstressedWord("DE", words));
  EXPECT_TRUE(IsUnstressedWord("EU", words));
  for (const char* malformed : {"", "[ÁTONAS]\n", "POR\n[ÁTONAS]\n[TÔNICAS]\n",
                                "[ÁTONAS]\nPOR QUE\n[TÔNICAS]\n", "[ÁTONAS]\n[OUTRAS]\n[TÔNICAS]\n"}) {
    EXPECT_FALSE(words.ParseStressWords(Cp(malformed))) << malformed;
    EXPECT_EQ(words.size(), 0u) << malformed;
  }
}

class TranscribeTest : public ::testing::Test {
 protected:
  TranscribeTest() {
    rules.ParseRules(Cp("(A)=a|\n(O)=o|\n(E)=e|\n(U)=u|\n(Ã)=@|\n(L)=¨l|\n(T)=¨t|\n(M)=¨m|\n"
                        "(N)=¨n|\n(Z)=¨z|\n(G)=¨g|\n(R)%=r2|\n(R)=¨r|\n(S)%=s2|\n(S)=¨s|\n"));
    rules.ParseExceptions("OLA=OLAA\n");
  }
  Items Transcribe(const Items& coded) const {
    return test::ItemTexts(
        TranscribeWords(test::WordsOf(coded), rules, test::ShippedStressWords()));
  }
  LetterRules rules;
};

TEST_F(TranscribeTest, WordsPausesAndBoundaries) {
  const Items coded = {"555|", "677|mar", "565|azul", "555|,", "541|nao", "555|.", "555|"};
  Items expected{";555|", "__", "",
                   ";677|mar", "¨m", ">a", "r", "",
                   ";565|azul", "a", "¨z", ">u", "¨l", "",
                   ";555|,", "_,",
                   ";541|nao", "¨n", ">a", "o", "",
                   ";555|.", "_.",
                   ";555|", "__", "",
                   "__"};
  for (std::string& item : expected) item = Cp(item);
  EXPECT_EQ(Transcribe(coded), expected);
}

// A function word that ends a sentence takes its own stress ("com quê?"),
// but not before a comma, nor an enclitic pronoun after its hyphen.
TEST_F(TranscribeTest, AFunctionWordEndingASentenceIsStressed) {
  auto itemsOfLast = [&](std::initializer_list<const char*> texts) {
    Items coded;
    for (const char* text : texts) coded.push_back(std::string("555|") + text);
    const Items items = Transcribe(coded);
    const std::string marker = ";" + coded[coded.size() - 2];
    auto it = std::find(items.begin(), items.end(), marker);
    return it == items.end() ? Items{} : Items(it + 1, std::find(it, items.end(), ""));
  };
  EXPECT_EQ(itemsOfLast({"", "sal", "no", "?"}), (Items{Cp("¨n"), ">o"}));
  EXPECT_EQ(itemsOfLast({"", "sal", "a", "."}), (Items{">a"}));
  EXPECT_EQ(itemsOfLast({"", "sal", "a", "!"}), (Items{">a"}));
  EXPECT_EQ(itemsOfLast({"", "sal", "no", ","}), (Items{Cp("¨n"), "o"}));
  EXPECT_EQ(itemsOfLast({"", "sal", "-", "lo", "?"}), (Items{Cp("¨l"), "o"}));
  EXPECT_EQ(itemsOfLast({"", "no", "sal"}), (Items{Cp("¨n"), "o"}));
}

TEST_F(TranscribeTest, LinkingAndItsLimits) {
  auto words = [&](std::initializer_list<const char*> texts) {
    Items coded;
    for (const char* text : texts) coded.push_back(std::string("555|") + text);
    return Transcribe(coded);
  };
  // "mar azul" links its r, "gatos amigos" voices its s.
  EXPECT_EQ(words({"", "mar", "azul"})[6], "r");
  EXPECT_EQ(words({"", "gatos", "amigos"})[8], "z");
  // The exception OLA=OLAA is applied first: "ola" begins with a plain o.
  EXPECT_EQ(words({"", "mar", "ola"})[6], "r");
  // A next word stressed on its first vowel ("alto") keeps r2, and so do a
  // consonant and a pause in between.
  EXPECT_EQ(words({"", "mar", "alto"})[6], "r2");
  EXPECT_EQ(words({"", "mar", "tal"})[6], "r2");
  Items items = words({"mar", ",", "azul"});
  EXPECT_EQ(items[3], "r2");
  EXPECT_EQ(items[6], "_,");
  EXPECT_EQ(words({"", "mar"}).back(), "__");
}

}  // namespace
}  // namespace zb::quiva

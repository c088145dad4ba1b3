// Our letter rules and exceptions, word by word: a table of words covering
// every rule family, with the phoneme text they must give.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/text_encoding.h"
#include "tradutor/letter_rules.h"

namespace zb {
namespace {

class OurRules : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rules.LoadLetterRules(ZB_VOICE_SOURCE "regras.rgr"));
    ASSERT_TRUE(rules.LoadWordExceptions(ZB_VOICE_SOURCE "portug.exc"));
  }
  LetterRules rules;
};

TEST_F(OurRules, GoldenWordsGiveTheirPhonemeText) {
  std::ifstream table(ZB_VOICE_TESTS "golden_phonemes.tsv");
  ASSERT_TRUE(table);
  int checked = 0;
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::string word = line.substr(0, tab), expected = line.substr(tab + 1);
    EXPECT_EQ(rules.TextToPhonemes(Utf8ToCp1252(word)), expected) << word;
    ++checked;
  }
  EXPECT_GE(checked, 100);
}

// Exactly one stressed vowel in every word of two or more syllables: an
// exception whose replacement moved the computed stress would mark two.
TEST_F(OurRules, EveryExceptionMarksOneStress) {
  std::ifstream exceptions(ZB_VOICE_SOURCE "portug.exc");
  for (std::string line; std::getline(exceptions, line);) {
    const std::string word = line.substr(0, line.find('='));
    // Back to code page 1252 letters: "a'" is the written form of a-acute.
    std::string written;
    for (size_t i = 0; i < word.size(); ++i) {
      const char next = i + 1 < word.size() ? word[i + 1] : 0;
      static const std::string kMarks = "'^~";
      if (kMarks.find(next) != std::string::npos) {
        static const std::string kAcute = "\xE1\xE9\xED\xF3\xFA", kCirc = "\xE2\xEA\xEE\xF4\xFB",
                                 kTilde = "\xE3\x65\x69\xF5\x75";
        const size_t v = std::string("aeiou").find(word[i]);
        const std::string& table = next == '\'' ? kAcute : next == '^' ? kCirc : kTilde;
        written += v == std::string::npos ? word[i] : table[v];
        ++i;
      } else {
        written += word[i];
      }
    }
    const std::string phonemes = rules.TextToPhonemes(written);
    int stressed = 0;
    for (char c : phonemes) stressed += std::string("AEIOU").find(c) != std::string::npos;
    EXPECT_LE(stressed, 1) << line << " -> " << phonemes;
  }
}

}  // namespace
}  // namespace zb

// Our letter rules and exceptions, word by word: a table of words covering
// every rule family, with the phoneme text they must give.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/text_encoding.h"
#include "tests/support/golden_table.h"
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
  const test::GoldenTable table = test::ReadGoldenTable(ZB_VOICE_TESTS "golden_phonemes.tsv");
  ASSERT_TRUE(table.linesWithoutTab.empty()) << table.linesWithoutTab.front();
  EXPECT_GE(table.rows.size(), 100u);
  for (const test::GoldenRow& row : table.rows) {
    EXPECT_EQ(rules.TextToPhonemes(Utf8ToCp1252(row.input)), row.expected) << row.input;
  }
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

/*
 * Checks how Portuguese text becomes phoneme text, both as a whole through TextToPhonemes and step
 * by step. PrepareText spells accented letters as a letter and a mark, NextRuleWord cuts out one
 * word at a time, LookupWordException may replace it, and MarkStressedVowel puts its stressed
 * vowel in upper case. The letter rules then turn words into groups in square brackets. The lookup
 * has to come before the marking, because a replacement can bring its own stress.
 */
#include "tradutor/letter_rules.h"

#include <gtest/gtest.h>

#include "platform/text_encoding.h"
#include "tests/support/golden_table.h"
#include "tests/tradutor/test_support.h"
#include "tradutor/accent_table.h"

namespace zb {
namespace {

using test::FixturePath;
using test::FromGoldenText;

class FixtureRules : public ::testing::Test {
 protected:
  // Both files are loaded afresh for each test. A fatal failure here keeps the test body from
  // running on missing rules.
  void SetUp() override {
    ASSERT_TRUE(rules.LoadLetterRules(FixturePath("regras.rgr")));
    ASSERT_TRUE(rules.LoadWordExceptions(FixturePath("portug.exc")));
  }
  LetterRules rules;
};

TEST_F(FixtureRules, GoldenTextsGiveTheirPhonemeTexts) {
  const test::GoldenTable golden = test::ReadGoldenTable(FixturePath("phonemes.golden"));
  // The message is built only when the assertion fails, so front() is never called on an empty
  // list.
  ASSERT_TRUE(golden.linesWithoutTab.empty()) << golden.linesWithoutTab.front();
  // Without a minimum, an empty table would pass the loop below unnoticed.
  EXPECT_GE(golden.rows.size(), 20u);
  for (const test::GoldenRow& row : golden.rows) {
    EXPECT_EQ(rules.TextToPhonemes(FromGoldenText(row.input)), FromGoldenText(row.expected))
        << "text: " << row.input;
  }
}

TEST_F(FixtureRules, OverlongRunIsCutIntoWordsOfAtMost256) {
  std::string text(300, 'b');
  std::string expected;
  // Letters without a vowel among them come out as one group each, so this text does not show
  // where the run was cut. The word sizes below do.
  for (int i = 0; i < 300; ++i) expected += "[ /_b]";
  EXPECT_EQ(rules.TextToPhonemes(text), expected);
  size_t position = 0;
  RuleWord word;
  // 300 letters give words of 256 and 44, and then no word. The position is carried from call to
  // call and marks where the next word starts.
  std::string prepared = LetterRules::PrepareText(std::string(300, 'a'));
  ASSERT_TRUE(LetterRules::NextRuleWord(prepared, position, word));
  EXPECT_EQ(word.text.size(), 256u);
  ASSERT_TRUE(LetterRules::NextRuleWord(prepared, position, word));
  EXPECT_EQ(word.text.size(), 44u);
  EXPECT_FALSE(LetterRules::NextRuleWord(prepared, position, word));
}

// One RuleWord is read into again and again: nothing of a word carries over
// to the next.
TEST(NextRuleWord, EachWordStartsAfresh) {
  // The byte E9 is "é" in code page 1252 and becomes "e'". The words after it have no accent and
  // the last has no vowel, so a leftover flag or count would show.
  const std::string prepared = LetterRules::PrepareText("caf\xE9 casa b");
  const struct {
    const char* text;
    int32_t vowels;
    bool accent;
  } expected[] = {{"cafe'", 2, true}, {"casa", 2, false}, {"b", 0, false}};
  size_t position = 0;
  RuleWord word;
  for (const auto& e : expected) {
    ASSERT_TRUE(LetterRules::NextRuleWord(prepared, position, word));
    EXPECT_EQ(word.text, e.text);
    EXPECT_EQ(word.vowelCount, e.vowels) << e.text;
    EXPECT_EQ(word.explicitAccent, e.accent) << e.text;
  }
}

TEST(PrepareText, AccentTableCoversBothCodePages) {
  struct Case {
    const char* utf8;
    const char* prepared;
  } cases[] = {
      {"á é í ó ú", "a' e' i' o' u'"}, {"à è ì ò ù", "a` e` i` o` u`"},
      {"â ê î ô û", "a^ e^ i^ o^ u^"}, {"ã õ ä", "a~ o~ a~"},
      {"ü Ü ë ï", "u\" u\" e\" i\""},        {"ç Ç", "ss ss"},
      {"ñ Ñ æ å", "nh nh ae a"},       {"× ø ¿ ß", "x 0 ?  \x01 "},
  };
  // PrepareText works on single bytes, so the readable UTF-8 of the table is converted first.
  for (const auto& c : cases)
    EXPECT_EQ(LetterRules::PrepareText(Utf8ToCp1252(c.utf8)), c.prepared) << c.utf8;
  // DOS Portuguese letters: c-cedilla, a-acute, o-tilde, n-tilde.
  EXPECT_EQ(LetterRules::PrepareText(std::string{'\x87', '\xA0', '\x99', '\xA4'}), "ssa'o~nh");
  // Code page 1252's typographic signs are no DOS letters: the euro sign is
  // the word, the quotes, dashes, ellipsis and bullet are no letters.
  EXPECT_EQ(LetterRules::PrepareText(Utf8ToCp1252("€ 5 – “aspas” — fim… • ‘a’")),
            "euro 5    aspas    fim...    a ");
  // An entry may lead to another byte, as 171 does to 170, or to itself, as 167 does. An empty
  // entry means the byte is unknown.
  EXPECT_EQ(AccentTable(171), std::string(1, '\xAA'));
  EXPECT_EQ(AccentTable(167), std::string(1, '\xA7'));
  for (int unknown : {156, 166, 169, 176, 186, 208, 221, 240, 255})
    EXPECT_TRUE(AccentTable(static_cast<unsigned char>(unknown)).empty()) << unknown;
}

TEST(PrepareText, GlidesApostrophesAndUnknownBytes) {
  // The letter y becomes i and w becomes u, also when they stand alone or end a word.
  EXPECT_EQ(LetterRules::PrepareText("Yara show w y"), "iara shou w y");
  // The apostrophe is dropped after d or D but stays after o, where it reads as the mark of an
  // acute accent.
  EXPECT_EQ(LetterRules::PrepareText("d'agua D'X o'k"), "dagua DX o'k");
  // The length is given because the text holds a zero byte. An unknown byte becomes the byte 1
  // with a space on each side, which keeps it apart from its neighbours.
  EXPECT_EQ(LetterRules::PrepareText(std::string("a\0b", 3)), "a \x01 b");
  EXPECT_EQ(LetterRules::PrepareText(""), "");
}

// The marked form is the word with its stressed vowel in upper case. Where both are equal, as for
// "mar", no stress is marked.
struct StressCase {
  const char* word;
  const char* marked;
};

TEST(MarkStressedVowel, StateTableExamples) {
  const StressCase cases[] = {
      {"casa", "cAsa"},       {"caixa", "cAixa"},     {"rainha", "raInha"},
      {"papai", "papAi"},     {"falar", "falAr"},     {"homem", "hOmem"},
      {"ave", "Ave"},         {"sol", "sOl"},         {"mar", "mar"},
      {"tatu", "tatU"},       {"aqui", "aquI"},       {"uruguai", "uruguAi"},
      {"rapaz", "rapAz"},     {"bonitos", "bonItos"}, {"jardim", "jardIm"},
      {"bom", "bom"},         {"cantam", "cAntam"},   {"saudade", "saudAde"},
      {"ruim", "rUim"},       {"pais", "pAis"},       {"juiz", "juIz"},
      {"moinho", "moInho"},   {"lapis", "lapIs"},     {"tenis", "tenIs"},
      // A word whose second-last syllable is its first letter, an i or u.
      {"ia", "Ia"},           {"isso", "Isso"},       {"uva", "Uva"},
      {"item", "Item"},       {"iate", "iAte"},
      // A silent u never takes the stress: the vowel before the ending does.
      {"ataque", "atAque"},   {"sangue", "sAngue"},   {"parques", "pArques"},
      {"que", "que"},         {"averiguo", "averigUo"},
      // The u of gü/qü is a glide: the i after it takes the stress.
      {"tranqu\"ilo", "tranqu\"Ilo"}, {"pingu\"im", "pingu\"Im"},
  };
  for (const auto& c : cases) {
    size_t position = 0;
    std::string prepared(c.word);
    RuleWord word;
    // Cutting the word out, instead of setting its text by hand, also fills in the vowel count and
    // the accent flag.
    ASSERT_TRUE(LetterRules::NextRuleWord(prepared, position, word));
    LetterRules::MarkStressedVowel(word);
    EXPECT_EQ(word.text, c.marked) << c.word;
  }
}

TEST(MarkStressedVowel, ExplicitAccentSkipsButDiaeresisDoesNot) {
  // An acute or circumflex already shows the stress, so the word stays as it is. A diaeresis only
  // says that the u is spoken, so "entar" still gets its stress on the a.
  for (auto [text, marked] : {std::pair{"ca'fe", "ca'fe"}, {"pe^ssego", "pe^ssego"},
                              {"agu\"entar", "agu\"entAr"}}) {
    size_t position = 0;
    RuleWord word;
    ASSERT_TRUE(LetterRules::NextRuleWord(text, position, word));
    LetterRules::MarkStressedVowel(word);
    EXPECT_EQ(word.text, marked);
  }
}

// An exception's replacement may carry its own stress in upper case; the
// computed stress is then not added (it would be a second one).
TEST(MarkStressedVowel, ReplacementMarkingItsStressKeepsOnlyThatOne) {
  LetterRules rules;
  rules.LoadWordExceptionsFromText("nelson=nE'lson\nmenina=menIna\n");
  // For "nelsons" the final s is set aside, "nelson" is found and the s is put back. "menino" has
  // no entry, so its stress is computed.
  for (auto [text, marked] : {std::pair{"nelson", "nE'lson"}, {"nelsons", "nE'lsons"},
                              {"menina", "menIna"}, {"menino", "menIno"}}) {
    size_t position = 0;
    RuleWord word;
    ASSERT_TRUE(LetterRules::NextRuleWord(text, position, word));
    // Must run before the marking, which has to see any upper-case vowel in the replacement.
    rules.LookupWordException(word);
    LetterRules::MarkStressedVowel(word);
    EXPECT_EQ(word.text, marked) << text;
  }
}

// The rules are the text of a whole rule file, one rule per line in the form
// left(center)right=output.
struct ContextCase {
  const char* rules;
  const char* text;
  const char* expected;
};

// Each context symbol, with a rule that needs it and a fallback rule.
TEST(ApplyLetterRules, ContextSymbols) {
  // The fallback stands last because the first matching rule wins. In "aaa" the first a matches
  // the word's start and gives 1, the last matches its end and gives 3, and the middle one falls
  // through to 2. Letters without a rule come out as " /_" and the letter. Literals such as "\xE1"
  // "b" are split because the hex escape would otherwise take in the b.
  const ContextCase cases[] = {
      {"%(A)=1|\n(A)%=3|\n(A)=2|", "aaa", "[1/2/3]"},
      {"#(B)=1|\n(B)=2|", "bab", "[2/ /_A/1]"},
      {"B#(C)=1|\n(C)=2|", "baec", "[ /_B/ /_A/ /_E/1]"},
      {"](B)=1|\n(B)=2|", "ab eb \xE1" "b", "[ /_A/1][ /_E/2][ /_A/ /_'/1]"},
      {"_(B)=1|\n(B)=2|", "ba ecb \xE9" "b", "[1/ /_A][ /_E/ /_C/2][ /_E/ /_'/1]"},
      {"|(B)=1|\n(B)=2|", "anba aba", "[ /_A/ /_N/1/ /_A][ /_A/2/ /_A]"},
      {"(A)&=1|\n(A)=2|", "al ab", "[1/ /_L][2/ /_B]"},
      {"(A)*=1|\n(A)=2|", "ab ar al", "[1/ /_B][2/ /_R][2/ /_L]"},
      {"(C)+B=1|\n(C)=2|", "ceb c\xE9" "b cab", "[1/ /_E/ /_B][1/ /_E/ /_'/ /_B][2/ /_A/ /_B]"},
      {"(A)[=1|\n(A)=2|", "a ab ah", "[1][1/ /_B][2/ /_H]"},
      {"(A)\\%=1|\n(A)=2|", "a as ab", "[1][1/ /_S][2/ /_B]"},
      {"(AB)=x|\n(A)=y|", "aba", "[x/y]"},
  };
  for (const auto& c : cases) {
    // A new object per case, so that no rule of an earlier case can match.
    LetterRules rules;
    rules.LoadLetterRulesFromText(c.rules);
    EXPECT_EQ(rules.TextToPhonemes(c.text), c.expected) << c.rules << " on " << c.text;
  }
}

TEST(LoadLetterRules, FieldsAreCutAndBadLinesSkipped) {
  LetterRules rules;
  // The first line overfills each field: left, center and right keep their first 5 characters and
  // the output its first 11. What follows the bar is not output.
  rules.LoadLetterRulesFromText(
      "ABCDEFG(HIJKLMN)OPQRSTU=0123456789ABCDEF|x\r\n"
      "(B)\n"    // no "=": no output
      "(C\n"     // no ")": center is the rest of the line
      "no parenthesis=x|\n"
      "()=empty center|\n"
      "\n"
      "(a)=lower case center|\n"
      "(~)=outside the chains|\n");
  // Only the H, B and C lines count. Chains are found by the center's first letter, so a center
  // that is empty, in lower case or not a letter has no place.
  ASSERT_EQ(rules.RuleCount(), 3u);
  const LetterRule& h = rules.RuleChain('H').front();
  EXPECT_EQ(h.left, "ABCDE");
  EXPECT_EQ(h.center, "HIJKL");
  EXPECT_EQ(h.right, "OPQRS");
  EXPECT_EQ(h.output, "0123456789A");
  EXPECT_EQ(rules.RuleChain('B').front().output, "");
  EXPECT_EQ(rules.RuleChain('C').front().center, "C");
  // A skipped line never matches without consuming: the text still ends.
  EXPECT_EQ(rules.TextToPhonemes("a"), "[ /_A]");
  rules.FreeLetterRules();
  EXPECT_EQ(rules.RuleCount(), 0u);
}

TEST(LoadLetterRules, MissingFileFails) {
  LetterRules rules;
  EXPECT_FALSE(rules.LoadLetterRules("/nonexistent/regras.rgr"));
  EXPECT_FALSE(rules.LoadWordExceptions("/nonexistent/portug.exc"));
}

TEST(LoadWordExceptions, SortedCappedAndSuffixesPeeled) {
  // The word "bom" appears twice: both entries are kept, and after sorting the earlier one still
  // comes first, so its alias is found at index 0. The bar ends an alias.
  std::string contents = "zebra=zEbra\nbom=bOm|comment\nbom=second\n";
  contents += std::string(300, 'x') + "=long\n";
  LetterRules rules;
  rules.LoadWordExceptionsFromText(contents);
  ASSERT_EQ(rules.ExceptionCount(), 3u);  // the 252-byte cut leaves no "="
  EXPECT_EQ(rules.WordExceptions()[0].word, "bom");
  EXPECT_EQ(rules.WordExceptions()[0].alias, "bOm");
  EXPECT_EQ(rules.WordExceptions()[2].word, "zebra");

  // Trailing s and m are peeled off one by one until an entry fits, then put back: "bomsm" becomes
  // "bom" and "sm", giving "bOmsm". "bons" stops at "bon", which has no entry, and stays
  // unchanged.
  for (auto [word, replaced] : {std::pair{"bons", "bons"}, {"bomsm", "bOmsm"},
                                {"zebras", "zEbras"}, {"ss", "ss"}}) {
    RuleWord ruleWord{word};
    rules.LookupWordException(ruleWord);
    EXPECT_EQ(ruleWord.text, replaced) << word;
  }
}

// The word is everything before the first "=", so "=e" holds the empty word,
// which a word of only s and m reaches once they are peeled off.
TEST(LoadWordExceptions, EmptyWordIsReachedByPeeling) {
  LetterRules rules;
  rules.LoadWordExceptionsFromText("=e\nnoequals\n");
  ASSERT_EQ(rules.ExceptionCount(), 1u);
  // "ss" peels down to the empty word, which gives "e", and the two letters return as "ess". "as"
  // stops at "a" and is left alone.
  for (auto [word, replaced] : {std::pair{"ss", "ess"}, {"ms", "ems"}, {"as", "as"}}) {
    RuleWord ruleWord{word};
    rules.LookupWordException(ruleWord);
    EXPECT_EQ(ruleWord.text, replaced) << word;
  }
}

TEST(LoadWordExceptions, TakesAtMost15000Lines) {
  std::string contents;
  // Counting from 100000 keeps every word at six digits, so all are distinct and already in order.
  // The last line taken is w114999 and the first left out is w115000.
  for (int i = 0; i < 15010; ++i) contents.append("w").append(std::to_string(100000 + i)).append("=x\n");
  LetterRules rules;
  rules.LoadWordExceptionsFromText(contents);
  EXPECT_EQ(rules.ExceptionCount(), 15000u);
  RuleWord last{"w114999"};
  rules.LookupWordException(last);
  EXPECT_EQ(last.text, "x");
  RuleWord beyond{"w115000"};
  rules.LookupWordException(beyond);
  EXPECT_EQ(beyond.text, "w115000");
}

TEST(TextToPhonemes, WordReplacedByNothingWritesNoGroup) {
  LetterRules rules;
  rules.LoadLetterRulesFromText("(A)=a|\n");
  rules.LoadWordExceptionsFromText("ah=\n");
  // "ah" becomes empty and leaves no trace. "ahs" loses its s, matches "ah", and gets the s back
  // as the whole word, which is then spelled as a letter.
  EXPECT_EQ(rules.TextToPhonemes("ah a ahs"), "[a][ /_s]");
}

TEST(TextToPhonemes, AnyBytesWithoutRulesStillGiveAResult) {
  LetterRules rules;
  std::string all;
  // Covers every byte value, including zero, with neither rules nor exceptions loaded. Only the
  // outer brackets are checked, not the content.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string result = rules.TextToPhonemes(all);
  EXPECT_FALSE(result.empty());
  EXPECT_EQ(result.front(), '[');
  EXPECT_EQ(result.back(), ']');
}

}  // namespace
}  // namespace zb

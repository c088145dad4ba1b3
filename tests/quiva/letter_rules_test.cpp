// Letter-to-phoneme rules and exceptions: parsing, contexts, stress marks,
// and the exception lookup with final S and M.
#include <gtest/gtest.h>

#include <algorithm>

#include "quiva/letter_rules.h"
#include "tests/quiva/quiva_test_support.h"

namespace zb::quiva {
namespace {

using test::Cp;

std::vector<std::string> Apply(const LetterRules& rules, std::string_view word, int stress) {
  std::vector<Item> items;
  rules.ApplyRules(word, stress, items);
  return test::ItemTexts(items);
}

TEST(LetterRulesTest, ParseRuleParts) {
  struct Case {
    const char* line;
    Rule rule;
  };
  const Case cases[] = {
      {"A(B)C=D|", {"A", "B", "C", "D"}},
      {"(B)=b|", {"", "B", "", "b"}},
      {"no parenthesis", {"no pa", "", "", ""}},
      {"L(MM)R", {"L", "MM", "R", ""}},
      {"LEFT67(MATCH6)RIGHT6=0123456789012345678901|", {"LEFT6", "MATCH", "RIGHT",
                                                        "01234567890123456789"}},
  };
  for (const Case& c : cases) {
    const Rule rule = LetterRules::ParseRule(c.line);
    EXPECT_EQ(rule.left, c.rule.left) << c.line;
    EXPECT_EQ(rule.match, c.rule.match) << c.line;
    EXPECT_EQ(rule.right, c.rule.right) << c.line;
    EXPECT_EQ(rule.output, c.rule.output) << c.line;
  }
}

TEST(LetterRulesTest, StressMarkEndItemAndOutputs) {
  LetterRules rules;
  rules.ParseRules("; comment\n(A)=a|\n(B)=b|\n(C)=k|\n(D)=a&w|\n(E)=|\n(F)=0123456789abc|\n"
                   "\nno parenthesis\n");
  EXPECT_EQ(rules.RuleCount(), 6u);  // the lines with an empty match are set aside
  using Items = std::vector<std::string>;
  EXPECT_EQ(Apply(rules, "ABC", 3), (Items{"a", "b", ">k", ""}));
  EXPECT_EQ(Apply(rules, "ABC", 0), (Items{"a", "b", "k", ""}));
  EXPECT_EQ(Apply(rules, "D", 1), (Items{">a", "w", ""}));
  EXPECT_EQ(Apply(rules, "AEB", 2), (Items{"a", ">b", ""}));  // E writes nothing
  EXPECT_EQ(Apply(rules, "F", 0), (Items{"0123456789a", ""}));
  EXPECT_EQ(Apply(rules, "AXA", 0), (Items{"a", "a", ""}));  // no rule for X: dropped
  EXPECT_EQ(Apply(rules, "AD&", 0), (Items{"a", "a", "w", ""}));
}

// An output that names nothing between its "&" separators, or only a
// syllable mark, writes no item: the stress goes to the next phoneme, and
// no end item stands inside the word. "_" outputs are pauses.
TEST(LetterRulesTest, OutputsThatNameNothingWriteNoItem) {
  LetterRules rules;
  rules.ParseRules(Cp("(A)=&a&&w&|\n(B)=¨|\n(C)=k|\n(D)=¨_&_ 30&_x|\n"));
  using Items = std::vector<std::string>;
  EXPECT_EQ(Apply(rules, "A", 1), (Items{">a", "w", ""}));
  EXPECT_EQ(Apply(rules, "BC", 1), (Items{">k", ""}));
  EXPECT_EQ(Apply(rules, "D", 1), (Items{Cp(">¨_ 100"), "_ 30", "_x", ""}));
}

// However long the word, one item carries its stress (a word of 300
// letters once got a stress mark on every letter past the 254th).
TEST(LetterRulesTest, OneStressPerWord) {
  LetterRules rules;
  rules.ParseRules("(A)=a|\n");
  for (int stress : {1, 2, 299}) {
    std::vector<Item> items;
    rules.ApplyRules(std::string(300, 'A'), stress, items);
    ASSERT_EQ(items.size(), 301u);
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const Item& i) { return i.stressed; }), 1)
        << stress;
    EXPECT_TRUE(items[stress - 1].stressed) << stress;
  }
}

TEST(LetterRulesTest, Contexts) {
  struct Case {
    const char* rule;
    const char* word;
    bool applies;  // to the B at its first occurrence
  };
  const Case cases[] = {
      {"%(B)=x|", "BA", true},       {"%(B)=x|", "AB", false},
      {"(B)%=x|", "AB", true},       {"(B)%=x|", "BA", false},
      {"#(B)=x|", "AB", true},       {"#(B)=x|", "CB", false},
      {"](B)=x|", "OB", true},       {"](B)=x|", "EB", false},
      {"_(B)=x|", "B", true},        {"_(B)=x|", "AB", true},   {"_(B)=x|", "CB", false},
      {"|(B)=x|", "NB", true},       {"|(B)=x|", "SB", true},   {"|(B)=x|", "TB", false},
      {"(B)#=x|", "BE", true},       {"(B)#=x|", "BC", false},
      {"(B)&=x|", "BL", true},       {"(B)&=x|", "BT", false},
      {"(B)*=x|", "BT", true},       {"(B)*=x|", "BR", false},  {"(B)*=x|", "B", false},
      {"(B)+=x|", "BI", true},       {"(B)+=x|", "BA", false},
      {"(B)[=x|", "B", true},        {"(B)[=x|", "BT", true},   {"(B)[=x|", "BH", false},
      {"(B)[=x|", "BA", false},
      {"(B)\\%=x|", "BS", true},     {"(B)\\%=x|", "B", true},  {"(B)\\%=x|", "BT", false},
      {"(B)#%=x|", "BA", true},      {"(B)#%=x|", "BAS", false},
      {"A(B)=x|", "AB", true},       {"CA(B)=x|", "CAB", true}, {"CA(B)=x|", "AB", false},
      {"(B)Í=x|", "BÍ", true},
  };
  for (const Case& c : cases) {
    LetterRules rules;
    rules.ParseRules(Cp(std::string(c.rule) + "\n(B)=b|\n"));
    const std::vector<std::string> items = Apply(rules, Cp(c.word), 0);
    const bool applied = std::find(items.begin(), items.end(), "x") != items.end();
    EXPECT_EQ(applied, c.applies) << c.rule << " on " << c.word;
  }
}

// The first rule in file order that matches wins, whether or not its left
// context names the letter before the match (rules are looked up by that
// letter).
TEST(LetterRulesTest, FirstMatchingRuleInFileOrder) {
  LetterRules rules;
  rules.ParseRules(Cp("A(B)=1|\n(B)C=2|\nC(B)=3|\nA(B)=4|\nÁ(B)=5|\n(B)=6|\nX(B)=7|\n"));
  const std::pair<const char*, const char*> cases[] = {
      {"AB", "1"}, {"ABC", "1"}, {"aB", "1"}, {"CBC", "2"}, {"CB", "3"},
      {"ÁB", "5"}, {"B", "6"},   {"XB", "6"}, {"ÉB", "6"},
  };
  for (const auto& [word, output] : cases) {
    const std::string text = Cp(word);
    const std::vector<std::string> items = Apply(rules, text, 0);
    ASSERT_GE(items.size(), 2u) << word;
    EXPECT_EQ(items[items.size() - 2], output) << word;
  }
}

// Rules are also looked up by what follows the match's first letter (a
// second match letter, or a right context that opens with a letter or the
// word's end); the first rule in file order still wins, in any letter case.
TEST(LetterRulesTest, FirstMatchByTheLetterAfter) {
  LetterRules rules;
  rules.ParseRules("(BC)=1|\n(B)A=2|\n(B)%=3|\n(B)#=4|\n(B)=5|\n(CB)=6|\n");
  const std::pair<const char*, const char*> cases[] = {
      {"BC", "1"}, {"Bc", "1"}, {"BCA", "1"}, {"BA", "2"}, {"Ba", "2"},  {"B", "3"},
      {"AB", "3"}, {"BE", "4"}, {"BX", "5"},  {"CB", "6"}, {"CBA", "6"},
  };
  for (const auto& [word, output] : cases) {
    const std::vector<std::string> items = Apply(rules, word, 0);
    ASSERT_GE(items.size(), 2u) << word;
    EXPECT_EQ(items[items.size() - 2], output) << word;
  }
}

TEST(LetterRulesTest, ExceptionsPeelFinalSAndM) {
  LetterRules rules;
  rules.ParseExceptions(Cp("casa=caza\nzebra=ZEBRA|ignored\nsem igual\nsons=sonz\n=VAZIO\n"));
  EXPECT_EQ(rules.LookupException("CASA"), "CAZA");
  EXPECT_EQ(rules.LookupException("CASAS"), "CAZAS");
  EXPECT_EQ(rules.LookupException("CASASM"), "CAZASM");
  EXPECT_EQ(rules.LookupException("ZEBRA"), "ZEBRA");
  EXPECT_EQ(rules.LookupException("CASO"), "CASO");
  EXPECT_EQ(rules.LookupException("SONS"), "SONZ");
  EXPECT_EQ(rules.LookupException("SEM IGUAL"), "SEM IGUAL");
  // Peeling may reach the empty word, which is not looked up.
  EXPECT_EQ(rules.LookupException("SS"), "SS");
}

TEST(LetterRulesTest, FilesAndCapacities) {
  test::TempFolder dir;
  LetterRules rules;
  const std::string good = dir.Write("r.nrl", "(A)=a|\n");
  EXPECT_FALSE(rules.LoadRulesAndExceptions("/nonexistent.nrl", good));
  EXPECT_FALSE(rules.LoadRulesAndExceptions(good, "/nonexistent.exc"));
  std::string many;
  for (int i = 0; i < 15100; ++i) many += "W" + std::to_string(i) + "=X\n";
  many += std::string(300, 'L') + "=Y\n";
  EXPECT_TRUE(rules.LoadRulesAndExceptions(good, dir.Write("e.exc", many)));
  EXPECT_EQ(rules.ExceptionCount(), LetterRules::kExceptionCapacity);
  EXPECT_EQ(rules.LookupException("W14999"), "X");
  EXPECT_EQ(rules.LookupException("W15000"), "W15000");
  rules.ParseExceptions(std::string(300, 'L') + "=Y\n");
  // The line is cut to 255 characters before its "=": a word that ends in "|".
  EXPECT_EQ(rules.LookupException(std::string(255, 'L') + "|"), "");
}

}  // namespace
}  // namespace zb::quiva

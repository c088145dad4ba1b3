/*
 * Checks how ListPhonemeUnits cuts bracketed phoneme text into unit requests. Describe flattens
 * the requests into one line, so that a single string comparison covers their order, kind, stress
 * mode, length factor and pauses. Factors are rounded to two decimals there, which keeps tiny
 * floating-point differences out of the comparison.
 */
#include "tradutor/unit_splitter.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace zb {
namespace {

// "$KA/1/1.00": name, stress mode, factor; "~4000": silence; "rec:_TRACO".
std::string Describe(const std::vector<UnitRequest>& requests) {
  std::string out;
  for (const auto& r : requests) {
    if (!out.empty()) out += ' ';
    char factor[16];
    std::snprintf(factor, sizeof factor, "%.2f", r.factor);
    switch (r.kind) {
      case UnitRequest::Kind::Unit:
        out += r.name + "/" + std::to_string(r.stressMode) + "/" + factor;
        break;
      case UnitRequest::Kind::RecordedSound: out.append("rec:").append(r.name); break;
      case UnitRequest::Kind::Silence: out.append("~").append(std::to_string(r.samples)); break;
    }
  }
  return out;
}

struct SplitCase {
  const char* phonemes;
  const char* units;
};

TEST(UnitSplitter, WordSplitRulesAndGroups) {
  // Stress mode is 1 up to the stressed vowel, 2 for the unit holding the capital vowel and 0
  // after it, as "[trAs]" shows. In "[pay]" the "a" is in both units, the first shortened to 0.60.
  // The "~100" stands between bracketed groups, not between bare words.
  const SplitCase cases[] = {
      {"", ""},
      {"[ /_,]", "~4000"},
      {"[ /_.][ /_:][ /_;]", "~8000 ~100 ~6000 ~100 ~8000"},
      {"[ka][ka]", "$ka/1/1.00 ~100 $ka/1/1.00"},
      {"[k/A/z/a]", "$kAza/2/1.00"},
      {"[trAs]", "$t/1/1.00 $rA/2/1.00 $s/0/1.00"},
      {"[karr]", "$ka/1/1.00 $rr/1/1.00"},
      {"[nha]", "$nha/1/1.00"},
      {"[tcha]", "$tcha/1/1.00"},
      {"[pay]", "$pa/1/0.60 $ay/1/1.00"},
      {"[pa~w]", "$paCIRC/1/0.60 $awTIL/1/1.00"},
      {"[a~w]", "$awTIL/1/1.00"},
      {"[as]", "$a/1/0.70 $s/1/1.00"},
      {"[ /_s]", "_115/1/1.00"},
      {"[se^u]", "$seCIRC/1/1.00 $u/1/1.00"},
      {"[|]", "rec:_TRACO"},
      {"[aaaaaaaaa/aa]", "$aaaaaaaaa/1/1.00 ~100 $aa/1/1.00"},
      {"[ka] [ka]", "$ka/1/1.00 ~100 $ka/1/1.00"},
      {"ka ka", "$ka/1/1.00 $ka/1/1.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(ListPhonemeUnits(c.phonemes)), c.units) << c.phonemes;
}

// With 1 as second argument the comma becomes the sound of its character code, 44, instead of 4000
// samples of silence. The third argument replaces the pause of 100.
TEST(UnitSplitter, SpelledPunctuationIsPlayedAsCharacters) {
  EXPECT_EQ(Describe(ListPhonemeUnits("[ /_,]", 1)), "_44/1/1.00");
  EXPECT_EQ(Describe(ListPhonemeUnits("[ka][ka]", 0, 250)), "$ka/1/1.00 ~250 $ka/1/1.00");
}

TEST(UnitSplitter, StressReturnsToZeroAfterAStressedGroupUntilTheNextWord) {
  EXPECT_EQ(Describe(ListPhonemeUnits("[bA/las][ka]")),
            "$bAla/2/1.00 $s/0/1.00 ~100 $ka/1/1.00");
}

TEST(UnitSplitter, LongGroupsAndWordsAreCut) {
  std::string longWord = "[" + std::string(50, 'a') + "]";
  auto units = ListPhonemeUnits(longWord);
  // Must stop the test on failure, because the next line reads the first element.
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0].name, "$aaaaaaaaaaaa");
  // A text ending inside "_" or a group still ends.
  EXPECT_EQ(Describe(ListPhonemeUnits("[ka/_")), "$ka_/1/1.00");
  EXPECT_EQ(Describe(ListPhonemeUnits("[")), "");
}

}  // namespace
}  // namespace zb

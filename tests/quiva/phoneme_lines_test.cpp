// Phoneme lines: durations with the stress and long-word factors, pitch
// targets from the prosody code, and the repair of missing diphones.
#include <gtest/gtest.h>

#include "quiva/phoneme_lines.h"
#include "quiva/prosody.h"
#include "tests/quiva/quiva_test_support.h"

namespace zb::quiva {
namespace {

using test::Cp;
using Items = std::vector<std::string>;

class PhonemeLinesTest : public ::testing::Test {
 protected:
  PhonemeLinesTest() {
    prosody.ParseProsody(Cp("[DURAÇÃO]\na=80\nb=100\n_,=250\n__=200\n[CHAVES]\n[PROSÓDIA]\n"
                            "TABHERTZ=0,10,20,30,40,100,60,70,80,90\n"),
                         {});
    diphones.ParseDiphoneList(test::FullDiphoneList());
  }
  Items Build(const Items& items, double pitch = 1.0, double duration = 0.6) {
    return builder.BuildPhonemeLines(test::ItemsOf(items), pitch, duration);
  }
  Prosody prosody;
  DiphoneList diphones;
  PhonemeLineBuilder builder{prosody, diphones};
};

TEST_F(PhonemeLinesTest, DurationsAndPitch) {
  EXPECT_EQ(Build({";555|ab", "a", ">b", "a", ""}),
            (Items{";ab", "a 48 50 230", "b 87 80 230", "a 69 50 230", ""}));
  EXPECT_EQ(Build({";555|ba", "b", ">a", ""}), (Items{";ba", "b 60 50 230", "a 69 80 230", ""}));
  // Stressed first phoneme: no first target; stressed last: no last target.
  EXPECT_EQ(Build({";555|a", ">a", ""}), (Items{";a", "a 69 80 230", ""}));
  // A level 0 gives no target at all, and the digits pick their levels.
  EXPECT_EQ(Build({";092|ab", "a", ">b", "a", ""}, 2.0),
            (Items{";ab", "a 48", "b 87 80 414", "a 69 50 92", ""}));
  // The stress factor lasts up to the next syllable mark.
  EXPECT_EQ(Build({";555|abab", ">a", "b", Cp("¨a"), "b", ""}, 1.0, 1.0),
            (Items{";abab", "a 116 80 230", "b 145", "a 80", "b 100 50 230", ""}));
}

// The last word of a phrase reaches its last level even where the word
// alone would not: stressed on its last phoneme (both targets on it) or
// unstressed (on its last phoneme). Inside a phrase, or before a hyphen,
// such a word keeps only the targets it had; a last level equal to the one
// before it adds nothing.
TEST_F(PhonemeLinesTest, ThePhrasesLastWordCarriesItsFinalTone) {
  struct Case {
    Items items;
    std::string lastLine;
  };
  const Case cases[] = {
      {{";538|ba", "b", ">a", ""}, "a 69 40 69 100 184"},
      {{";538|ba", "b", ">a", "", ";555|?", "_?"}, "a 69 40 69 100 184"},
      {{";538|ba", "b", ">a", "", ";555|", "__", ""}, "a 69 40 69 100 184"},
      {{";538|ba", "b", ">a", "", ";555|ab", "a", ""}, "a 69 80 69"},
      {{";538|ba", "b", ">a", "", ";555|-", ""}, "a 69 80 69"},
      {{";533|ba", "b", ">a", ""}, "a 69 80 69"},
      {{";538|ba", "b", "a", ""}, "a 48 50 184"},
      {{";838|ba", "b", "a", ""}, "a 48"},
      {{";538|ba", "b", "a", "", ";555|ab", "a", ""}, "a 48"},
  };
  for (const Case& c : cases) {
    const Items lines = Build(c.items);
    EXPECT_EQ(lines[2], c.lastLine) << c.items.back();
  }
}

// A prosody file may give a code of other than three digits: a missing
// digit gives no target, and the word is still a word.
TEST_F(PhonemeLinesTest, ACodeWithoutThreeDigitsGivesTheTargetsItHas) {
  EXPECT_EQ(Build({";55|ab", "a", ">b", "a", ""}),
            (Items{";ab", "a 48 50 230", "b 87 80 230", "a 69", ""}));
  EXPECT_EQ(Build({";|a", ">a", ""}), (Items{";a", "a 69", ""}));
  EXPECT_EQ(Build({";5555|a", "a", ""}), (Items{";a", "a 48 50 230", ""}));
}

TEST_F(PhonemeLinesTest, LongWordsArePhonemesBeforeTheStressShortened) {
  // The marker's length is the word's letters + 1.
  const std::string nine = ";555|abababab";       // 8 letters: not shortened
  const std::string ten = ";555|ababababa";       // 9 letters: 90 %
  const std::string fourteen = ";555|ababababababa";  // 13 letters: 80 %
  EXPECT_EQ(Build({nine, "b", ">a", "b", ""}, 1.0, 1.0)[1], "b 100 50 230");
  EXPECT_EQ(Build({ten, "b", ">a", "b", ""}, 1.0, 1.0)[1], "b 90 50 230");
  EXPECT_EQ(Build({fourteen, "b", ">a", "b", ""}, 1.0, 1.0)[1], "b 80 50 230");
  EXPECT_EQ(Build({fourteen, "b", ">a", "b", ""}, 1.0, 1.0)[3], "b 145 50 230");
}

TEST_F(PhonemeLinesTest, Pauses) {
  EXPECT_EQ(Build({";555|,", "_,", ";555|", "__", "", "_", "_ 30", "__"}, 1.0, 1.0),
            (Items{";,", "_ 250 50 230", ";", "_ 200 50 230", "", "_ 100", "_ 30", "_ 200"}));
}

TEST_F(PhonemeLinesTest, MissingDiphonesGetBridges) {
  diphones.ParseDiphoneList("! comment\n* comment\n; comment\n_-a\na b 1234\nb-_\n_ _\nr2-_\n");
  // b-a is missing and there is no b-y: a silence bridge.
  EXPECT_EQ(Build({";555|ba", "a", "b", "a", ""}),
            (Items{";ba", "a 48 50 230", "b 60", "_ 50", "a 48", ""}));
  diphones.ParseDiphoneList("_-a\na-b\nb-y\n_-_\n");
  EXPECT_EQ(Build({";555|ba", "a", "b", "a", ""}),
            (Items{";ba", "a 48 50 230", "b 60", "y 50", "a 48", ""}));
  // After r2 with an r2-_ diphone, always a silence.
  diphones.ParseDiphoneList("r2-_\nr2-y\n_-r2\n");
  EXPECT_EQ(Build({";555|r", "r2", "", ";555|a", "a", ""})[4], "_ 50");
  EXPECT_EQ(builder.currentPhoneme(), "");
}

TEST(DiphoneListTest, LinesToPairs) {
  DiphoneList list;
  EXPECT_FALSE(list.LoadDiphoneList("/nonexistent/portug.dfn"));
  list.ParseDiphoneList("  a b  \na-B 1234 x\nR2\t_\nlh@ 12\n!x y\n\n  ;c d\nm2--en 5\n");
  EXPECT_EQ(list.size(), 5u);
  EXPECT_TRUE(list.Holds("a", "b"));
  EXPECT_TRUE(list.Holds("A", "B"));
  EXPECT_TRUE(list.Holds("r2", "_"));
  EXPECT_TRUE(list.Holds("lh@", "2"));  // "2" is a token character
  EXPECT_TRUE(list.Holds("m2", "en"));
  EXPECT_FALSE(list.Holds("x", "y"));
  EXPECT_FALSE(list.Holds("c", "d"));
  // Pairs that are prefixes of each other, or split at another place.
  list.ParseDiphoneList("a bc\nab c\na b\n");
  EXPECT_TRUE(list.Holds("a", "bc"));
  EXPECT_TRUE(list.Holds("AB", "c"));
  EXPECT_TRUE(list.Holds("a", "b"));
  EXPECT_FALSE(list.Holds("a", "bcd"));
  EXPECT_FALSE(list.Holds("a", ""));
  EXPECT_FALSE(list.Holds("abc", ""));
  EXPECT_FALSE(list.Holds("", "b"));
}

}  // namespace
}  // namespace zb::quiva

// The prosody file (sections, messages, capacities) and the phrase codes.
#include <gtest/gtest.h>

#include "quiva/prosody.h"
#include "tests/quiva/quiva_test_support.h"

namespace zb::quiva {
namespace {

using test::Cp;
using test::Utf8;
using Items = std::vector<std::string>;

// The return value and the messages are kept apart because a parse can succeed and still report
// something.
struct Loaded {
  bool ok = false;
  std::vector<std::string> messages;  // UTF-8
};

// The caller owns the Prosody, so a test can parse twice into one object and look at what the
// second parse leaves.
Loaded Parse(Prosody& prosody, const std::string& utf8) {
  Loaded loaded;
  loaded.ok = prosody.ParseProsody(Cp(utf8), [&](std::string_view text) {
    loaded.messages.push_back(Utf8(text));
  });
  return loaded;
}

// The least text that loads: all three headings must be there, though nothing need stand under
// them.
const char* const kMinimal = "[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n";

TEST(ProsodyFileTest, SectionsAndValues) {
  Prosody prosody;
  const Loaded loaded = Parse(prosody,
                              "; comment\n[DURAÇÃO]\na = 80\n*star\n_,=250\nlongname=70\n"
                              "[CHAVES]\n não = ng\nde=PRX\n"
                              "[PROSÓDIA]\nhertz=200\nTABHERTZ=0,10,20,30,40,100,60,70,80,90\n"
                              " |xx|.. = ?21\nAAAA|B=123\n");
  ASSERT_TRUE(loaded.ok);
  EXPECT_TRUE(loaded.messages.empty());
  EXPECT_EQ(prosody.PhonemeDuration("a"), 80);
  EXPECT_EQ(prosody.PhonemeDuration("_,"), 250);
  EXPECT_EQ(prosody.PhonemeDuration("lo"), 70);  // names keep two characters
  // The name looked up is not cut as the stored one was, so "longname" misses "lo" and gets 100,
  // the duration of an unknown name.
  EXPECT_EQ(prosody.PhonemeDuration("longname"), 100);
  EXPECT_EQ(prosody.PhonemeDuration("A"), 100);  // letter case matters
  EXPECT_EQ(prosody.PhonemeDuration(""), 100);
  EXPECT_EQ(prosody.LookupKeyword(Cp("Não")), "NG");
  EXPECT_EQ(prosody.LookupKeyword(Cp("NÃO")), "NG");
  // A keyword's class keeps two characters, so PRX is stored as PR.
  EXPECT_EQ(prosody.LookupKeyword("de"), "PR");
  EXPECT_EQ(prosody.LookupKeyword("casa"), "");
  EXPECT_EQ(prosody.basePitch(), 200);
  // The digit is an index into TABHERTZ counted from 0: '5' picks the sixth value, 100.
  EXPECT_EQ(prosody.PitchLevel('5'), 100);
  EXPECT_EQ(prosody.PitchLevel('x'), 0);
  ASSERT_EQ(prosody.rules().size(), 2u);
  EXPECT_EQ(prosody.rules()[0].previous, "");
  EXPECT_EQ(prosody.rules()[0].current, "XX");
  EXPECT_EQ(prosody.rules()[0].next, "..");
  EXPECT_EQ(prosody.rules()[0].code, "?21");
  // A rule's class keeps three characters, so AAAA becomes AAA; without a second bar the next
  // class stays empty.
  EXPECT_EQ(prosody.rules()[1].previous, "AAA");
  EXPECT_EQ(prosody.rules()[1].current, "B");
  EXPECT_EQ(prosody.rules()[1].next, "");
}

// The first line of a name counts, and the lines read before a bad one
// keep their durations.
TEST(ProsodyFileTest, DurationsOfRepeatedNamesAndOfAFileThatFails) {
  Prosody prosody;
  ASSERT_TRUE(Parse(prosody, "[DURAÇÃO]\nb=60\na=80\nab=90\na=70\n[CHAVES]\n[PROSÓDIA]\n").ok);
  EXPECT_EQ(prosody.PhonemeDuration("a"), 80);
  EXPECT_EQ(prosody.PhonemeDuration("ab"), 90);
  EXPECT_EQ(prosody.PhonemeDuration("b"), 60);
  // The explicit length keeps the zero byte in the name, which then has two characters and must
  // not match the stored "a".
  EXPECT_EQ(prosody.PhonemeDuration(std::string_view("a\0", 2)), 100);
  EXPECT_FALSE(Parse(prosody, "[DURAÇÃO]\na=80\nno equals sign\n").ok);
  EXPECT_EQ(prosody.PhonemeDuration("a"), 80);
}

// A reload starts from nothing: a file without pitch levels or base pitch
// must not keep those of the file read before it.
TEST(ProsodyFileTest, AReloadKeepsNothingOfTheFileBefore) {
  Prosody prosody;
  ASSERT_TRUE(Parse(prosody, "[DURAÇÃO]\na=80\n[CHAVES]\nde=PR\n"
                             "[PROSÓDIA]\nhertz=200\nTABHERTZ=5,5,5,5,5,5,5,5,5,5\nA|B=1\n")
                  .ok);
  ASSERT_TRUE(Parse(prosody, kMinimal).ok);
  EXPECT_EQ(prosody.PhonemeDuration("a"), 100);
  EXPECT_EQ(prosody.LookupKeyword("de"), "");
  EXPECT_NE(prosody.basePitch(), 200);
  EXPECT_EQ(prosody.PitchLevel('3'), 0);
  EXPECT_TRUE(prosody.rules().empty());
}

TEST(ProsodyFileTest, ErrorsShowTheirMessages) {
  struct Case {
    std::string contents;
    bool ok;
    const char* message;
  };
  // A line without an equals sign ends the load, while the bad number in a=8x is reported and the
  // load still succeeds. With several sections absent only one message comes: after a lone
  // [DURAÇÃO] it is the one about the keywords.
  const Case cases[] = {
      {"", false, "Duração dos difones errada ou ausente"},
      {"[DURAÇÃO]\na 80\n[CHAVES]\n[PROSÓDIA]\n", false,
       "Configuração da prosódia: fonema errado: a 80"},
      {"[DURAÇÃO]\na=8x\n[CHAVES]\n[PROSÓDIA]\n", true,
       "Configuração da prosódia: fonema errado: a=8x"},
      {"[DURAÇÃO]\n", false, "Prosódia: palavras chaves ausentes"},
      {"[DURAÇÃO]\n[CHAVES]\npalavra\n[PROSÓDIA]\n", false,
       "Configuração da prosódia: chave errada: palavra"},
      {"[DURAÇÃO]\n[CHAVES]\n", false, "Prosódia: especificações ausentes"},
      {"[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n|xx|\n", false,
       "Configuração da prosódia: chave errada: |XX|"},
      // Sections may come in any order: each is looked for from the start.
      {"[PROSÓDIA]\n[CHAVES]\n[DURAÇÃO]\n", true, nullptr},
  };
  for (const Case& c : cases) {
    Prosody prosody;
    const Loaded loaded = Parse(prosody, c.contents);
    EXPECT_EQ(loaded.ok, c.ok) << c.contents;
    if (c.message) {
      // This check is fatal because messages[0] below needs an entry.
      ASSERT_EQ(loaded.messages.size(), 1u) << c.contents;
      EXPECT_EQ(loaded.messages[0], c.message);
    } else {
      EXPECT_TRUE(loaded.messages.empty());
    }
  }
  Prosody prosody;
  Loaded missing;
  EXPECT_FALSE(prosody.LoadProsody("/nonexistent/portug.pro", [&](std::string_view text) {
    missing.messages.push_back(Utf8(text));
  }));
  EXPECT_EQ(missing.messages, (std::vector<std::string>{"Configuração da prosódia não foi achada"}));
  // A bad duration is stored as 100.
  Parse(prosody, "[DURAÇÃO]\na=8x\n[CHAVES]\n[PROSÓDIA]\n");
  EXPECT_EQ(prosody.PhonemeDuration("a"), 100);
}

// Lines beyond a table's capacity are dropped without failing the load. The loops must write at
// least as many lines as the tables hold: a capacity raised above 150, 1200 or 400 would leave its
// table short and fail the test.
TEST(ProsodyFileTest, TablesStopAtTheirCapacities) {
  std::string contents = "[DURAÇÃO]\n";
  for (int i = 0; i < 150; ++i) contents += "d" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  contents += "[CHAVES]\n";
  for (int i = 0; i < 1200; ++i) contents += "W" + std::to_string(i) + "=K\n";
  contents += "[PROSÓDIA]\n";
  for (int i = 0; i < 400; ++i) contents += "|" + std::to_string(i) + "|=111\n";
  Prosody prosody;
  ASSERT_TRUE(Parse(prosody, contents).ok);
  EXPECT_EQ(prosody.durations().size(), Prosody::kDurationCapacity);
  EXPECT_EQ(prosody.keywords().size(), Prosody::kKeywordCapacity);
  EXPECT_EQ(prosody.rules().size(), Prosody::kRuleCapacity);
}

TEST(PhraseTest, SplitPhrases) {
  Prosody prosody;
  Parse(prosody, "[DURAÇÃO]\n[CHAVES]\nnão=NG\n[PROSÓDIA]\n");
  EXPECT_EQ(test::PhraseTexts(prosody.SplitPhrases("casa")), (Items{"[--]", "[XX]casa"}));
  EXPECT_EQ(test::PhraseTexts(prosody.SplitPhrases(Cp("Não, sim! ... ok?"))),
            (Items{"[--]", Cp("[NG]Não"), "[,,],", "[XX]sim", "[!!]!", "[--]", "[.-].", "[--]",
                   "[XX]ok", "[?\?]?", "[--]"}));
  EXPECT_EQ(test::PhraseTexts(prosody.SplitPhrases("   ")), (Items{"[--]"}));
}

TEST(PhraseTest, AssignProsodyCodes) {
  Prosody prosody;
  Parse(prosody, kMinimal);
  EXPECT_EQ(test::CodedTexts(prosody.AssignProsodyCodes(prosody.SplitPhrases("Bom dia."))),
            (Items{"555|", "555|Bom", "555|dia", "555|.", "555|"}));

  Parse(prosody, "[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n|XX|--=?21\n|XX|..=?31\n--|XX|=677\n|..|=?44\n");
  // A "?" in a rule's code takes the last digit of the code before it. "Bom" follows "--" and gets
  // 677; "dia" stands before ".." and its ?31 becomes 731; the full stop's ?44 then becomes 144.
  // The empty item after it fits no rule and gets 555, and "Sim" follows "--" again.
  EXPECT_EQ(test::CodedTexts(prosody.AssignProsodyCodes(prosody.SplitPhrases("Bom dia. Sim"))),
            (Items{"555|", "677|Bom", "731|dia", "144|.", "555|", "677|Sim"}));

  // A class of one letter is the whole class, and the word keeps its letters.
  Parse(prosody, "[DURAÇÃO]\n[CHAVES]\ncasa=A\n[PROSÓDIA]\n|A|=123\n");
  EXPECT_EQ(test::CodedTexts(prosody.AssignProsodyCodes(prosody.SplitPhrases("casa"))),
            (Items{"555|", "123|casa"}));

  // A rule with every class empty placed first applies to every item.
  Parse(prosody, "[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n||=123\n|XX|=999\n");
  // The words fit |XX| as well, so a 999 here would mean that a later rule had won over the first
  // one that fits.
  for (const std::string& coded :
       test::CodedTexts(prosody.AssignProsodyCodes(prosody.SplitPhrases("a b. c"))))
    EXPECT_TRUE(coded.starts_with("123|")) << coded;
}

}  // namespace
}  // namespace zb::quiva

/*
 * Shows the yearly report and the instructions on a recording input and output and compares the
 * steps in order, colours and pauses included. ShowYearReport first appends the state to the log
 * and then speaks it, leaving out or changing lines according to the numbers; ShowInstructions
 * repeats its text until Enter. The reports start from the reset state, so each test sets only the
 * fields it is about.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/cp1252.h"
#include "tests/game/game_fixture.h"

namespace zb {
namespace {

using Steps = std::vector<std::string>;

// Line and Say stand for two kinds of step: the report builds one sentence from "say:" pieces and
// finishes it with a "line:".
std::string Line(std::string_view text) { return "line:" + std::string(text); }
std::string Say(std::string_view text) { return "say:" + std::string(text); }

TEST(YearReport, FirstReportOfAGame) {
  test::GameFixture fixture;
  fixture.game.ShowYearReport();
  const Steps expected = {
      "clear", "back:1", "plainline:VALDORIM", "back:0", "plainline:", "colour:14",
      Line(test::Cp("Senhor Barão:")),
      Line(test::Cp("Vossa mercê está agora com 21 anos.")),
      Say(test::Cp("No último ano ")), Say(test::Cp("ninguém morreu de fome, ")), Line("5 chegaram."),
      Line(test::Cp("A população é de 100.")),
      Line("A colheita foi de 3 almudes por alqueire."),
      Line("Os ratos comeram 200 almudes."),
      Line(test::Cp("Há 2800 almudes no estoque.")),
      Line("A cidade tem agora 1000 alqueires."),
      "colour:15"};
  EXPECT_EQ(fixture.io.steps, expected);
  // The record is appended before the report.
  EXPECT_EQ(test::ReadFileText(fixture.game.log().path()),
            FormatYearLogRecord(fixture.game.state()));
}

// A log that cannot be written is said once, after the report, and the
// records written before and after it stay whole.
TEST(YearReport, UnwritableLogIsSaidOnceAndTheGameGoesOn) {
  test::GameFixture fixture;
  const std::string path = fixture.game.log().path();
  // The same sentence is needed in two encodings: converted for the game's window, and as plain
  // source text for standard error, which is checked further down.
  const std::string problem =
      test::Cp("O registro do jogo não pode ser gravado: o arquivo é um link simbólico.");
  fixture.game.ShowYearReport();
  std::filesystem::remove(path);
  // The link's target does not exist, so an append that followed the link would create it. The
  // check on "elsewhere" later shows that it did not.
  std::filesystem::create_symlink(fixture.folder.File("elsewhere"), path);
  testing::internal::CaptureStderr();
  fixture.game.ShowYearReport();
  EXPECT_EQ(fixture.io.steps.back(), Line(problem));
  // Two more failing years, which must not say the problem again.
  for (int year = 0; year < 2; ++year) fixture.game.ShowYearReport();
  const std::string errors = testing::internal::GetCapturedStderr();
  const Steps lines = fixture.io.StepsOf("line:");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), problem), 1);
  EXPECT_NE(errors.find("gravado: o arquivo é um link simbólico. (" + path), std::string::npos)
      << errors;
  EXPECT_FALSE(std::filesystem::exists(fixture.folder.File("elsewhere")));

  std::filesystem::remove(path);
  fixture.game.ShowYearReport();
  // Once the link is gone, logging resumes by itself. The new file holds one record only: the
  // years that failed are not kept and written later.
  EXPECT_EQ(test::ReadFileText(path), FormatYearLogRecord(fixture.game.state()));
}

TEST(YearReport, DeathsPlagueNoHarvestNoRats) {
  test::GameFixture fixture;
  GameState& state = fixture.game.state();
  state.deaths = 12;
  state.plague = true;
  // A harvest of 0 drops its line altogether, while 0 eaten by the rats is still reported. The
  // plague line takes its place after the population, so there are again eight lines.
  state.harvest = 0;
  state.ratsAte = 0;
  fixture.game.ShowYearReport();
  const Steps lines = fixture.io.StepsOf("line:");
  const Steps expected = {
      test::Cp("Senhor Barão:"), test::Cp("Vossa mercê está agora com 21 anos."), test::Cp("5 chegaram."),
      test::Cp("A população é de 100."), test::Cp("Infelizmente, a peste negra dizimou metade de nosso povo."),
      test::Cp("Os ratos comeram 0 almudes."), test::Cp("Há 2800 almudes no estoque."),
      test::Cp("A cidade tem agora 1000 alqueires.")};
  EXPECT_EQ(lines, expected);
  // Index 1 because the "say:" piece before it opens the sentence.
  EXPECT_EQ(fixture.io.StepsOf("say:")[1], "12 morreram de fome, ");
}

TEST(YearReport, AboveTwoHundredFiftyStopsAfterThePopulation) {
  // The limit itself still gets the full report; one person more ends it.
  for (int32_t population : {250, 251}) {
    test::GameFixture fixture;
    fixture.game.state().population = population;
    fixture.game.ShowYearReport();
    const Steps& steps = fixture.io.steps;
    const bool stopped = population > 250;
    // A stopped report also skips the return to colour 15, so the population line is the last
    // step.
    EXPECT_EQ(steps.back(), stopped ? Line(test::Cp("A população é de 251.")) : "colour:15");
    EXPECT_EQ(fixture.io.StepsOf("line:").size(), stopped ? 4u : 8u);
  }
}

TEST(Instructions, RepeatUntilEnterAndDiscardKeysTypedAhead) {
  test::GameFixture fixture;
  // Enter and 'b' are pressed while the text is spoken: discarded. Then 'x'
  // and 'q' each start the text again; then Enter ends it.
  fixture.io.keys = {13, 'b', 'x', 'q', 13};
  // Covers the first 13 and 'b'. An Enter pressed before the text has ended must not count as
  // having read it.
  fixture.io.keysTypedAhead = 2;
  fixture.game.ShowInstructions();
  // Discarded keys are recorded as well, so all five appear, in the order they were taken.
  EXPECT_EQ(fixture.io.StepsOf("key:"), (Steps{"13", "98", "120", "113", "13"}));
  const Steps lines = fixture.io.StepsOf("line:");
  // Eleven lines a telling: the first one, then one more each for 'x' and 'q'.
  ASSERT_EQ(lines.size(), 3 * 11u);
  EXPECT_EQ(lines[0], test::Cp("Este programa permite que você seja o barão de uma pequena cidade"));
  EXPECT_EQ(lines[9], test::Cp("Sempre que precisar aperte Interrogação para dicas ou Enter para status."));
  EXPECT_EQ(lines[10], "Aperte Enter.");
  const Steps ending(fixture.io.steps.end() - 3, fixture.io.steps.end());
  EXPECT_EQ(ending, (Steps{"click", "silence", "pause:1000"}));
}

}  // namespace
}  // namespace zb

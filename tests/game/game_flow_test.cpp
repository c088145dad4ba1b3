/*
 * Plays games through a recording input and output and checks the recorded steps, the final state
 * and the log file. Keys come from `keys`; number questions use up the queued `answers` first and
 * then call `player`, which may also change the state while its question is pending. The tests of
 * endings go through PlayToTheEnd and compare what follows the hyphen rule with EndingSteps. The
 * generator starts at seed 0 unless a test or the game's argument changes it, so a game with the
 * same answers repeats exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/cp1252.h"
#include "platform/program_exit.h"
#include "tests/game/game_fixture.h"
#include "tests/game/seed_search.h"

namespace zb {
namespace {

using Steps = std::vector<std::string>;

// Prompts are matched whole, trailing space included, and in the encoding test::Cp gives, so a
// changed wording in the game makes CarefulBaron report an unexpected question.
const std::string kBuy = test::Cp("Quantos alqueires vossa mercê quer comprar? ");
const std::string kSell = test::Cp("Quantos alqueires vossa mercê quer vender? ");
const std::string kFood = test::Cp("Quantos almudes reservo para alimentar o povo: ");
const std::string kSow = test::Cp("Quantos alqueires vossa mercê deseja semear? ");
// Recorded as "plainline:", so searches for "line:" steps do not pick it up.
constexpr std::string_view kRule = "plainline:---------------------------------";

// Runs a whole game and returns the lines from the hyphen rule on.
Steps PlayToTheEnd(test::GameFixture& fixture) {
  // The game may leave by throwing ProgramExit instead of returning. Catching it here lets the
  // tests look at the state and the log afterwards; an exit code other than 0 fails the test.
  try {
    fixture.game.RunGame();
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  const Steps& steps = fixture.io.steps;
  auto rule = std::find(steps.begin(), steps.end(), kRule);
  // Without a rule this fails but does not stop, and the returned list is empty, so the caller's
  // comparison fails too.
  EXPECT_NE(rule, steps.end());
  return Steps(rule, steps.end());
}

Steps EndingSteps(std::string_view first, std::string_view second) {
  // The two messages differ by ending; the rest is the same for each. The speech is silenced and a
  // second passes before "Fim do Jogo", and a line is read before the window closes.
  return {std::string(kRule), "line:" + std::string(first), "line:" + std::string(second),
          "silence", "pause:1000", "line:Fim do Jogo", "textline", "close"};
}

// A careful baron: no trade, everybody fed, as much sown as allowed, and at
// most `largestTown` people kept alive.
std::function<std::string(std::string_view)> CarefulBaron(Game& game, int32_t largestTown = 200) {
  return [&game, largestTown](std::string_view prompt) -> std::string {
    const GameState& s = game.state();
    if (prompt == kBuy || prompt == kSell) return "0";
    if (prompt == kFood) {
      const int32_t wanted = std::min(s.population, largestTown) * 20;
      // The lower bound of 1 matters because an answer of 0 starts the revolution. 200 almudes are
      // held back for sowing: with 100 people and 2800 in stock, 2000 are wanted, 2600 may go, and
      // the answer is 2000.
      return std::to_string(std::max(1, std::min(wanted, s.stock - 200)));
    }
    if (prompt == kSow) {
      // These are the limits AskSowing checks: land, ten alqueires a person, and two an almude
      // with one almude kept. After feeding 2000 of 2800, that is 1000, 1000 and 1598, so 1000. A
      // refused answer would be asked again and answered the same way without end. The 64-bit
      // products cannot overflow.
      const int64_t most = std::min<int64_t>({s.acres, int64_t{s.population} * 10,
                                              (int64_t{s.stock} - 1) * 2});
      return std::to_string(most);
    }
    ADD_FAILURE() << "unexpected question " << prompt;
    return "0";
  };
}

TEST(GameFlow, StartShowsTheTitleAndSkipsInstructionsOnOtherKeys) {
  test::GameFixture fixture;
  std::filesystem::create_directories(fixture.folder.path());
  test::ReadFileText(fixture.game.log().path());
  // Leaves a file behind so that the check below proves StartGame deletes it, not merely that none
  // was written.
  fixture.game.AppendYearLog();  // an old game's log
  fixture.io.keys = {'n'};
  fixture.game.StartGame();
  const Steps expected = {"start", "back:1", "line:VALDORIM", "back:0", "plainline:",
                          std::string(test::Cp("say:Você precisa de instruções? ")), "keyspoken:110",
                          "plainline:n"};
  EXPECT_EQ(fixture.io.steps, expected);
  EXPECT_FALSE(std::filesystem::exists(fixture.game.log().path()));
  EXPECT_EQ(fixture.game.state().population, 100);
}

TEST(GameFlow, InstructionsOnSAndFunctionKeysLeaveNothingBehind) {
  struct Case {
    std::deque<uint8_t> keys;
    bool instructions;
  };
  // The 13 after 's' or 'S' is the Enter that ends the instructions. A function key arrives as two
  // bytes, 0 and then a code; if only the 0 were read, the 59 would stay in the queue and answer a
  // later question.
  const Case cases[] = {{{'s', 13}, true}, {{'S', 13}, true}, {{0, 59}, false}, {{13}, false}};
  for (const Case& c : cases) {
    test::GameFixture fixture;
    fixture.io.keys = c.keys;
    fixture.game.StartGame();
    const bool shown = !fixture.io.StepsOf("line:Aperte Enter.").empty();
    EXPECT_EQ(shown, c.instructions) << int(c.keys.front());
    EXPECT_TRUE(fixture.io.keys.empty()) << int(c.keys.front());
  }
}

TEST(GameFlow, OnlyAFirstArgumentOfROrLowerRSeeds) {
  struct Case {
    std::vector<std::string> arguments;
    bool seeds;
  };
  // The argument must match exactly: a doubled letter, a dash or a trailing blank does not count,
  // and an "r" in second place is ignored.
  const Case cases[] = {{{"R"}, true},  {{"r"}, true},        {{"r", "x"}, true},
                        {{}, false},    {{"RR"}, false},      {{"-r"}, false},
                        {{"x", "r"}, false}, {{"R "}, false}};
  for (const Case& c : cases) {
    test::GameFixture fixture(c.arguments);
    fixture.clock.time = LocalDateTime{2024, 5, 6, 1, 1, 2, 3, 456};
    fixture.io.keys = {'n'};
    fixture.game.StartGame();
    // Milliseconds since midnight: 01:02:03.456 gives 3723 seconds, so 3723456. The date has no
    // part in it.
    const uint32_t clockSeed = ((1 * 60 + 2) * 60 + 3) * 1000 + 456;
    EXPECT_EQ(fixture.game.state().age, 21);
    EXPECT_EQ(fixture.random.RandomSeed(), c.seeds ? clockSeed : 0u)
        << (c.arguments.empty() ? "" : c.arguments.front());
  }
}

TEST(GameFlow, RevolutionWhenNoFoodIsGiven) {
  test::GameFixture fixture;
  fixture.io.keys = {'n'};
  // Buy, sell, food. The zero for food ends the game before the sowing question and before the
  // year is computed, so the age stays 21.
  fixture.io.answers = {"0", "0", "0"};
  const Steps ending = PlayToTheEnd(fixture);
  EXPECT_EQ(ending, EndingSteps(test::Cp("Revolução! O povo faminto invade seu castelo."),
                                test::Cp("A morte será o seu destino!")));
  EXPECT_TRUE(fixture.io.StepsOf("say:" + std::string(kSow)).empty());
  EXPECT_EQ(fixture.game.state().age, 21);
}

TEST(GameFlow, EverybodyDiesWhenTheFoodFeedsNobody) {
  test::GameFixture fixture;
  fixture.io.keys = {'n'};
  // A person eats 20 almudes, so 19 feed nobody, yet the answer is not zero and no revolution
  // comes. The year is computed, which is why the age reaches 22.
  fixture.io.answers = {"0", "0", "19", "0"};
  const Steps ending = PlayToTheEnd(fixture);
  EXPECT_EQ(ending, EndingSteps(test::Cp("Todo seu povo morreu."),
                                test::Cp("Sem ninguém para servi-lo, vossa mercê definha até a morte.")));
  EXPECT_EQ(fixture.game.state().population, 0);
  EXPECT_EQ(fixture.game.state().age, 22);
}

// The town is given vast lands in its first year, so people flock in.
TEST(GameFlow, PromotionAboveTwoHundredFifty) {
  test::GameFixture fixture;
  // The search must make the draws in the game's own order: the land price comes first, and only
  // then the year's events. Without that first draw the seed found would give a different year.
  auto seed = test::FindSeed([](RandomGenerator& r) {
    r.NextRandom(17);  // the land price
    return test::NextYearIs(r, {1, 1, 1, false});
  });
  ASSERT_TRUE(seed);
  fixture.random.SetRandomSeed(*seed);
  fixture.io.keys = {'n'};
  fixture.io.answers = {"0", "0", "2000"};
  // The three queued answers are used up by then, so only the sowing question gets here. It is the
  // last one before the year is computed, so the land and food set now count for the year without
  // passing the checks on answers.
  fixture.io.player = [&](std::string_view prompt) {
    EXPECT_EQ(prompt, kSow);
    fixture.game.state().acres = 100000;
    fixture.game.state().foodGiven = 100000;
    return std::string("0");
  };
  const Steps ending = PlayToTheEnd(fixture);
  EXPECT_EQ(ending, EndingSteps(test::Cp("Senhor Barão, nossas efusivas congratulações."),
                                test::Cp("Vossa mercê foi promovido a primeiro ministro do controle da natalidade!")));
  EXPECT_GT(fixture.game.state().population, 250);
  EXPECT_EQ(fixture.game.state().age, 22);
}

// Seventy computed years; in the last one the town grows past 250, which at
// age 91 no longer counts: old age comes first.
TEST(GameFlow, NaturalDeathAtNinetyOneEvenWithAPromotionDue) {
  test::GameFixture fixture;
  fixture.io.keys = {'n'};
  auto careful = CarefulBaron(fixture.game);
  int sowingQuestions = 0;
  fixture.io.player = [&](std::string_view prompt) {
    GameState& s = fixture.game.state();
    if (prompt == kSow) ++sowingQuestions;
    // Changed at the last question of the last year, after the food was given. 1000000 almudes
    // would feed 50000 people, so nobody starves and the town stays above 250 for the final
    // report.
    if (prompt == kSow && s.age == 90) {
      s.population = 1000;
      s.foodGiven = 1000000;
    }
    return careful(prompt);
  };
  const Steps ending = PlayToTheEnd(fixture);
  EXPECT_EQ(ending, EndingSteps(test::Cp("Senhor Barão: a Mãe Natureza é inflexível e soberana."),
                                test::Cp("Neste seu funeral aceite nossas humildes homenagens.")));
  EXPECT_EQ(fixture.game.state().age, 91);
  // One question for each year from age 21 to 91; a refused answer would raise the count.
  EXPECT_EQ(sowingQuestions, 70);
  EXPECT_GT(fixture.game.state().population, 250);
  // The last report stopped after the population line.
  const Steps reportLines = fixture.io.StepsOf("line:A popula");
  // 71 is the opening report plus one after each of the 70 years.
  EXPECT_EQ(reportLines.size(), 71u);
}

// buy 0, sell 0, food 2000, sow 1000, then the revolution: two records, the
// second one the first year's outcome from seed 0 after the click's draws.
TEST(GameFlow, LogAfterAShortGame) {
  test::GameFixture fixture;
  // Puts the generator where the real start-up leaves it, so this game matches the one in the
  // whole-program test.
  for (int i = 0; i < 65; ++i) fixture.random.NextRandom(60);
  fixture.io.keys = {'n'};
  fixture.io.answers = {"0", "0", "2000", "1000", "0", "0", "0"};
  PlayToTheEnd(fixture);
  // The numbers follow from the answers: 2800 - 2000 food - 500 seed + 5000 harvest - 75 for the
  // rats = 5225, and 100 people + 6 arrivals, halved by the plague, = 53. The second year ends in
  // revolution before it is computed, so it adds no record.
  const std::string kSecondRecord = test::Cp(
      "Idade:                 22\r\n"
      "Valor do alqueire:     18\r\n"
      "Alqueires vendidos:    0\r\n"
      "Alqueires comprados:   0\r\n"
      "Alqueires semeados:    1000\r\n"
      "Colheita:              5000\r\n"
      "Colheita por alqueire: 5\r\n"
      "Ratos comeram:         75\r\n"
      "Alimento fornecido:    2000\r\n"
      "Ocorreu praga:         TRUE\r\n"
      "Chegados:              6\r\n"
      "Mortos:                0\r\n"
      "População:             53\r\n"
      "Alqueires:             1000\r\n"
      "Estocados:             5225\r\n"
      "-----------------------------------\r\n");
  GameState first;
  ResetGameState(first);
  EXPECT_EQ(test::ReadFileText(fixture.game.log().path()),
            FormatYearLogRecord(first) + std::string(kSecondRecord));
  EXPECT_EQ(fixture.game.state().landPrice, 20);  // the second year's price
}

}  // namespace
}  // namespace zb

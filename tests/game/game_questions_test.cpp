/*
 * Puts single questions to the game and checks what it accepts, what it says on a refusal and how
 * the answer changes the state. AskNumber turns a typed line into a number and repeats the
 * question until it gets one; AskTrade, AskFood and AskSowing build on it and add their own
 * limits. Each test queues its answers before the call, invalid ones first and an acceptable one
 * last, since a refusal leads to another question. The fixture starts each test with 100 people,
 * 1000 alqueires and 2800 almudes.
 */
#include <gtest/gtest.h>

#include "game/compose_text.h"
#include "tests/support/cp1252.h"
#include "tests/game/game_fixture.h"
#include "tests/game/seed_search.h"

namespace zb {
namespace {

using Steps = std::vector<std::string>;

constexpr std::string_view kPrompt = "Quantos? ";
const std::string kSell = test::Cp("Quantos alqueires vossa mercê quer vender? ");
// Selling, feeding and sowing refuse a negative number with these words. Buying says "escutar"
// instead of "ouvir", so its test spells the line out.
const std::string kBluffHear = test::Cp("Por favor, Senhor Barão! Não estou aqui para ouvir blefes.");

std::string Line(std::string_view text) { return "line:" + std::string(text); }

class Questions : public ::testing::Test {
 protected:
  // Appends to the queue, so answers left from an earlier call would be used first.
  void Answer(std::initializer_list<std::string> answers) {
    fixture.io.answers.insert(fixture.io.answers.end(), answers);
  }
  // The spoken lines, in order, with their "line:" mark.
  Steps Complaints() const {
    Steps lines;
    // StepsOf returns the text without its mark, and Line puts it back so that results compare
    // directly with expected steps.
    for (const std::string& text : fixture.io.StepsOf("line:")) lines.push_back(Line(text));
    return lines;
  }
  int Beeps() const { return static_cast<int>(fixture.io.StepsOf("beep").size()); }
  int TimesAsked(std::string_view prompt) const {
    int count = 0;
    for (const std::string& said : fixture.io.StepsOf("say:")) count += said == prompt;
    return count;
  }
  void SetPriceForNextTrade(uint32_t price) {
    // Finds a seed whose first draw gives the wanted price: 20 needs a draw of 11, and 9 a draw of
    // 0. AskTrade must be the next to draw, so nothing may use the generator between this call and
    // the trade.
    auto seed = test::FindSeed([&](RandomGenerator& r) { return r.NextRandom(17) + 9 == price; });
    ASSERT_TRUE(seed);
    fixture.random.SetRandomSeed(*seed);
  }

  test::GameFixture fixture;
  // Refers to the state inside `fixture`, so it must be declared after it: members are initialised
  // in order of declaration.
  GameState& state = fixture.game.state();
};

TEST_F(Questions, InvalidAnswersBeepAndAskAgain) {
  // Trailing letters, a decimal point and a value above 2147483647 are refused, while blanks
  // around a number are dropped. Three refusals make three beeps and four questions.
  Answer({"12a", "1.5", "3000000000", " 12 "});
  EXPECT_EQ(fixture.game.AskNumber(kPrompt), 12);
  EXPECT_EQ(Beeps(), 3);
  EXPECT_EQ(TimesAsked(kPrompt), 4);
  EXPECT_TRUE(Complaints().empty());
}

TEST_F(Questions, HexadecimalAndNegativeAnswersAreReturned) {
  // A dollar sign starts a hexadecimal number, whose 32 bits are taken as signed, so $FFFFFFFF is
  // -1. AskNumber lets negatives through; refusing them is left to the callers.
  Answer({"$10", "$FFFFFFFF", "-5"});
  EXPECT_EQ(fixture.game.AskNumber(kPrompt), 16);
  EXPECT_EQ(fixture.game.AskNumber(kPrompt), -1);
  EXPECT_EQ(fixture.game.AskNumber(kPrompt), -5);
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(Questions, EmptyAnswerShowsTheStatusInGreenAndBeeps) {
  Answer({"", "5"});
  EXPECT_EQ(fixture.game.AskNumber(kPrompt), 5);
  // Green lasts only for the status line: the colour is back at 15 before the beep and the
  // repeated question.
  const Steps expected = {
      "say:Quantos? ", "answer:", "colour:2",
      Line(test::Cp("Agora: 100 de população, 1000 alqueires, 2800 almudes.")),
      "colour:15", "beep", "say:Quantos? ", "answer:5"};
  EXPECT_EQ(fixture.io.steps, expected);
}

TEST_F(Questions, QuestionMarkAddsTheThreeHints) {
  // The blanks around the question mark are ignored, just as they are around a number.
  Answer({" ? ", "5"});
  fixture.game.AskNumber(kPrompt);
  const Steps expected = {
      "say:Quantos? ", "answer: ? ", "colour:2",
      Line("Cada pessoa planta 10 alqueires."),
      Line("Um almude semeia 2 alqueires."),
      Line("Cada pessoa come 20 almudes."),
      Line(test::Cp("Agora: 100 de população, 1000 alqueires, 2800 almudes.")),
      "colour:15", "beep", "say:Quantos? ", "answer:5"};
  EXPECT_EQ(fixture.io.steps, expected);
}

// Whatever single byte is typed, the answer is a number or the question comes
// again; a long pasted line is no different.
TEST_F(Questions, AnyByteOrLongLineIsSafe) {
  for (int byte = 0; byte < 256; ++byte) {
    Answer({std::string(1, static_cast<char>(byte)), "7"});
    const int32_t value = fixture.game.AskNumber(kPrompt);
    const bool digit = byte >= '0' && byte <= '9';
    EXPECT_EQ(value, digit ? byte - '0' : 7) << "byte " << byte;
    // A digit is accepted at once and leaves the "7" unused; without clearing, the next byte's
    // question would be affected by it.
    fixture.io.answers.clear();
  }
  // Length alone is no reason to refuse: 255 nines overflow and are asked again, but 254 zeros
  // before a 1 still make 1.
  Answer({std::string(255, '9'), std::string(254, '0') + "1"});
  EXPECT_EQ(fixture.game.AskNumber(kPrompt), 1);
}

TEST_F(Questions, KeysTypedAheadAreDiscardedByTheBeep) {
  fixture.io.keys = {'x', 'y'};
  // Marks both keys as already waiting when the question starts, so the beep for "abc" has to
  // throw them away.
  fixture.io.keysTypedAhead = 2;
  Answer({"abc", "3"});
  EXPECT_EQ(fixture.game.AskNumber(kPrompt), 3);
  EXPECT_TRUE(fixture.io.keys.empty());
}

TEST_F(Questions, BuyingIsRefusedBeyondTheStockWithoutOverflow) {
  SetPriceForNextTrade(20);
  // At 20 almudes, 2800 buy 140. In 32 bits 200000000 * 20 wraps to a negative cost and 2147483647
  // * 20 to -20, which a plain comparison of cost with stock would let through. All three large
  // answers must get the same refusal.
  Answer({"141", "200000000", "2147483647", "-1", "140"});
  fixture.game.AskTrade();
  const std::string refusal = Line(test::Cp("Vossa mercê pode comprar no máximo 140 alqueires."));
  const Steps expected = {
      Line(test::Cp("Senhor Barão:")),
      Line(test::Cp("A terra está sendo comercializada a 20 almudes por alqueire.")),
      refusal, refusal, refusal,
      Line(test::Cp("Por favor, Senhor Barão! Não estou aqui para escutar blefes."))};
  EXPECT_EQ(Complaints(), expected);
  EXPECT_EQ(fixture.io.steps.front(), "plainline:");
  EXPECT_EQ(state.stock, 0);
  EXPECT_EQ(state.acres, 1140);
  EXPECT_EQ(state.acresBought, 140);
  EXPECT_EQ(state.acresSold, 0);
  EXPECT_EQ(TimesAsked(kSell), 0);  // a purchase skips the sale
}

TEST_F(Questions, SellingWhenNothingIsBought) {
  SetPriceForNextTrade(9);
  // The first 0 declines to buy, which opens the sale. The rest are a negative number, one more
  // than the land held, and all of it.
  Answer({"0", "-2", "1001", "1000"});
  fixture.game.AskTrade();
  const Steps all = Complaints();
  // Skips the greeting and the price, which come before any refusal.
  const Steps complaints(all.begin() + 2, all.end());
  const Steps expected = {std::string(Line(kBluffHear)),
                          Line(test::Cp("Senhor Barão, mas vossa mercê tem apenas 1000 alqueires."))};
  EXPECT_EQ(complaints, expected);
  EXPECT_EQ(state.acres, 0);
  EXPECT_EQ(state.stock, 2800 + 9000);
  EXPECT_EQ(state.acresSold, 1000);
  EXPECT_EQ(state.landPrice, 9);
}

TEST_F(Questions, FoodChecks) {
  Answer({"-1", "2801", "2800"});
  EXPECT_TRUE(fixture.game.AskFood());
  const Steps expected = {std::string(Line(kBluffHear)),
                          Line(test::Cp("Senhor Barão, mas vossa mercê tem apenas 2800 almudes estocadas."))};
  EXPECT_EQ(Complaints(), expected);
  EXPECT_EQ(state.stock, 0);
  EXPECT_EQ(state.foodGiven, 2800);

  // With nothing left the sowing question is not asked.
  fixture.io.steps.clear();
  // A leftover from an earlier year. Skipping the question must still set it to 0, or the next
  // year would count a harvest from land nobody sowed.
  state.acresSown = 55;
  fixture.game.AskSowing();
  EXPECT_EQ(state.acresSown, 0);
  const Steps noGrain = {std::string(test::Cp("say:Senhor Barão, vossa mercê não tem mais grãos para semear!!!"))};
  EXPECT_EQ(fixture.io.steps, noGrain);
}

TEST_F(Questions, FoodZeroLeavesTheStore) {
  Answer({"0"});
  // False tells the caller that no food was given.
  EXPECT_FALSE(fixture.game.AskFood());
  EXPECT_EQ(state.stock, 2800);
}

TEST_F(Questions, SowingChecksInOrder) {
  state.stock = 300;
  // One almude must remain, so 300 allow (300 - 1) * 2 = 598. Both 599 and 598 would cost 299, but
  // the limit is on the alqueires, so 599 is refused. A refusal for lack of grain says two lines,
  // the stock and the largest possible answer.
  Answer({"-1", "1001", "1000", "599", "598"});
  fixture.game.AskSowing();
  const std::string grain = Line(test::Cp("Senhor Barão, mas vossa mercê tem apenas 300 almudes estocadas."));
  const std::string most = Line(test::Cp("Vossa mercê pode semear apenas 598 alqueires."));
  const Steps expected = {std::string(Line(kBluffHear)),
                          Line(test::Cp("Senhor Barão, mas vossa mercê tem apenas 1000 alqueires.")),
                          grain, most, grain, most};
  EXPECT_EQ(Complaints(), expected);
  EXPECT_EQ(state.acresSown, 598);
  EXPECT_EQ(state.stock, 1);
}

TEST_F(Questions, SowingLimitedByPeopleAndTheFirstFailedCheckSpeaks) {
  state.population = 100;
  state.acres = 5000;
  state.stock = 10000;
  // 100 people work 1000 alqueires, while the land and grain would allow more.
  Answer({"1001", "1000"});
  fixture.game.AskSowing();
  EXPECT_EQ(Complaints(), Steps{Line(test::Cp("Senhor Barão, mas vossa mercê tem apenas 100 pessoas."))});
  EXPECT_EQ(state.stock, 10000 - 500);

  // Land, people and grain all too few: only the land is named.
  fixture.io.steps.clear();
  state = GameState{};
  state.acres = 10;
  state.population = 1;
  state.stock = 2;
  // 11 breaks all three limits: 10 by land, 10 by people and 2 by grain. 3 passes the first two
  // and fails on grain; 2 costs one almude and leaves one.
  Answer({"11", "3", "2"});
  fixture.game.AskSowing();
  const Steps expected = {Line(test::Cp("Senhor Barão, mas vossa mercê tem apenas 10 alqueires.")),
                          Line(test::Cp("Senhor Barão, mas vossa mercê tem apenas 2 almudes estocadas.")),
                          Line(test::Cp("Vossa mercê pode semear apenas 2 alqueires."))};
  EXPECT_EQ(Complaints(), expected);
  EXPECT_EQ(state.acresSown, 2);
  EXPECT_EQ(state.stock, 1);
}

TEST_F(Questions, OddAcresCostTheLowerHalfAndZeroIsAccepted) {
  state.stock = 100;
  // 7 / 2 rounds down to 3 almudes, leaving 97.
  Answer({"7"});
  fixture.game.AskSowing();
  EXPECT_EQ(state.stock, 97);
  Answer({"0"});
  fixture.game.AskSowing();
  EXPECT_EQ(state.stock, 97);
  EXPECT_EQ(state.acresSown, 0);
}

}  // namespace
}  // namespace zb

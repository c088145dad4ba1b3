/*
 * Checks the opening figures and the yearly calculation of the game. Tests that need particular
 * draws get a generator from SeededFor, set the state by hand and run ComputeYear once. The
 * expected figures follow its order: rats and harvest change the stock, the new stock sets the
 * arrivals, plague halves the people, and the food decides who starves. FirstYearFromSeedZero
 * instead pins the sequence of draws from seed 0.
 */
#include "game/game_state.h"

#include <gtest/gtest.h>

#include "tests/game/seed_search.h"

namespace zb {
namespace {

// The speech front end draws 65 values for its click before the game starts.
constexpr int kStartUpDraws = 65;

GameState NewGame() {
  GameState state;
  ResetGameState(state);
  return state;
}

// The search uses up its own probe generators, so a fresh one is seeded and stands just before the
// yield draw. If no seed is found the test is marked failed and seed 0 is used, since a helper
// that returns a value cannot use ASSERT.
RandomGenerator SeededFor(const test::YearDraws& draws) {
  auto seed = test::FindSeed([&](RandomGenerator& r) { return test::NextYearIs(r, draws); });
  EXPECT_TRUE(seed.has_value());
  RandomGenerator random;
  random.SetRandomSeed(seed.value_or(0));
  return random;
}

// The figures agree with one another: 1000 acres at 3 each give 3000, and less the 200 eaten that
// leaves 2800.
TEST(GameState, NewGameFigures) {
  GameState state;
  state.landPrice = 7;  // left from an earlier year: a reset keeps it
  ResetGameState(state);
  EXPECT_EQ(state.age, 21);
  EXPECT_EQ(state.population, 100);
  EXPECT_EQ(state.arrivals, 5);
  EXPECT_EQ(state.deaths, 0);
  EXPECT_EQ(state.acres, 1000);
  EXPECT_EQ(state.stock, 2800);
  EXPECT_EQ(state.harvest, 3000);
  EXPECT_EQ(state.yieldPerAcre, 3);
  EXPECT_EQ(state.ratsAte, 200);
  EXPECT_FALSE(state.plague);
  EXPECT_EQ(state.landPrice, 7);
  EXPECT_EQ(state.acresSown, 0);
}

// Seed 0, the start-up draws, then the first year's answers: buy 0, sell 0,
// food 2000, sow 1000.
TEST(ComputeYear, FirstYearFromSeedZero) {
  RandomGenerator random;
  for (int i = 0; i < kStartUpDraws; ++i) random.NextRandom(60);
  GameState state = NewGame();
  // A draw of 0 to 16 gives a price of 9 to 25; here the draw is 9.
  state.landPrice = static_cast<int32_t>(random.NextRandom(17)) + 9;
  EXPECT_EQ(state.landPrice, 18);
  state.foodGiven = 2000;
  state.acresSown = 1000;
  // ComputeYear takes neither food nor seed from the stock, so the caller must: 2800 less 2500
  // leaves 300.
  state.stock -= 2000 + 500;

  ComputeYear(state, random);

  EXPECT_EQ(state.age, 22);
  EXPECT_EQ(state.yieldPerAcre, 5);
  EXPECT_EQ(state.harvest, 5000);
  EXPECT_EQ(state.ratsAte, 75);  // a quarter of the 300 left before the harvest
  EXPECT_EQ(state.stock, 5225);
  // The attraction draw is 2: (20000 + 5225) * 2 = 50450, div 100 people = 504, div 100 = 5, plus
  // 1.
  EXPECT_EQ(state.arrivals, 6);
  EXPECT_TRUE(state.plague);
  // 106 people are halved to 53, and food for 100 leaves nobody to starve.
  EXPECT_EQ(state.population, 53);
  EXPECT_EQ(state.deaths, 0);
  EXPECT_EQ(state.acres, 1000);
  // A draw too many or too few inside ComputeYear would shift this price.
  EXPECT_EQ(random.NextRandom(17) + 9, 20u);  // next year's price
}

TEST(ComputeYear, RatsEatOnlyOnFourOrFiveAndBeforeTheHarvest) {
  struct Case {
    uint32_t ratDraw;
    int32_t expectedRats;
  };
  // The draw is also the divisor: 4 takes 1000 / 4 and 5 takes 1000 / 5. Had the harvest of 200
  // been added first, the rats would take 300 and 240.
  for (const Case& c : {Case{1, 0}, Case{3, 0}, Case{4, 250}, Case{5, 200}}) {
    RandomGenerator random = SeededFor({2, c.ratDraw, 1, false});
    GameState state = NewGame();
    state.stock = 1000;
    state.acresSown = 100;
    state.foodGiven = 2000;
    ComputeYear(state, random);
    EXPECT_EQ(state.ratsAte, c.expectedRats) << "rat draw " << c.ratDraw;
    EXPECT_EQ(state.stock, 1000 + 200 - c.expectedRats);
  }
}

TEST(ComputeYear, ArrivalsUseTheNewStockAndDivideInOrder) {
  RandomGenerator random = SeededFor({3, 1, 4, false});
  GameState state = NewGame();
  state.stock = 777;
  state.acresSown = 10;  // harvest 30
  state.foodGiven = 10000;
  state.population = 37;
  ComputeYear(state, random);
  // ((20 * 1000 + 807) * 4) div 37 div 100 + 1
  EXPECT_EQ(state.arrivals, (20807 * 4) / 37 / 100 + 1);
  EXPECT_EQ(state.population, 37 + state.arrivals);
  EXPECT_EQ(state.deaths, 0);
}

TEST(ComputeYear, PlagueHalvesAfterArrivalsAndBeforeStarvation) {
  RandomGenerator random = SeededFor({1, 1, 1, true});
  GameState state = NewGame();
  state.foodGiven = 20 * 30;  // feeds 30
  ComputeYear(state, random);
  const int32_t arrivals = (20000 + 2800) / 100 / 100 + 1;
  EXPECT_EQ(state.arrivals, arrivals);
  const int32_t afterPlague = (100 + arrivals) / 2;
  // 103 people become 51, of whom 21 starve. The 52 lost to the plague are not counted in deaths.
  EXPECT_EQ(state.deaths, afterPlague - 30);
  EXPECT_EQ(state.population, 30);
}

TEST(ComputeYear, FoodBelowTwentyFeedsNobody) {
  RandomGenerator random = SeededFor({1, 1, 1, false});
  GameState state = NewGame();
  // 19 div 20 is 0, so the newcomers starve as well.
  state.foodGiven = 19;
  ComputeYear(state, random);
  EXPECT_EQ(state.population, 0);
  EXPECT_EQ(state.deaths, 100 + state.arrivals);
}

// Somebody always arrives before the plague strikes, so a town of one is two
// people when it is halved and one person survives.
TEST(ComputeYear, PlagueCannotEmptyATownOfOne) {
  RandomGenerator random = SeededFor({1, 1, 1, true});
  GameState state = NewGame();
  state.population = 1;
  // With no land and no stock the formula gives 0, leaving only the fixed 1.
  state.acres = 0;
  state.stock = 0;
  state.foodGiven = 1000;
  ComputeYear(state, random);
  EXPECT_EQ(state.arrivals, 1);
  EXPECT_EQ(state.population, 1);
  EXPECT_EQ(state.deaths, 0);
}

TEST(ComputeYear, EmptyTownDoesNotDivideByZero) {
  RandomGenerator random;
  GameState state = NewGame();
  // Population divides the arrivals figure, so zero needs its own handling.
  state.population = 0;
  ComputeYear(state, random);
  EXPECT_GE(state.arrivals, 1);
}

}  // namespace
}  // namespace zb

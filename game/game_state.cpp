#include "game/game_state.h"

#include <algorithm>
#include <limits>

namespace zb {
namespace {

// The figures the questions allow stay far below 2^31; the year's products
// are taken in 64 bits and kept in range all the same.
int32_t ClampToInt32(int64_t value) {
  constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
  constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(value, kLowest, kHighest));
}

int32_t DrawOneToFive(RandomGenerator& random) {
  return static_cast<int32_t>(random.NextRandom(5)) + 1;
}

}  // namespace

void ResetGameState(GameState& state) {
  state.population = 95;
  state.arrivals = 5;
  state.deaths = 0;
  state.stock = 2800;
  state.acres = 1000;
  state.harvest = 3000;
  state.ratsAte = 200;
  state.yieldPerAcre = 3;
  state.plague = false;
  state.population = state.population + state.arrivals - state.deaths;
  state.age = 21;
}

void ComputeYear(GameState& state, RandomGenerator& random) {
  state.age += 1;

  state.yieldPerAcre = DrawOneToFive(random);
  state.harvest = ClampToInt32(int64_t{state.acresSown} * state.yieldPerAcre);

  // The rats take their share of the store before the harvest comes in:
  // nothing for 1 to 3, a quarter for 4, a fifth for 5.
  const int32_t ratDraw = DrawOneToFive(random);
  state.ratsAte = ratDraw < 4 ? 0 : state.stock / ratDraw;
  state.stock = ClampToInt32(int64_t{state.stock} + state.harvest - state.ratsAte);

  // The game never computes a year for an empty town; a divisor of at least
  // one keeps the record safe for any caller.
  const int32_t attraction = DrawOneToFive(random);
  const int64_t wealth = (int64_t{20} * state.acres + state.stock) * attraction;
  state.arrivals = ClampToInt32(wealth / std::max(state.population, 1) / 100 + 1);
  state.population = ClampToInt32(int64_t{state.population} + state.arrivals);

  state.plague = random.NextRandom(10) == 0;
  if (state.plague) state.population /= 2;

  // Each person eats 20 almudes a year; whoever is not fed starves.
  const int32_t fed = state.foodGiven / 20;
  if (fed < state.population) {
    state.deaths = state.population - fed;
    state.population = fed;
  } else {
    state.deaths = 0;
  }
}

}  // namespace zb

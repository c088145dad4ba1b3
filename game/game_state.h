#pragma once
// The town's figures and the computation of one year's outcome. Land is in
// alqueires, grain in almudes; every division truncates toward zero.
#include <cstdint>

#include "platform/random.h"

namespace zb {

struct GameState {
  int32_t age = 0;           // the baron's age in years
  int32_t population = 0;
  int32_t arrivals = 0;      // people who came during the last year
  int32_t deaths = 0;        // people who starved during the last year
  int32_t acres = 0;         // land owned
  int32_t stock = 0;         // grain in store
  int32_t harvest = 0;       // grain harvested in the last year
  int32_t yieldPerAcre = 0;  // almudes per sown alqueire in the last year
  int32_t ratsAte = 0;       // grain eaten by rats in the last year
  bool plague = false;       // the plague struck in the last year
  // This year's decisions; they stay until the next year's questions, so the
  // log pairs them with the outcome they produced.
  int32_t landPrice = 0;     // almudes per alqueire
  int32_t acresBought = 0;
  int32_t acresSold = 0;
  int32_t acresSown = 0;
  int32_t foodGiven = 0;     // almudes set aside as food
};

// The figures of a new game. The five decision fields are left as they are:
// they are zero in a fresh record and the first log record shows them so.
void ResetGameState(GameState& state);

// One year's outcome, drawing yield, rats, arrivals and plague from `random`
// in that order (four draws, whatever the answers).
void ComputeYear(GameState& state, RandomGenerator& random);

}  // namespace zb

#pragma once
// Finds a generator state whose next draws are the ones a test needs, so a
// test can say "the plague strikes this year" instead of naming a magic seed.
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/random.h"

namespace zb::test {

inline std::optional<uint32_t> FindSeed(const std::function<bool(RandomGenerator&)>& wanted) {
  for (uint32_t seed = 0; seed < 10'000'000; ++seed) {
    RandomGenerator probe;
    probe.SetRandomSeed(seed);
    if (wanted(probe)) return seed;
  }
  return std::nullopt;
}

// The four draws of one year: yield 1..5, rats 1..5, attraction 1..5, plague.
struct YearDraws {
  uint32_t yield, rats, attraction;
  bool plague;
};

inline bool NextYearIs(RandomGenerator& random, const YearDraws& draws) {
  return random.NextRandom(5) + 1 == draws.yield && random.NextRandom(5) + 1 == draws.rats &&
         random.NextRandom(5) + 1 == draws.attraction &&
         (random.NextRandom(10) == 0) == draws.plague;
}

}  // namespace zb::test

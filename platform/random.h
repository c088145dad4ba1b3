#pragma once
// The process-wide pseudo-random generator. The game, the click sound and the
// diphone voice's noise filler draw from the one instance the program owns,
// in the order in which they run, so a seed replays a whole game.
#include <cstdint>

namespace zb {

struct LocalDateTime;

class RandomGenerator {
 public:
  // The generator's whole state: setting it replays every later draw.
  uint32_t RandomSeed() const { return seed_; }
  void SetRandomSeed(uint32_t seed) { seed_ = seed; }

  // A number in 0 .. n - 1 (n >= 1): a linear congruential step, then the
  // upper half of the 64-bit product seed * n.
  uint32_t NextRandom(uint32_t n) {
    seed_ = seed_ * 134775813u + 1u;
    return static_cast<uint32_t>((static_cast<uint64_t>(seed_) * n) >> 32);
  }

  // Seeds from the time of day in UTC, in milliseconds since midnight.
  void SeedRandomFromClock(const LocalDateTime& utc);

 private:
  uint32_t seed_ = 0;
};

}  // namespace zb

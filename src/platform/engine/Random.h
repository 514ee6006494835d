#pragma once
#include <cstdint>

namespace engine {

// The game's random numbers: one seeded stream for the whole process, the same on every
// machine for the same seed (xoshiro256** seeded through splitmix64).
class Random {
public:
  // Restarts the stream from `seed`.
  static void seed(std::uint64_t seed);
  // A number between `min` and `max`, both included.
  static float range(float min, float max);
  // A whole number from `min` up to but not including `maxExclusive`; `min` when the range is empty.
  static int range(int min, int maxExclusive);
  // A number between 0 and 1, both included.
  static float value();
};

}  // namespace engine

#include "platform/engine/Random.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// The generator's four words of state.
struct Stream {
  std::array<std::uint64_t, 4> s{};  // xoshiro256** state, never all zero
};

// Next value of the splitmix64 sequence, used only to spread a seed over the state.
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// Rotates left by `k` bits.
constexpr std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// The process's stream, seeded with 0 until the game seeds it.
Stream& stream() {
  static Stream st = [] {
    Stream fresh;
    std::uint64_t x = 0;
    for (std::uint64_t& word : fresh.s) word = splitmix(x);
    return fresh;
  }();
  return st;
}

// Next 64 random bits.
std::uint64_t next() {
  std::array<std::uint64_t, 4>& s = stream().s;
  const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 45);
  return result;
}

}  // namespace

void Random::seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  for (std::uint64_t& word : stream().s) word = splitmix(x);
}

float Random::value() {
  // 24 random bits over 2^24 - 1 steps reach both 0 and 1.
  return float(next() >> 40) / 16777215.0f;
}

float Random::range(float min, float max) {
  const float v = min + (max - min) * value();
  return std::clamp(v, std::min(min, max), std::max(min, max));
}

int Random::range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto span = std::uint32_t(std::int64_t(maxExclusive) - std::int64_t(min));
  // Multiply-and-shift with rejection: every value of the span equally likely.
  std::uint64_t m = (next() >> 32) * span;
  auto low = std::uint32_t(m);
  if (low < span) {
    const std::uint32_t threshold = std::uint32_t(-span) % span;
    while (low < threshold) {
      m = (next() >> 32) * span;
      low = std::uint32_t(m);
    }
  }
  return int(std::int64_t(min) + std::int64_t(m >> 32));
}

}  // namespace engine

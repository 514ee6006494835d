/*
 * Hashes integer lattice points into repeatable numbers and blends them into smooth, tiling noise.
 * valueNoise mixes the four hashed corners round a point, and fractalNoise sums octaves of it.
 * noiseField works out that same sum for a whole picture from a table of hashes per octave, so its
 * octave seeds, weights and fade curve must change together with those of the other two. No state
 * is kept between calls.
 */
#include "content/assets/Noise.h"

#include <cmath>

namespace assets {

float hash01(int x, int y, std::uint32_t seed) {
  // Negative coordinates are fine: the casts and products wrap modulo 2^32.
  std::uint32_t h = std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
  return float(h >> 8) / float(1u << 24);
}

float valueNoise(const glm::vec2& p, int period, std::uint32_t seed) {
  const int n = period > 0 ? period : 1;
  const float fx = std::floor(p.x), fy = std::floor(p.y);
  // Wraps a lattice index into the period; a power of two needs no division.
  const auto wrap = [n](int i) { return (n & (n - 1)) == 0 ? i & (n - 1) : ((i % n) + n) % n; };
  // The far corner wraps too, which makes the tiles meet: with period 4, p.x = 3.5 blends corners
  // 3 and 0.
  const int x0 = wrap(int(fx)), y0 = wrap(int(fy)), x1 = wrap(x0 + 1), y1 = wrap(y0 + 1);
  const float tx = p.x - fx, ty = p.y - fy;
  const float sx = tx * tx * (3.0f - 2.0f * tx), sy = ty * ty * (3.0f - 2.0f * ty);
  const float bottom = glm::mix(hash01(x0, y0, seed), hash01(x1, y0, seed), sx);
  const float top = glm::mix(hash01(x0, y1, seed), hash01(x1, y1, seed), sx);
  return glm::mix(bottom, top, sy);
}

float fractalNoise(const glm::vec2& p, int period, int octaves, std::uint32_t seed) {
  float sum = 0.0f, weight = 1.0f, total = 0.0f;
  for (int k = 0; k < octaves; ++k) {
    const float scale = float(1 << k);
    // Point and period double together, so the finer octaves still repeat over the original
    // period.
    sum += weight * valueNoise(p * scale, period << k, seed + std::uint32_t(k) * 101u);
    total += weight;
    weight *= 0.5f;
  }
  return total > 0.0f ? sum / total : 0.0f;
}

std::vector<float> noiseField(int size, int cells, int octaves, std::uint32_t seed) {
  std::vector<float> field(std::size_t(size) * std::size_t(size), 0.0f);
  float weight = 1.0f, total = 0.0f;
  for (int k = 0; k < octaves; ++k) {
    // The same lattice as valueNoise, looked up from a table with the weights per column
    // and row worked out once.
    const int n = glm::max(cells, 1) << k;
    const std::uint32_t octaveSeed = seed + std::uint32_t(k) * 101u;
    std::vector<float> lattice(std::size_t(n) * std::size_t(n));
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) lattice[std::size_t(y * n + x)] = hash01(x, y, octaveSeed);
    std::vector<int> cell(static_cast<std::size_t>(size));
    std::vector<float> blend(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
      // With size 4 and n 2, pixel 1 sits at 1.5 / 4 * 2 = 0.75: cell 0, t 0.75, blend about 0.84.
      const float p = (float(i) + 0.5f) / float(size) * float(n), f = std::floor(p), t = p - f;
      cell[std::size_t(i)] = int(f) % n;
      blend[std::size_t(i)] = t * t * (3.0f - 2.0f * t);
    }
    for (int y = 0; y < size; ++y) {
      const int y0 = cell[std::size_t(y)], y1 = (y0 + 1) % n;
      const float sy = blend[std::size_t(y)];
      for (int x = 0; x < size; ++x) {
        const int x0 = cell[std::size_t(x)], x1 = (x0 + 1) % n;
        const float sx = blend[std::size_t(x)];
        const float bottom = glm::mix(lattice[std::size_t(y0 * n + x0)], lattice[std::size_t(y0 * n + x1)], sx);
        const float top = glm::mix(lattice[std::size_t(y1 * n + x0)], lattice[std::size_t(y1 * n + x1)], sx);
        field[std::size_t(y * size + x)] += weight * glm::mix(bottom, top, sy);
      }
    }
    total += weight;
    weight *= 0.5f;
  }
  // Three octaves give a total of 1.75; with none the field stays zero.
  if (total > 0.0f)
    for (float& v : field) v /= total;
  return field;
}

}  // namespace assets

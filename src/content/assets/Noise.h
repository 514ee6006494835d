#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

// Repeatable noise for the generated pictures: the same seed gives the same bytes on
// every device, so nothing random reaches a texture.
namespace assets {

// A number in 0..1 fixed by a lattice cell and a seed.
float hash01(int x, int y, std::uint32_t seed);
// Smooth noise in 0..1 at `p` (lattice units), repeating every `period` cells on both axes.
float valueNoise(const glm::vec2& p, int period, std::uint32_t seed);
// Octaves of valueNoise, each twice as fine and half as strong; 0..1, same repeat.
float fractalNoise(const glm::vec2& p, int period, int octaves, std::uint32_t seed);

// fractalNoise over a whole square picture, `cells` lattice cells across, at each pixel's
// centre: row by row from the bottom, `size` x `size` values.
std::vector<float> noiseField(int size, int cells, int octaves, std::uint32_t seed);

}  // namespace assets

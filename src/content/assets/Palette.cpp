/*
 * Answers hair colour lookups in both directions from one constant table, where a shade's position
 * is its index: number to name or colour is bounds-checked first, and name to number is a linear
 * scan.
 */
#include "content/assets/Palette.h"

#include <array>

namespace assets {
namespace {

// A named hair colour.
struct Shade {
  std::string_view name;  // what levels and pictures call it
  glm::vec3 rgb{0.0f};    // linear 0..1
};

// The row order is the index callers pass, so moving a row changes the colour a number gives.
constexpr std::array<Shade, 8> kShades{{
    {"black", {0.08f, 0.07f, 0.07f}},
    {"brown", {0.38f, 0.23f, 0.12f}},
    {"blonde", {0.93f, 0.78f, 0.47f}},
    {"red", {0.74f, 0.2f, 0.1f}},
    {"blue", {0.16f, 0.36f, 0.86f}},
    {"pink", {0.96f, 0.46f, 0.7f}},
    {"purple", {0.52f, 0.26f, 0.76f}},
    {"green", {0.2f, 0.66f, 0.36f}},
}};

// Whether `colour` names a shade.
bool valid(int colour) { return colour >= 0 && colour < int(kShades.size()); }

}  // namespace

int paletteSize() { return int(kShades.size()); }

std::string_view hairColourName(int colour) { return valid(colour) ? kShades[std::size_t(colour)].name : std::string_view(); }

glm::vec4 hairColour(int colour) {
  return valid(colour) ? glm::vec4(kShades[std::size_t(colour)].rgb, 1.0f) : glm::vec4(0.0f);
}

int hairColourIndex(std::string_view name) {
  // The match is exact and case-sensitive.
  for (int k = 0; k < paletteSize(); ++k)
    if (kShades[std::size_t(k)].name == name) return k;
  return -1;
}

}  // namespace assets

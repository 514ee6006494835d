#pragma once
#include <string_view>

#include <glm/glm.hpp>

// The hair colours a colouring level can ask for, by index: 0 black, 1 brown, 2 blonde,
// 3 red, 4 blue, 5 pink, 6 purple, 7 green.
namespace assets {

// How many hair colours there are.
int paletteSize();
// The colour's name ("black", "brown", ...), or empty past the end.
std::string_view hairColourName(int colour);
// The colour, opaque; transparent black past the end.
glm::vec4 hairColour(int colour);
// The index of the colour named, or -1.
int hairColourIndex(std::string_view name);

}  // namespace assets

#pragma once
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "content/assets/HeadShape.h"

// The tattoo designs a customer can choose, by index: 0 rose (customer's left
// cheek), 1 star (right cheek), 2 heart (forehead), 3 butterfly (right cheek).
// Each is drawn in its own square, x and y from -1 to 1 (y up, x toward the camera's right),
// and placed on the face where the camera sees it.
namespace assets {

// Where a design sits on the head.
struct TattooPlacement {
  HeadAngles centre;     // middle of the design's square
  float halfSize = 0.0f; // half the square's side, in degrees of arc on the skin
};

// How many designs there are.
int tattooCount();
// The design's name ("rose", ...), or empty past the end.
std::string_view tattooName(int design);
// Where the design sits; the face's middle for an index past the end.
TattooPlacement tattooPlacement(int design);
// The point in the design's square that a place on the head shows.
glm::vec2 tattooDesignPoint(int design, const HeadAngles& at);
// The ink at point `p` of the design's square, or nothing where the skin stays bare.
std::optional<glm::vec3> tattooInk(int design, const glm::vec2& p);

}  // namespace assets

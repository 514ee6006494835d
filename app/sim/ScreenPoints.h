#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

// Where things of the salon are on the screen, as a finger needs to know it: the tool's
// offset from the finger, an object's outline and its box on screen. The script runner and the
// bot share them.
namespace screenpoints {

// The lower-left and upper-right corners of an area of the screen, in pixels.
struct Area {
  glm::vec2 lo{0.0f};  // lower-left corner
  glm::vec2 hi{0.0f};  // upper-right corner
};

// The tool's offset from the finger, when a tool is in hand: the finger goes that much below
// the spot it means, so the tool itself lands on it.
glm::vec2 fingerOffset();
// Corners of the object's drawn mesh, else of its box, else its position, in world space.
std::vector<glm::vec3> outline(const engine::GameObject& go);
// The part of the screen the object's outline covers, clipped to the camera's view; nothing
// when none of it is in front of the camera or on screen.
std::optional<Area> areaOf(const engine::GameObject& go, const engine::Camera& camera);

}  // namespace screenpoints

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

// Whether the object is drawn now: active, with its mesh renderer on.
bool drawn(const engine::GameObject& go);
// The screen points of the object's drawn mesh vertices that lie in front of the camera,
// appended to `out`; false when the object is not drawn.
bool drawnVertices(const engine::GameObject& go, const engine::Camera& camera, std::vector<glm::vec2>& out);
// Where the working end of the tool in hand is drawn: the tip of its working part (blades,
// bristles, paddle, edge, needle), as the camera shows it; nothing without a tool in hand.
std::optional<glm::vec2> workingEnd();
// The finger position that would put the drawn working end on `target`, seen from how far the
// end is drawn from the finger now (the finger itself when no tool is in hand).
glm::vec2 fingerFor(const glm::vec2& target);
// Corners of the object's drawn mesh, else of its box, else its position, in world space.
std::vector<glm::vec3> outline(const engine::GameObject& go);
// The part of the screen the object's outline covers, clipped to the camera's view; nothing
// when none of it is in front of the camera or on screen.
std::optional<Area> areaOf(const engine::GameObject& go, const engine::Camera& camera);

}  // namespace screenpoints

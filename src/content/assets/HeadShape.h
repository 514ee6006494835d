#pragma once
#include <glm/glm.hpp>

// The customer's head: its shape and how its skin texture wraps it. The customer FACES -Z,
// toward a camera placed at negative Z that looks along +Z; the head's centre is its origin.
// Places on the head are given as the salon layout gives them, in degrees: latitude up from
// the equator, longitude round from the face (0), positive toward the customer's left,
// which is +X and the camera's right.
//
// The skin texture wraps the head like a globe: u = 0.5 at the middle of the face, growing
// toward +X, seam (u = 0 and 1) at the back of the head; v = 0 under the chin, 1 on the crown.
// The face takes most of the texture (the back of the head is under hair), so a tattoo gets
// fine texels where it is painted; every texel maps to one place on the head.
namespace assets {

inline constexpr float kHeadRadius = 0.2f;      // metres, at the equator
inline constexpr float kHeadStretchY = 1.12f;   // heads are taller than wide

// A spot on the head's surface.
struct HeadPoint {
  glm::vec3 position{0.0f};     // head-local, metres
  glm::vec3 normal{0, 0, -1};   // outward, unit
};

// A place on the head by angle, in degrees.
struct HeadAngles {
  float latitude = 0.0f;   // up from the equator, -90..90
  float longitude = 0.0f;  // round from the face, positive to the customer's left; any turn
};

// The surface point at a place on the head (nose, ears and all).
HeadPoint headSurface(const HeadAngles& at);
// Just the position of that point.
glm::vec3 headPosition(const HeadAngles& at);
// The skin texture coordinate of a place on the head.
glm::vec2 headUv(const HeadAngles& at);
// The place on the head a skin texture coordinate shows (inverse of headUv).
HeadAngles headAngles(const glm::vec2& uv);

}  // namespace assets

#pragma once
#include <glm/glm.hpp>

namespace render {

// `projection` with its near plane moved onto `clipPlane`, a plane in camera space (view
// space looking down -Z) whose kept side is positive; the far plane tilts to keep depth in
// range. A plane that cannot bound the view leaves the projection as it was.
glm::mat4 obliqueProjection(const glm::mat4& projection, const glm::vec4& clipPlane);

}  // namespace render

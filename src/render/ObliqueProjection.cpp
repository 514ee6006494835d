#include "render/ObliqueProjection.h"

#include <cmath>

namespace render {
namespace {

// Sign with zero counted as positive, as the far corner of the view volume is picked.
float signOf(float v) { return v < 0.0f ? -1.0f : 1.0f; }

}  // namespace

glm::mat4 obliqueProjection(const glm::mat4& projection, const glm::vec4& clipPlane) {
  if (std::abs(glm::determinant(projection)) < 1e-12f) return projection;
  // The corner of the view volume opposite the plane decides the scale of the new near row.
  const glm::vec4 corner = glm::inverse(projection) * glm::vec4(signOf(clipPlane.x), signOf(clipPlane.y), 1.0f, 1.0f);
  const float along = glm::dot(clipPlane, corner);
  if (!std::isfinite(along) || std::abs(along) < 1e-12f) return projection;
  const glm::vec4 row = clipPlane * (2.0f / along);
  glm::mat4 out = projection;
  // glm keeps columns: element [column][row]; the third row becomes row - fourth row.
  for (int column = 0; column < 4; ++column) out[column][2] = row[column] - out[column][3];
  return out;
}

}  // namespace render

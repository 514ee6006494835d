/*
 * Derives bounds and smooth normals from the mesh's shared vertex and index arrays, scanning them
 * afresh on each call.
 */
#include "platform/engine/Mesh.h"

#include <limits>

namespace engine {

glm::vec3 Mesh::boundsMin() const {
  if (vertices->empty()) return glm::vec3(0.0f);
  glm::vec3 m(std::numeric_limits<float>::max());
  for (const glm::vec3& v : *vertices) m = glm::min(m, v);
  return m;
}

glm::vec3 Mesh::boundsMax() const {
  if (vertices->empty()) return glm::vec3(0.0f);
  glm::vec3 m(std::numeric_limits<float>::lowest());
  for (const glm::vec3& v : *vertices) m = glm::max(m, v);
  return m;
}

void Mesh::recalculateNormals() {
  normals.assign(vertices->size(), glm::vec3(0.0f));
  const auto& v = *vertices;
  const auto& ix = *indices;
  for (std::size_t t = 0; t + 2 < ix.size(); t += 3) {
    // Left unnormalised, the cross product is twice the triangle's area long, so larger triangles
    // weigh more in the sum.
    const glm::vec3 n = glm::cross(v[ix[t + 1]] - v[ix[t]], v[ix[t + 2]] - v[ix[t]]);
    for (int k = 0; k < 3; ++k) normals[ix[t + k]] += n;
  }
  for (glm::vec3& n : normals) {
    const float len = glm::length(n);
    // A vertex that no triangle uses has length zero and gets straight up instead of a division by
    // zero.
    n = len > 0 ? n / len : glm::vec3(0, 1, 0);
  }
  ++version;
}

}  // namespace engine

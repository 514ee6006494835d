#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Triangle mesh data shared by renderers and mesh colliders.
class Mesh {
public:
  std::string name;                                                   // asset name
  std::shared_ptr<std::vector<glm::vec3>> vertices = std::make_shared<std::vector<glm::vec3>>();  // positions, local
  std::vector<glm::vec3> normals;                                     // per-vertex normals
  std::vector<glm::vec2> uv;                                          // per-vertex texture coordinates
  std::vector<glm::vec4> colors;                                      // optional per-vertex colours
  std::shared_ptr<std::vector<std::uint32_t>> indices = std::make_shared<std::vector<std::uint32_t>>();  // triangle list
  std::uint32_t version = 0;                                          // bumped when the data changes

  // Smallest box around the vertices, local.
  glm::vec3 boundsMin() const;
  glm::vec3 boundsMax() const;
  // Computes smooth per-vertex normals from the triangles.
  void recalculateNormals();
  int triangleCount() const { return int(indices->size() / 3); }
};

}  // namespace engine

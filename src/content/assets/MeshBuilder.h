#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Mesh;
}

namespace assets {

// Collects vertices and triangles for one procedural shape. A triangle's front is the side
// cross(b - a, c - a) points to, as Mesh::recalculateNormals assumes; normals point out.
class MeshBuilder {
public:
  using Surface = std::function<glm::vec3(float s, float t)>;  // position at sheet coordinates 0..1
  using UvMap = std::function<glm::vec2(float s, float t)>;    // texture coordinate there

  // Adds one vertex and returns its index.
  std::uint32_t vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv);
  // Adds a triangle; slivers with no area are dropped.
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // Adds a sheet of cols x rows quads; its front faces along cross(dP/ds, dP/dt). Normals are
  // smooth over the sheet, also across seams and poles where its edges meet.
  void sheet(int cols, int rows, const Surface& at, const UvMap& uv);
  // Adds a sheet whose texture coordinates are its sheet coordinates.
  void sheet(int cols, int rows, const Surface& at);
  // Copies another shape in, moved by `transform`.
  void append(const MeshBuilder& part, const glm::mat4& transform = glm::mat4(1.0f));
  // The finished mesh.
  std::shared_ptr<engine::Mesh> build(std::string name) const;

  std::size_t vertexCount() const { return positions_.size(); }

private:
  // Averages face normals onto a sheet's vertices; edge vertices at equal positions (seams,
  // poles) share theirs.
  void smoothNormals(int cols, int rows, std::size_t firstVertex, std::size_t firstIndex);

  std::vector<glm::vec3> positions_;     // vertex positions
  std::vector<glm::vec3> normals_;       // vertex normals, unit
  std::vector<glm::vec2> uvs_;           // texture coordinates, 0..1
  std::vector<std::uint32_t> indices_;   // triangle list
};

// Moves a shape built along +Y so that it runs from `a` to `b`.
glm::mat4 alongSegment(const glm::vec3& a, const glm::vec3& b);

// The shared mesh `name`, built by `make` on first use.
std::shared_ptr<const engine::Mesh> cachedMesh(const std::string& name, const std::function<MeshBuilder()>& make);

}  // namespace assets

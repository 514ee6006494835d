/*
 * Grows a shape as three parallel vertex arrays and a triangle list that indexes them, then copies
 * them into a mesh. A sheet lays down its grid of points, joins them into triangles, and last
 * works out normals from those triangles. Other shapes can be merged in, their indices shifted
 * past the vertices already held.
 */
#include "content/assets/MeshBuilder.h"

#include <cmath>
#include <map>
#include <tuple>

#include "content/assets/AssetCache.h"
#include "platform/engine/Mesh.h"

namespace assets {

std::uint32_t MeshBuilder::vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
  positions_.push_back(position);
  normals_.push_back(normal);
  uvs_.push_back(uv);
  return std::uint32_t(positions_.size() - 1);
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // The cross product's length is twice the area, and below 1e-9 the triangle goes: legs of 30
  // micrometres give 9e-10. This removes the collapsed half of each quad at a sheet's pole.
  const glm::vec3 n = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
  if (glm::dot(n, n) < 1e-18f) return;
  indices_.insert(indices_.end(), {a, b, c});
}

void MeshBuilder::sheet(int cols, int rows, const Surface& at) {
  sheet(cols, rows, at, [](float s, float t) { return glm::vec2(s, t); });
}

void MeshBuilder::sheet(int cols, int rows, const Surface& at, const UvMap& uv) {
  const std::size_t firstVertex = positions_.size(), firstIndex = indices_.size();
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= cols; ++i) {
      const float s = float(i) / float(cols), t = float(j) / float(rows);
      // The zero normal is a placeholder until smoothNormals runs. An 8 x 8 sheet gets 81
      // vertices; cols and rows must be at least 1 for the divisions above.
      vertex(at(s, t), glm::vec3(0.0f), uv(s, t));
    }
  const auto index = [&](int i, int j) { return std::uint32_t(firstVertex + std::size_t(j * (cols + 1) + i)); };
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      triangle(index(i, j), index(i + 1, j), index(i + 1, j + 1));
      triangle(index(i, j), index(i + 1, j + 1), index(i, j + 1));
    }
  smoothNormals(cols, rows, firstVertex, firstIndex);
}

void MeshBuilder::smoothNormals(int cols, int rows, std::size_t firstVertex, std::size_t firstIndex) {
  std::vector<glm::vec3> sums(positions_.size() - firstVertex, glm::vec3(0.0f));
  for (std::size_t t = firstIndex; t + 2 < indices_.size(); t += 3) {
    const glm::vec3& a = positions_[indices_[t]];
    // Left unnormalised, so that larger triangles weigh more.
    const glm::vec3 n = glm::cross(positions_[indices_[t + 1]] - a, positions_[indices_[t + 2]] - a);
    for (std::size_t k = 0; k < 3; ++k) sums[indices_[t + k] - firstVertex] += n;
  }
  // Only a sheet's edges can meet: pool those by position, on a 10 micrometre grid.
  using Key = std::tuple<long, long, long>;
  std::map<Key, glm::vec3> edges;
  const auto keyOf = [](const glm::vec3& p) {
    return Key{std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f)};
  };
  const auto onEdge = [cols, rows](std::size_t v) {
    const int i = int(v) % (cols + 1), j = int(v) / (cols + 1);
    return i == 0 || i == cols || j == 0 || j == rows;
  };
  // Pooling must finish before any normal is read, or the first vertex of a seam would miss its
  // partner's share.
  for (std::size_t v = 0; v < sums.size(); ++v)
    if (onEdge(v)) edges[keyOf(positions_[firstVertex + v])] += sums[v];
  for (std::size_t v = 0; v < sums.size(); ++v) {
    const glm::vec3 n = onEdge(v) ? edges[keyOf(positions_[firstVertex + v])] : sums[v];
    const float len = glm::length(n);
    // A vertex with no face, or whose faces cancel, points up instead of dividing by zero.
    normals_[firstVertex + v] = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
  }
}

void MeshBuilder::append(const MeshBuilder& part, const glm::mat4& transform) {
  const auto offset = std::uint32_t(positions_.size());
  // The inverse transpose keeps normals square to a stretched surface: doubling X turns (1, 1, 0)
  // into (0.5, 1, 0). The transform must be invertible.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (std::size_t v = 0; v < part.positions_.size(); ++v) {
    positions_.push_back(glm::vec3(transform * glm::vec4(part.positions_[v], 1.0f)));
    normals_.push_back(glm::normalize(normalMatrix * part.normals_[v]));
    uvs_.push_back(part.uvs_[v]);
  }
  // A mirroring move turns triangles inside out; swap two corners back.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  for (std::size_t t = 0; t + 2 < part.indices_.size(); t += 3) {
    const std::uint32_t a = part.indices_[t] + offset, b = part.indices_[t + 1] + offset,
                        c = part.indices_[t + 2] + offset;
    indices_.insert(indices_.end(), {a, mirrored ? c : b, mirrored ? b : c});
  }
}

std::shared_ptr<engine::Mesh> MeshBuilder::build(std::string name) const {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = std::move(name);
  *mesh->vertices = positions_;
  mesh->normals = normals_;
  mesh->uv = uvs_;
  *mesh->indices = indices_;
  mesh->version = 1;
  return mesh;
}

glm::mat4 alongSegment(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 y = glm::normalize(b - a);
  // Within about 26 degrees of vertical the helper is X, because a cross product with Y would
  // shrink toward zero.
  const glm::vec3 helper = std::abs(y.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 x = glm::normalize(glm::cross(helper, y));
  const glm::vec3 z = glm::cross(x, y);
  // Nothing is scaled, so the shape must be centred on its origin and already built to length; `a`
  // and `b` must differ.
  const glm::vec3 mid = 0.5f * (a + b);
  return glm::mat4(glm::vec4(x, 0), glm::vec4(y, 0), glm::vec4(z, 0), glm::vec4(mid, 1));
}

std::shared_ptr<const engine::Mesh> cachedMesh(const std::string& name, const std::function<MeshBuilder()>& make) {
  return cached<engine::Mesh>("mesh/" + name, [&] { return make().build(name); });
}

}  // namespace assets

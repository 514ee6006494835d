#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A box tree over a triangle mesh for finding the nearest triangle along a ray. The walk
// takes the nearer child first and drops every box beyond the nearest hit so far, so a ray
// that meets the front of a closed mesh seldom opens a box at its back.
class RayTree {
public:
  // What a ray met: the triangle (index into the mesh's triangles) and how far along it.
  struct Hit {
    int triangle = -1;  // first index / 3
    float t = 0.0f;     // in units of the ray's direction
  };

  // Builds the tree over the triangles of `indices` (three a triangle) into `vertices`.
  RayTree(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices);

  // The nearest triangle that origin + t * dir crosses for 0 < t <= tMax, on either face,
  // given the same arrays the tree was built on; false, `hit` untouched, when there is none.
  bool nearest(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices, const glm::vec3& origin,
               const glm::vec3& dir, float tMax, Hit& hit) const;

private:
  // A box of the tree: a leaf holds `count` triangles from `first` in order_; an inner box's
  // children are the next node and node `second`, split along `axis`.
  struct Node {
    glm::vec3 lo{0.0f}, hi{0.0f};  // bounds
    int first = 0;                 // leaf: first place in order_; inner: the second child
    int count = 0;                 // triangles in a leaf; 0 for an inner box
    int axis = 0;                  // inner: the axis its children were split along
  };

  // Makes the node over order_[begin, end) and its children; returns its index.
  int build(int begin, int end, const std::vector<glm::vec3>& centres, const std::vector<glm::vec3>& lows,
            const std::vector<glm::vec3>& highs);

  std::vector<Node> nodes_{};  // depth first, root first
  std::vector<int> order_{};   // triangle indices, leaf by leaf
};

}  // namespace engine

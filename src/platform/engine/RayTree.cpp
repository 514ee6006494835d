#include "platform/engine/RayTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr int kLeafTriangles = 4;  // a box with this many or fewer is a leaf
constexpr int kMostDepth = 64;     // the walk's stack; a median split stays far below it
constexpr float kSlack = 1e-6f;    // triangles widened this much past their edges, so a ray along a shared edge meets one

// Distance along the ray to triangle abc in units of d, or a negative value for a miss.
float crossing(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  const glm::vec3 e1 = b - a, e2 = c - a;
  const glm::vec3 p = glm::cross(d, e2);
  const float det = glm::dot(e1, p);
  if (std::fabs(det) < 1e-12f) return -1.0f;
  const float inv = 1.0f / det;
  const glm::vec3 s = o - a;
  const float u = glm::dot(s, p) * inv;
  if (u < -kSlack || u > 1.0f + kSlack) return -1.0f;
  const glm::vec3 q = glm::cross(s, e1);
  const float v = glm::dot(d, q) * inv;
  if (v < -kSlack || u + v > 1.0f + kSlack) return -1.0f;
  return glm::dot(e2, q) * inv;
}

}  // namespace

RayTree::RayTree(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices) {
  const int triangles = int(indices.size() / 3);
  const std::size_t count = std::size_t(triangles);
  std::vector<glm::vec3> centres(count), lows(count), highs(count);
  for (int t = 0; t < triangles; ++t) {
    const std::size_t base = std::size_t(t) * 3;
    const glm::vec3 &a = vertices[indices[base]], &b = vertices[indices[base + 1]], &c = vertices[indices[base + 2]];
    lows[std::size_t(t)] = glm::min(a, glm::min(b, c));
    highs[std::size_t(t)] = glm::max(a, glm::max(b, c));
    centres[std::size_t(t)] = (a + b + c) / 3.0f;
  }
  order_.resize(std::size_t(triangles));
  for (int t = 0; t < triangles; ++t) order_[std::size_t(t)] = t;
  nodes_.reserve(std::size_t(std::max(1, 2 * triangles / kLeafTriangles + 1)));
  if (triangles > 0) build(0, triangles, centres, lows, highs);
}

int RayTree::build(int begin, int end, const std::vector<glm::vec3>& centres, const std::vector<glm::vec3>& lows,
                   const std::vector<glm::vec3>& highs) {
  const int index = int(nodes_.size());
  nodes_.emplace_back();
  Node node;
  node.lo = glm::vec3(std::numeric_limits<float>::max());
  node.hi = glm::vec3(-std::numeric_limits<float>::max());
  glm::vec3 cLo = node.lo, cHi = node.hi;  // bounds of the centres, to choose the split
  for (int i = begin; i < end; ++i) {
    const std::size_t t = std::size_t(order_[std::size_t(i)]);
    node.lo = glm::min(node.lo, lows[t]);
    node.hi = glm::max(node.hi, highs[t]);
    cLo = glm::min(cLo, centres[t]);
    cHi = glm::max(cHi, centres[t]);
  }
  if (end - begin <= kLeafTriangles) {
    node.first = begin;
    node.count = end - begin;
    nodes_[std::size_t(index)] = node;
    return index;
  }
  // Halves by count along the widest spread of the centres.
  const glm::vec3 spread = cHi - cLo;
  node.axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
  const int middle = begin + (end - begin) / 2;
  std::nth_element(order_.begin() + begin, order_.begin() + middle, order_.begin() + end, [&](int a, int b) {
    return centres[std::size_t(a)][node.axis] < centres[std::size_t(b)][node.axis];
  });
  build(begin, middle, centres, lows, highs);
  node.first = build(middle, end, centres, lows, highs);
  nodes_[std::size_t(index)] = node;
  return index;
}

bool RayTree::nearest(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices,
                      const glm::vec3& origin, const glm::vec3& dir, float tMax, Hit& hit) const {
  if (nodes_.empty()) return false;
  glm::vec3 inv;
  for (int i = 0; i < 3; ++i) inv[i] = dir[i] == 0.0f ? std::numeric_limits<float>::max() : 1.0f / dir[i];
  // Whether the ray crosses the box before tMax.
  const auto crosses = [&](const Node& n) {
    float in = 0.0f, out = tMax;
    for (int i = 0; i < 3; ++i) {
      float t0 = (n.lo[i] - origin[i]) * inv[i], t1 = (n.hi[i] - origin[i]) * inv[i];
      if (t0 > t1) std::swap(t0, t1);
      in = std::max(in, t0);
      out = std::min(out, t1);
      if (in > out) return false;
    }
    return true;
  };
  bool found = false;
  int stack[kMostDepth];
  int depth = 0;
  stack[depth++] = 0;
  while (depth > 0) {
    const Node& n = nodes_[std::size_t(stack[--depth])];
    if (!crosses(n)) continue;  // missed, or beyond a hit found since it was put on the stack
    if (n.count > 0) {
      for (int i = n.first; i < n.first + n.count; ++i) {
        const int t = order_[std::size_t(i)];
        const std::size_t base = std::size_t(t) * 3;
        const float along = crossing(origin, dir, vertices[indices[base]], vertices[indices[base + 1]], vertices[indices[base + 2]]);
        if (along > 0.0f && along <= tMax && (!found || along < hit.t || (along == hit.t && t < hit.triangle))) {
          hit = Hit{t, along};
          tMax = along;
          found = true;
        }
      }
      continue;
    }
    // The child on the ray's side of the split goes on the stack last, so it is opened first.
    const int first = int(&n - nodes_.data()) + 1, second = n.first;
    const bool secondNearer = dir[n.axis] < 0.0f;
    if (depth + 2 > kMostDepth) continue;  // deeper than any median split of a real mesh
    stack[depth++] = secondNearer ? first : second;
    stack[depth++] = secondNearer ? second : first;
  }
  return found;
}

}  // namespace engine

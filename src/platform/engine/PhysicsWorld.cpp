#include "platform/engine/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <LinearMath/btConvexHullComputer.h>
#include <btBulletCollisionCommon.h>

#include "platform/engine/RayTree.h"

namespace engine {
namespace {

// Broadphase groups: triggers meet everything, solids meet only triggers.
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kSolidGroup = btBroadphaseProxy::StaticFilter;
constexpr int kTriggerMask = kTriggerGroup | kSolidGroup;
constexpr int kSolidMask = kTriggerGroup;

// Padding around every broadphase box, so rounding never hides a touching pair.
constexpr btScalar kAabbPadding = btScalar(0.02);
// Smallest scale magnitude a mesh keeps (Bullet divides by mesh scale in ray casts).
constexpr float kMinMeshScale = 1e-6f;

// Local axes of a box: its face normals and its edge directions.
const btVector3 kUnitAxes[3] = {btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1)};

// Converts a glm vector to Bullet.
btVector3 toBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }

// Converts a Bullet vector to glm.
glm::vec3 toGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }

// True when every component is finite.
bool isFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Largest absolute component.
float maxAbs(const glm::vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Mesh scale with every component kept away from zero, sign preserved.
glm::vec3 safeMeshScale(const glm::vec3& s) {
  glm::vec3 out = s;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(out[i]) < kMinMeshScale) out[i] = out[i] < 0.0f ? -kMinMeshScale : kMinMeshScale;
  return out;
}

// Throws when a pose is unusable; returns it with a unit rotation.
BodyPose checkedPose(const BodyPose& pose) {
  const glm::quat& q = pose.rotation;
  const float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  if (!isFinite(pose.position) || !isFinite(pose.scale) || !std::isfinite(len) || len < 1e-6f)
    throw std::invalid_argument("PhysicsWorld: pose must be finite with a non-zero rotation");
  BodyPose out = pose;
  out.rotation = q / len;
  return out;
}

// Throws when a layer is outside 0..31.
void checkLayer(const int layer) {
  if (layer < 0 || layer > 31) throw std::invalid_argument("PhysicsWorld: layer must be 0..31, got " + std::to_string(layer));
}

// Throws when a shape's sizes or mesh data are unusable.
void checkShape(const ColliderShape& shape) {
  if (!isFinite(shape.center)) throw std::invalid_argument("PhysicsWorld: shape center must be finite");
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      if (!isFinite(shape.halfExtents) || shape.halfExtents.x < 0.0f || shape.halfExtents.y < 0.0f ||
          shape.halfExtents.z < 0.0f)
        throw std::invalid_argument("PhysicsWorld: box half extents must be finite and >= 0");
      return;
    case ColliderShape::Kind::Sphere:
      if (!std::isfinite(shape.radius) || shape.radius < 0.0f)
        throw std::invalid_argument("PhysicsWorld: sphere radius must be finite and >= 0");
      return;
    case ColliderShape::Kind::Mesh: {
      if (!shape.vertices || !shape.indices || shape.indices->empty() || shape.indices->size() % 3 != 0)
        throw std::invalid_argument("PhysicsWorld: mesh needs vertices and a non-empty triangle list");
      const std::size_t limit = std::size_t(std::numeric_limits<int>::max() / 3);
      if (shape.vertices->size() > limit || shape.indices->size() > limit)
        throw std::invalid_argument("PhysicsWorld: mesh too large");
      for (const glm::vec3& v : *shape.vertices)
        if (!isFinite(v)) throw std::invalid_argument("PhysicsWorld: mesh vertices must be finite");
      for (const uint32_t i : *shape.indices)
        if (i >= shape.vertices->size()) throw std::invalid_argument("PhysicsWorld: mesh index out of range");
      return;
    }
  }
  throw std::invalid_argument("PhysicsWorld: unknown shape kind");
}

// Closest point of triangle abc to p (Voronoi regions of the triangle).
btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  const btVector3 ab = b - a, ac = c - a, ap = p - a;
  const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const btVector3 bp = p - b;
  const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const btScalar vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const btVector3 cp = p - c;
  const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const btScalar denom = btScalar(1) / (va + vb + vc);
  if (!std::isfinite(denom)) return a;  // zero-area triangle reached through rounding
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Closest point of segment ab to p.
btVector3 closestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
  const btVector3 ab = b - a;
  const btScalar len2 = ab.length2();
  if (len2 <= btScalar(0)) return a;
  return a + ab * std::clamp((p - a).dot(ab) / len2, btScalar(0), btScalar(1));
}

// Distance along the ray to triangle abc, or a negative value for a miss (both sides hit).
btScalar rayTriangle(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& b, const btVector3& c) {
  const btVector3 e1 = b - a, e2 = c - a;
  const btVector3 p = d.cross(e2);
  const btScalar det = e1.dot(p);
  if (std::fabs(det) < btScalar(1e-12)) return -1;
  const btScalar inv = btScalar(1) / det;
  const btVector3 s = o - a;
  const btScalar u = s.dot(p) * inv;
  if (u < 0 || u > 1) return -1;
  const btVector3 q = s.cross(e1);
  const btScalar v = d.dot(q) * inv;
  if (v < 0 || u + v > 1) return -1;
  return e2.dot(q) * inv;
}

// A convex polytope seen through a frame: a box (half extents) or a point set, with its
// candidate separating directions (face normals, in-plane normals of flat ones, edges).
struct Polytope {
  btTransform frame = btTransform::getIdentity(); // local space to the common space
  btVector3 half{0, 0, 0};                        // box half extents, when verts is null
  const btVector3* verts = nullptr;               // local vertices
  int numVerts = 0;                               // count of verts
  const btVector3* normals = nullptr;             // local face directions to test
  int numNormals = 0;                             // count of normals
  const btVector3* edges = nullptr;               // local edge directions
  int numEdges = 0;                               // count of edges
};

// Extent of a polytope along a common-space axis.
void interval(const Polytope& p, const btVector3& axis, btScalar& lo, btScalar& hi) {
  const btVector3 local = axis * p.frame.getBasis();
  const btScalar offset = axis.dot(p.frame.getOrigin());
  if (!p.verts) {
    const btScalar r = p.half.x() * std::fabs(local.x()) + p.half.y() * std::fabs(local.y()) + p.half.z() * std::fabs(local.z());
    lo = offset - r;
    hi = offset + r;
    return;
  }
  lo = hi = local.dot(p.verts[0]);
  for (int i = 1; i < p.numVerts; ++i) {
    const btScalar d = local.dot(p.verts[i]);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  lo += offset;
  hi += offset;
}

// True when the axis separates the two polytopes with a gap.
bool separates(const Polytope& a, const Polytope& b, const btVector3& axis) {
  btScalar a0, a1, b0, b1;
  interval(a, axis, a0, a1);
  interval(b, axis, b0, b1);
  return b0 > a1 || a0 > b1;
}

// Separating-axis test: overlap (touching included) unless some axis shows a gap.
bool satOverlap(const Polytope& a, const Polytope& b) {
  for (const Polytope* p : {&a, &b})
    for (int i = 0; i < p->numNormals; ++i) {
      const btVector3 n = p->frame.getBasis() * p->normals[i];
      if (n.length2() > btScalar(0) && separates(a, b, n)) return false;
    }
  for (int i = 0; i < a.numEdges; ++i) {
    const btVector3 ea = a.frame.getBasis() * a.edges[i];
    for (int j = 0; j < b.numEdges; ++j) {
      const btVector3 eb = b.frame.getBasis() * b.edges[j];
      const btVector3 axis = ea.cross(eb);
      if (axis.length2() <= btScalar(1e-12) * ea.length2() * eb.length2()) continue;  // parallel edges
      if (separates(a, b, axis)) return false;
    }
  }
  return true;
}

// A triangle as a polytope in its own space: normal, in-plane edge normals, edges.
struct TrianglePolytope {
  // Builds the triangle's directions.
  explicit TrianglePolytope(const btVector3* corners) {
    for (int i = 0; i < 3; ++i) {
      verts[i] = corners[i];
      edges[i] = corners[(i + 1) % 3] - corners[i];
    }
    normals[0] = edges[0].cross(edges[1]);
    for (int i = 0; i < 3; ++i) normals[i + 1] = normals[0].cross(edges[i]);
  }
  // View for the separating-axis test.
  Polytope view() const { return Polytope{btTransform::getIdentity(), btVector3(0, 0, 0), verts, 3, normals, 4, edges, 3}; }

  btVector3 verts[3] = {btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 0, 0)};  // corners
  btVector3 normals[4] = {btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 0, 0),
                          btVector3(0, 0, 0)};  // face normal, then one in-plane normal per edge
  btVector3 edges[3] = {btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 0, 0)};  // edge directions
};

// Convex hull of a trigger mesh: vertices, face loops and unique edges, kept under the pose scale.
struct Hull {
  std::vector<btVector3> base;        // unscaled hull vertices
  std::vector<btVector3> verts;       // vertices under the current scale
  std::vector<int> faceStart;         // offset of each face loop in faceVerts, plus one past the end
  std::vector<int> faceVerts;         // counter-clockwise vertex loops seen from outside
  std::vector<int> edgeVerts;         // unique edges as vertex pairs
  std::vector<btVector3> normals;     // outward face normals, then in-plane normals when flat
  std::vector<btVector3> edges;       // edge directions under the current scale
  int faceCount = 0;                  // faces in faceStart
  bool solid = false;                 // encloses volume (more than two faces)
};

// Triangle tree of one mesh's arrays, built once and shared by every solid body (in any
// world) on those same arrays: the salon's head is built once, not on every level load.
struct MeshTree {
  std::unique_ptr<btTriangleIndexVertexArray> data; // view on the mesh's arrays
  std::unique_ptr<btBvhTriangleMeshShape> shape;    // the unscaled tree over them, for contacts
  std::unique_ptr<RayTree> rays;                    // the unscaled tree for ray casts
};

// Trees by the identity of the arrays they view. An entry lives while its arrays do (the
// asset cache keeps a level's meshes across loads) and goes once they are freed.
class MeshTreeCache {
public:
  // The tree over these arrays, built on the first call.
  std::shared_ptr<const MeshTree> get(const std::shared_ptr<const std::vector<glm::vec3>>& vertices,
                                      const std::shared_ptr<const std::vector<uint32_t>>& indices) {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(entries_, [](const Entry& e) { return e.vertices.expired() || e.indices.expired(); });
    for (const Entry& e : entries_)
      if (e.vertices.lock() == vertices && e.indices.lock() == indices) return e.tree;
    auto tree = std::make_shared<MeshTree>();
    const auto& verts = *vertices;
    const auto& idx = *indices;
    tree->data = std::make_unique<btTriangleIndexVertexArray>(
        int(idx.size() / 3), reinterpret_cast<int*>(const_cast<uint32_t*>(idx.data())), int(3 * sizeof(uint32_t)),
        int(verts.size()), const_cast<btScalar*>(&verts[0].x), int(sizeof(glm::vec3)));
    tree->shape = std::make_unique<btBvhTriangleMeshShape>(tree->data.get(), true, true);
    tree->rays = std::make_unique<RayTree>(verts, idx);
    entries_.push_back(Entry{vertices, indices, tree});
    return tree;
  }

private:
  struct Entry {
    std::weak_ptr<const std::vector<glm::vec3>> vertices; // arrays the tree views
    std::weak_ptr<const std::vector<uint32_t>> indices;   // arrays the tree views
    std::shared_ptr<const MeshTree> tree;                 // the built tree
  };
  std::mutex mutex_;           // worlds may live on different threads
  std::vector<Entry> entries_; // one per distinct pair of arrays alive
};

// The process's mesh trees.
MeshTreeCache& meshTrees() {
  static MeshTreeCache cache;
  return cache;
}

// One body and the Bullet objects that stand for it.
struct Body {
  BodyId id = kNoBody;                                     // handle given out by add
  ColliderShape shape;                                     // shape as described by the caller
  BodyPose pose;                                           // current pose, rotation normalised
  bool trigger = false;                                    // pairs only exist with a trigger on one side
  bool enabled = true;                                     // in the Bullet world or not
  bool dirty = true;                                       // pose or state changed since the last step
  int layer = 0;                                           // ray-cast layer 0..31
  void* user = nullptr;                                    // caller's tag, reported in events and hits
  btCollisionObject object;                                // Bullet's view of the body
  std::unique_ptr<btBoxShape> box;                         // Box shape, extents already scaled
  std::unique_ptr<btSphereShape> sphere;                   // Sphere shape, radius already scaled
  std::shared_ptr<const MeshTree> bvh;                     // solid mesh: unscaled triangle tree, shared
  std::unique_ptr<btScaledBvhTriangleMeshShape> scaledBvh; // solid mesh: the tree under the pose scale
  std::unique_ptr<Hull> hull;                              // trigger mesh: exact hull data
  std::unique_ptr<btConvexHullShape> hullShape;            // trigger mesh: hull points, for the broadphase box
  mutable BodyId lastMesh = kNoBody;                       // solid mesh this body last touched
  mutable int lastTriangle = -1;                           // the triangle of lastMesh it touched
};

// Pair identity with the trigger side first: (a << 32) | b.
using PairKey = uint64_t;

// Builds the key of a pair from its (a, b) ids.
PairKey makeKey(const BodyId a, const BodyId b) { return (PairKey(a) << 32) | PairKey(b); }

// The a side of a key.
BodyId keyA(const PairKey key) { return BodyId(key >> 32); }

// The b side of a key.
BodyId keyB(const PairKey key) { return BodyId(key & 0xffffffffu); }

// Key of two bodies, at least one a trigger: the trigger first, else the lower id first.
PairKey orientedKey(const Body& x, const Body& y) {
  if (x.trigger && y.trigger) return x.id < y.id ? makeKey(x.id, y.id) : makeKey(y.id, x.id);
  return x.trigger ? makeKey(x.id, y.id) : makeKey(y.id, x.id);
}

// Polytope view of a box or hull body placed by `frame`.
Polytope polytopeOf(const Body& body, const btTransform& frame) {
  Polytope p;
  p.frame = frame;
  if (body.box) {
    p.half = body.box->getHalfExtentsWithoutMargin();
    p.normals = kUnitAxes;
    p.numNormals = 3;
    p.edges = kUnitAxes;
    p.numEdges = 3;
    return p;
  }
  const Hull& h = *body.hull;
  p.verts = h.verts.data();
  p.numVerts = int(h.verts.size());
  p.normals = h.normals.data();
  p.numNormals = int(h.normals.size());
  p.edges = h.edges.data();
  p.numEdges = int(h.edges.size());
  return p;
}

// Whether a sphere (center in the hull's space) touches a hull.
bool sphereHull(const Hull& h, const btVector3& c, const btScalar r) {
  if (h.solid) {
    bool inside = true;
    for (int f = 0; f < h.faceCount && inside; ++f)
      inside = h.normals[f].dot(c - h.verts[h.faceVerts[h.faceStart[f]]]) <= 0;
    if (inside) return true;
  }
  for (int f = 0; f < h.faceCount; ++f) {
    const btVector3& a = h.verts[h.faceVerts[h.faceStart[f]]];
    for (int i = h.faceStart[f] + 1; i + 1 < h.faceStart[f + 1]; ++i)
      if ((c - closestOnTriangle(c, a, h.verts[h.faceVerts[i]], h.verts[h.faceVerts[i + 1]])).length2() <= r * r) return true;
  }
  if (h.verts.size() == 1) return (c - h.verts[0]).length2() <= r * r;
  if (h.verts.size() == 2) return (c - closestOnSegment(c, h.verts[0], h.verts[1])).length2() <= r * r;
  return false;
}

// Contact sink that only records whether any contact has distance <= 0.
class TouchResult : public btDiscreteCollisionDetectorInterface::Result {
public:
  // Part ids are of no interest here.
  void setShapeIdentifiersA(int, int) override {}
  // Part ids are of no interest here.
  void setShapeIdentifiersB(int, int) override {}
  // Keeps only the verdict.
  void addContactPoint(const btVector3&, const btVector3&, const btScalar depth) override {
    touching = touching || depth <= btScalar(0);
  }
  bool touching = false; // a penetrating or touching contact was seen
};

// Tests one convex body against the triangles of a mesh, in the mesh's space.
class TriangleOverlap : public btTriangleCallback {
public:
  // Sets up the convex body and its pose relative to the mesh.
  TriangleOverlap(const Body& convex, const btTransform& inMesh) : convex_(convex), inMesh_(inMesh) {}
  // Stops testing once one triangle touches, and remembers which.
  void processTriangle(btVector3* triangle, int, const int triangleIndex) override {
    if (touching) return;
    touching = touches(convex_, inMesh_, triangle);
    if (touching) touchedTriangle = triangleIndex;
  }
  // Whether the convex body, placed by inMesh, touches one triangle of the mesh's space.
  static bool touches(const Body& convex, const btTransform& inMesh, btVector3* triangle) {
    if (convex.sphere) {
      const btVector3 c = inMesh.getOrigin();
      const btScalar r = convex.sphere->getRadius();
      return (c - closestOnTriangle(c, triangle[0], triangle[1], triangle[2])).length2() <= r * r;
    }
    const TrianglePolytope tri(triangle);
    return satOverlap(polytopeOf(convex, inMesh), tri.view());
  }
  // Whether the convex body may reach into the box [lo, hi] of the mesh's space: false only
  // when it surely does not. The box's own axes are left to the caller's box test.
  bool mayReach(const btVector3& lo, const btVector3& hi) const {
    const btVector3 c = inMesh_.getOrigin();
    const btScalar pad = btScalar(1e-4);  // rounding only: the tree's boxes already hold their triangles
    if (convex_.sphere) {
      btScalar d2 = 0;
      for (int i = 0; i < 3; ++i) {
        const btScalar gap = std::max({lo[i] - c[i], c[i] - hi[i], btScalar(0)});
        d2 += gap * gap;
      }
      const btScalar r = convex_.sphere->getRadius() + pad;
      return d2 <= r * r;
    }
    if (convex_.box) {
      // The box's face axes: a rotated box's corners poke far out of its bounding box.
      const btVector3 mid = (lo + hi) * btScalar(0.5), half = (hi - lo) * btScalar(0.5);
      const btVector3 toMid = mid - c;
      const btVector3& h = convex_.box->getHalfExtentsWithoutMargin();
      const btMatrix3x3& basis = inMesh_.getBasis();
      for (int k = 0; k < 3; ++k) {
        const btVector3 axis(basis[0][k], basis[1][k], basis[2][k]);
        const btScalar reach = std::fabs(axis.x()) * half.x() + std::fabs(axis.y()) * half.y() + std::fabs(axis.z()) * half.z();
        if (std::fabs(axis.dot(toMid)) > h[k] + reach + pad) return false;
      }
    }
    return true;
  }
  bool touching = false;    // some triangle overlaps the convex body
  int touchedTriangle = -1; // the triangle that did

private:
  const Body& convex_;   // box, sphere or hull body tested against the mesh
  btTransform inMesh_;   // its transform in the mesh's space
};

// Walks a solid mesh's quantized tree for triangles whose boxes meet [lo, hi] (mesh space,
// scaled) and stops at the first that touches the convex body: Bullet's own walk cannot stop,
// and a tool on a dense head meets hundreds of boxes. False when the tree is not quantized.
bool firstTouchingTriangle(const Body& mesh, const btVector3& lo, const btVector3& hi, TriangleOverlap& test) {
  btOptimizedBvh* tree = mesh.bvh->shape->getOptimizedBvh();
  if (!tree || !tree->isQuantized()) return false;
  const btVector3& s = mesh.scaledBvh->getLocalScaling();
  btVector3 qlo, qhi;  // the query box in the tree's unscaled space
  for (int i = 0; i < 3; ++i) {
    const btScalar x = lo[i] / s[i], y = hi[i] / s[i];
    qlo[i] = std::min(x, y);
    qhi[i] = std::max(x, y);
  }
  unsigned short boxMin[3], boxMax[3];
  tree->quantizeWithClamp(boxMin, qlo, 0);
  tree->quantizeWithClamp(boxMax, qhi, 1);
  const auto& nodes = tree->getQuantizedNodeArray();
  if (nodes.size() == 0) return true;
  const auto& verts = *mesh.shape.vertices;
  const auto& idx = *mesh.shape.indices;
  const int end = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
  for (int at = 0; at < end && !test.touching;) {
    const btQuantizedBvhNode& node = nodes[at];
    bool meets = testQuantizedAabbAgainstQuantizedAabb(boxMin, boxMax, node.m_quantizedAabbMin, node.m_quantizedAabbMax);
    if (meets) {
      // The node's box in the scaled mesh space, for the closer look.
      const btVector3 a = tree->unQuantize(node.m_quantizedAabbMin) * s, b = tree->unQuantize(node.m_quantizedAabbMax) * s;
      meets = test.mayReach(btVector3(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::min(a.z(), b.z())),
                            btVector3(std::max(a.x(), b.x()), std::max(a.y(), b.y()), std::max(a.z(), b.z())));
    }
    if (node.isLeafNode()) {
      if (meets) {
        const std::size_t base = std::size_t(node.getTriangleIndex()) * 3;
        btVector3 triangle[3] = {toBt(verts[idx[base]]) * s, toBt(verts[idx[base + 1]]) * s, toBt(verts[idx[base + 2]]) * s};
        test.processTriangle(triangle, 0, node.getTriangleIndex());
      }
      ++at;
    } else {
      at += meets ? 1 : node.getEscapeIndex();
    }
  }
  return true;
}

// Exact overlap of two bodies; at most one of them is a solid mesh.
bool overlaps(const Body& x, const Body& y) {
  const auto solidMesh = [](const Body& body) { return body.scaledBvh && !body.trigger; };
  const bool swap = solidMesh(x) || (x.sphere && !solidMesh(y));  // b: the solid mesh, else a sphere if any
  const Body& a = swap ? y : x;
  const Body& b = swap ? x : y;
  const btTransform& ta = a.object.getWorldTransform();
  const btTransform& tb = b.object.getWorldTransform();
  if (b.scaledBvh && !b.trigger) {
    const btTransform inMesh = tb.inverseTimes(ta);
    btVector3 lo, hi;
    a.object.getCollisionShape()->getAabb(inMesh, lo, hi);
    const btVector3 pad(kAabbPadding, kAabbPadding, kAabbPadding);
    // A tool resting on the head touches the same triangle step after step: try it first,
    // as the tree would hand it over (its box meets the query box whenever it touches).
    if (a.lastMesh == b.id && a.lastTriangle >= 0) {
      const auto& verts = *b.shape.vertices;
      const auto& idx = *b.shape.indices;
      const btVector3& s = b.scaledBvh->getLocalScaling();
      const std::size_t base = std::size_t(a.lastTriangle) * 3;
      btVector3 triangle[3] = {toBt(verts[idx[base]]) * s, toBt(verts[idx[base + 1]]) * s, toBt(verts[idx[base + 2]]) * s};
      if (TriangleOverlap::touches(a, inMesh, triangle)) return true;
    }
    TriangleOverlap test(a, inMesh);
    if (!firstTouchingTriangle(b, lo - pad, hi + pad, test))
      b.scaledBvh->processAllTriangles(&test, lo - pad, hi + pad);
    if (test.touching) {
      a.lastMesh = b.id;
      a.lastTriangle = test.touchedTriangle;
    }
    return test.touching;
  }
  if (b.sphere) {
    const btScalar r = b.sphere->getRadius();
    if (a.sphere) {
      const btScalar sum = r + a.sphere->getRadius();
      return (tb.getOrigin() - ta.getOrigin()).length2() <= sum * sum;
    }
    const btVector3 c = ta.invXform(tb.getOrigin());
    if (a.hull) return sphereHull(*a.hull, c, r);
    const btVector3& h = a.box->getHalfExtentsWithoutMargin();
    btVector3 nearest;
    for (int i = 0; i < 3; ++i) nearest[i] = std::clamp(c[i], -h[i], h[i]);
    return (c - nearest).length2() <= r * r;
  }
  if (a.box && b.box) {
    TouchResult touch;
    btBoxBoxDetector detector(a.box.get(), b.box.get());
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    detector.getClosestPoints(input, touch, nullptr);
    return touch.touching;
  }
  return satOverlap(polytopeOf(a, ta), polytopeOf(b, tb));
}

}  // namespace

class PhysicsWorld::Impl {
public:
  // Ray under test, shared with the broadphase walk.
  struct Ray {
    glm::vec3 origin{0.0f};     // start point
    glm::vec3 dir{0.0f};        // unit direction
    float length = 0.0f;        // segment length actually cast
    uint32_t layerMask = 0;     // layers that may be hit
    bool hitTriggers = false;   // whether triggers count
    std::optional<RayHit> best; // nearest hit so far
  };

  // Broadphase visitor that tests every body whose box the ray crosses.
  class RayWalker : public btBroadphaseRayCallback {
  public:
    // Prepares Bullet's cached inverse direction for the segment.
    explicit RayWalker(Ray& ray) : ray_(ray) {
      const btVector3 dir = toBt(ray.dir);
      for (int i = 0; i < 3; ++i) {
        m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        m_signs[i] = m_rayDirectionInverse[i] < btScalar(0);
      }
      m_lambda_max = ray.length;
    }
    // Tests one candidate body.
    bool process(const btBroadphaseProxy* proxy) override {
      testRay(bodyOf(proxy), ray_);
      return true;
    }

  private:
    Ray& ray_; // ray and best hit
  };

  // Builds an empty world.
  Impl() { world.setForceUpdateAllAabbs(false); }

  // Takes every object out of Bullet before the world goes away.
  ~Impl() {
    for (auto& [id, body] : bodies)
      if (body->enabled) world.removeCollisionObject(&body->object);
  }

  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // Body behind a broadphase proxy.
  static const Body& bodyOf(const btBroadphaseProxy* proxy) {
    return *static_cast<const Body*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
  }

  // Finds a live body or nullptr.
  Body* find(const BodyId id) const {
    const auto it = bodies.find(id);
    return it == bodies.end() ? nullptr : it->second.get();
  }

  // User tag of a live body, nullptr once removed.
  void* userOf(const BodyId id) const {
    const Body* body = find(id);
    return body ? body->user : nullptr;
  }

  // Flags the body for a fresh overlap test at the next step.
  void markDirty(Body& body) {
    if (body.dirty) return;
    body.dirty = true;
    dirtyIds.push_back(body.id);
  }

  // Bullet transform of the body: rotation, and position moved by the scaled center.
  static btTransform transformOf(const Body& body) {
    const glm::vec3 origin = body.pose.position + body.pose.rotation * (body.pose.scale * body.shape.center);
    const glm::quat& q = body.pose.rotation;
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), toBt(origin));
  }

  // Builds the solid-mesh triangle tree on first use.
  static void buildBvh(Body& body) {
    if (body.bvh) return;
    body.bvh = meshTrees().get(body.shape.vertices, body.shape.indices);
    body.scaledBvh = std::make_unique<btScaledBvhTriangleMeshShape>(body.bvh->shape.get(), btVector3(1, 1, 1));
  }

  // Builds the trigger-mesh convex hull on first use, from the vertices the triangles use.
  static void buildHull(Body& body) {
    if (body.hull) return;
    std::vector<uint32_t> used(body.shape.indices->begin(), body.shape.indices->end());
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    std::vector<btScalar> coords;
    for (const uint32_t i : used) {
      const glm::vec3& v = (*body.shape.vertices)[i];
      coords.insert(coords.end(), {v.x, v.y, v.z});
    }
    btConvexHullComputer computer;
    computer.compute(coords.data(), int(3 * sizeof(btScalar)), int(used.size()), 0, 0);
    auto hull = std::make_unique<Hull>();
    for (int i = 0; i < computer.vertices.size(); ++i) hull->base.push_back(computer.vertices[i]);
    if (hull->base.empty()) hull->base.push_back(btVector3(coords[0], coords[1], coords[2]));
    for (int f = 0; f < computer.faces.size(); ++f) {
      hull->faceStart.push_back(int(hull->faceVerts.size()));
      const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
      const btConvexHullComputer::Edge* e = first;
      do {
        hull->faceVerts.push_back(e->getTargetVertex());
        e = e->getNextEdgeOfFace();
      } while (e != first);
    }
    hull->faceCount = int(hull->faceStart.size());
    hull->faceStart.push_back(int(hull->faceVerts.size()));
    for (int i = 0; i < computer.edges.size(); ++i) {
      const btConvexHullComputer::Edge& e = computer.edges[i];
      if (e.getSourceVertex() < e.getTargetVertex()) hull->edgeVerts.insert(hull->edgeVerts.end(), {e.getSourceVertex(), e.getTargetVertex()});
    }
    hull->solid = hull->faceCount > 2;
    body.hullShape = std::make_unique<btConvexHullShape>();
    for (const btVector3& v : hull->base) body.hullShape->addPoint(v, false);
    body.hullShape->setMargin(0);
    body.hull = std::move(hull);
  }

  // Points the Bullet object at the shape for the body's kind and trigger state.
  static void attachShape(Body& body) {
    switch (body.shape.kind) {
      case ColliderShape::Kind::Box:
        if (!body.box) {
          body.box = std::make_unique<btBoxShape>(toBt(body.shape.halfExtents));
          body.box->setMargin(0);
        }
        body.object.setCollisionShape(body.box.get());
        break;
      case ColliderShape::Kind::Sphere:
        if (!body.sphere) body.sphere = std::make_unique<btSphereShape>(body.shape.radius);
        body.object.setCollisionShape(body.sphere.get());
        break;
      case ColliderShape::Kind::Mesh:
        if (body.trigger) {
          buildHull(body);
          body.object.setCollisionShape(body.hullShape.get());
        } else {
          buildBvh(body);
          body.object.setCollisionShape(body.scaledBvh.get());
        }
        break;
    }
  }

  // Scales the hull's vertices and recomputes its normals and edges.
  static void scaleHull(Hull& h, btConvexHullShape& shape, const btVector3& s) {
    h.verts.resize(h.base.size());
    for (std::size_t i = 0; i < h.base.size(); ++i) h.verts[i] = h.base[i] * s;
    const btScalar flip = s.x() * s.y() * s.z() < 0 ? btScalar(-1) : btScalar(1);  // mirroring turns loops over
    h.normals.clear();
    for (int f = 0; f < h.faceCount; ++f) {
      btVector3 n(0, 0, 0);  // Newell's normal of the loop
      for (int i = h.faceStart[f]; i < h.faceStart[f + 1]; ++i) {
        const int next = i + 1 == h.faceStart[f + 1] ? h.faceStart[f] : i + 1;
        n += h.verts[h.faceVerts[i]].cross(h.verts[h.faceVerts[next]]);
      }
      h.normals.push_back(n * flip);
    }
    h.edges.clear();
    for (std::size_t i = 0; i < h.edgeVerts.size(); i += 2) h.edges.push_back(h.verts[h.edgeVerts[i + 1]] - h.verts[h.edgeVerts[i]]);
    if (!h.solid && h.faceCount > 0)
      for (const btVector3& e : h.edges) h.normals.push_back(h.normals[0].cross(e));
    btVector3* points = shape.getUnscaledPoints();
    for (std::size_t i = 0; i < h.verts.size(); ++i) points[i] = h.verts[i];
    shape.recalcLocalAabb();
  }

  // Applies the pose scale to the current shape.
  static void applyScale(Body& body) {
    const glm::vec3& s = body.pose.scale;
    switch (body.shape.kind) {
      case ColliderShape::Kind::Box:
        body.box->setImplicitShapeDimensions(toBt(body.shape.halfExtents * glm::abs(s)));
        break;
      case ColliderShape::Kind::Sphere:
        body.sphere->setUnscaledRadius(body.shape.radius * maxAbs(s));
        break;
      case ColliderShape::Kind::Mesh:
        if (body.trigger)
          scaleHull(*body.hull, *body.hullShape, toBt(safeMeshScale(s)));
        else
          body.scaledBvh->setLocalScaling(toBt(safeMeshScale(s)));
        break;
    }
  }

  // Refreshes the body's broadphase box from its shape and transform.
  void updateAabb(Body& body) {
    btVector3 lo, hi;
    body.object.getCollisionShape()->getAabb(body.object.getWorldTransform(), lo, hi);
    const btVector3 pad(kAabbPadding, kAabbPadding, kAabbPadding);
    broadphase.setAabb(body.object.getBroadphaseHandle(), lo - pad, hi + pad, &dispatcher);
  }

  // Puts the body into Bullet with the filter for its trigger state.
  void insert(Body& body) {
    body.object.setCollisionFlags(body.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE
                                               : btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(&body.object, body.trigger ? kTriggerGroup : kSolidGroup,
                             body.trigger ? kTriggerMask : kSolidMask);
    updateAabb(body);
    markDirty(body);
  }

  // Real shape overlap of a candidate pair: its boxes first, then the exact shapes.
  static bool touching(const btBroadphasePair& pair) {
    const btBroadphaseProxy* p0 = pair.m_pProxy0;
    const btBroadphaseProxy* p1 = pair.m_pProxy1;
    for (int i = 0; i < 3; ++i)
      if (p0->m_aabbMin[i] > p1->m_aabbMax[i] || p1->m_aabbMin[i] > p0->m_aabbMax[i]) return false;
    return overlaps(bodyOf(p0), bodyOf(p1));
  }

  // Ray against a box; rays starting inside do not hit.
  static std::optional<RayHit> rayBox(const Body& body, const Ray& ray) {
    const btTransform& t = body.object.getWorldTransform();
    const glm::vec3 lo = toGlm(t.invXform(toBt(ray.origin)));
    const glm::vec3 ld = toGlm(toBt(ray.dir) * t.getBasis());
    const glm::vec3 h = toGlm(body.box->getHalfExtentsWithoutMargin());
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(ld[i]) < 1e-12f) {
        if (std::fabs(lo[i]) > h[i]) return std::nullopt;
        continue;
      }
      float t1 = (-h[i] - lo[i]) / ld[i];
      float t2 = (h[i] - lo[i]) / ld[i];
      if (t1 > t2) std::swap(t1, t2);
      if (t1 > tNear) {
        tNear = t1;
        axis = i;
      }
      tFar = std::min(tFar, t2);
      if (tNear > tFar) return std::nullopt;
    }
    if (axis < 0 || tNear <= 0.0f) return std::nullopt;
    glm::vec3 n(0.0f);
    n[axis] = ld[axis] > 0.0f ? -1.0f : 1.0f;
    RayHit hit;
    hit.distance = tNear;
    hit.normal = toGlm(t.getBasis() * toBt(n));
    return hit;
  }

  // Ray against a sphere; rays starting inside do not hit.
  static std::optional<RayHit> raySphere(const Body& body, const Ray& ray) {
    const glm::vec3 c = toGlm(body.object.getWorldTransform().getOrigin());
    const float r = body.sphere->getRadius();
    const glm::vec3 m = ray.origin - c;
    const float b = glm::dot(m, ray.dir);
    const float cc = glm::dot(m, m) - r * r;
    if (cc <= 0.0f || b > 0.0f) return std::nullopt;
    const float disc = b * b - cc;
    if (disc < 0.0f) return std::nullopt;
    const float t = -b - std::sqrt(disc);
    if (t <= 0.0f) return std::nullopt;
    RayHit hit;
    hit.distance = t;
    hit.normal = glm::normalize(ray.origin + ray.dir * t - c);
    return hit;
  }

  // Ray against a trigger mesh's hull, face by face; rays starting inside a solid hull do not hit.
  static std::optional<RayHit> rayHull(const Body& body, const Ray& ray) {
    const Hull& h = *body.hull;
    const btTransform& t = body.object.getWorldTransform();
    const btVector3 o = t.invXform(toBt(ray.origin));
    const btVector3 d = toBt(ray.dir) * t.getBasis();
    if (h.solid) {
      bool inside = true;
      for (int f = 0; f < h.faceCount && inside; ++f) inside = h.normals[f].dot(o - h.verts[h.faceVerts[h.faceStart[f]]]) < 0;
      if (inside) return std::nullopt;
    }
    btScalar best = std::numeric_limits<btScalar>::infinity();
    int bestFace = -1;
    for (int f = 0; f < h.faceCount; ++f) {
      const btVector3& a = h.verts[h.faceVerts[h.faceStart[f]]];
      for (int i = h.faceStart[f] + 1; i + 1 < h.faceStart[f + 1]; ++i) {
        const btScalar dist = rayTriangle(o, d, a, h.verts[h.faceVerts[i]], h.verts[h.faceVerts[i + 1]]);
        if (dist > 0 && dist < best) {
          best = dist;
          bestFace = f;
        }
      }
    }
    if (bestFace < 0) return std::nullopt;
    btVector3 n = h.normals[bestFace].normalized();
    if (n.dot(d) > 0) n = -n;
    RayHit hit;
    hit.distance = float(best);
    hit.normal = toGlm(t.getBasis() * n);
    return hit;
  }

  // Ray against a solid mesh through its triangle tree; the normal comes from the triangle.
  static std::optional<RayHit> rayMesh(const Body& body, const Ray& ray) {
    const btVector3 from = toBt(ray.origin);
    const btTransform& t = body.object.getWorldTransform();
    const btVector3 s = toBt(safeMeshScale(body.pose.scale));
    const auto& verts = *body.shape.vertices;
    const auto& idx = *body.shape.indices;
    // In the tree's own (unscaled) space the ray keeps its parameter: t there is the distance here.
    RayTree::Hit nearest;
    if (!body.bvh->rays->nearest(verts, idx, toGlm(t.invXform(from) / s), toGlm((toBt(ray.dir) * t.getBasis()) / s),
                                 ray.length, nearest))
      return std::nullopt;
    const int triangle = nearest.triangle;
    const btScalar along = nearest.t;
    const std::size_t base = std::size_t(triangle) * 3;
    const btVector3 a = t(toBt(verts[idx[base]]) * s);
    const btVector3 b = t(toBt(verts[idx[base + 1]]) * s);
    const btVector3 c = t(toBt(verts[idx[base + 2]]) * s);
    btVector3 n = (b - a).cross(c - a);
    RayHit hit;
    hit.triangleIndex = triangle;
    hit.distance = float(along);
    const btScalar exact = rayTriangle(from, toBt(ray.dir), a, b, c);  // the distance worked out again in world space
    if (exact > 0) hit.distance = float(exact);
    if (n.length2() <= btScalar(0)) return std::nullopt;
    n.normalize();
    if (n.dot(toBt(ray.dir)) > 0) n = -n;
    hit.normal = toGlm(n);
    return hit;
  }

  // Tests one body against the ray and keeps the nearer hit (lower id on ties).
  static void testRay(const Body& body, Ray& ray) {
    if (!((1u << body.layer) & ray.layerMask) || (body.trigger && !ray.hitTriggers)) return;
    std::optional<RayHit> hit;
    if (body.box) {
      hit = rayBox(body, ray);
    } else if (body.sphere) {
      hit = raySphere(body, ray);
    } else if (body.trigger) {
      hit = rayHull(body, ray);
    } else {
      hit = rayMesh(body, ray);
    }
    if (!hit || hit->distance > ray.length) return;
    if (ray.best && (hit->distance > ray.best->distance || (hit->distance == ray.best->distance && body.id > ray.best->body)))
      return;
    hit->point = ray.origin + ray.dir * hit->distance;
    hit->body = body.id;
    hit->user = body.user;
    ray.best = hit;
  }

  // Bullet's pools, sized for the few pairs a scene has: the default 4096 of each cost a
  // start megabytes of zeroed memory, and a pool that runs out falls back to the heap.
  static btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
  }

  btDefaultCollisionConfiguration config{poolSizes()};      // Bullet's default algorithm set
  btCollisionDispatcher dispatcher{&config};                // needed by the world and pair cache
  btDbvtBroadphase broadphase;                              // pair candidates from dynamic AABB trees
  btCollisionWorld world{&dispatcher, &broadphase, &config}; // object registry
  std::unordered_map<BodyId, std::unique_ptr<Body>> bodies; // live bodies by id
  std::vector<BodyId> dirtyIds;                             // bodies flagged dirty since the last step
  std::vector<PairKey> previous;                            // overlapping pairs at the last step, sorted
  std::vector<PairKey> current;                             // scratch for this step's pairs
  BodyId nextId = 1;                                        // next id to give out
};

// Creates an empty world.
PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// Takes all bodies out, then frees Bullet.
PhysicsWorld::~PhysicsWorld() = default;

// Moves the world; the source is left empty and unusable.
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;

// Moves the world; the source is left empty and unusable.
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

// Adds an enabled body and returns its id.
BodyId PhysicsWorld::add(const ColliderShape& shape, const BodyPose& pose, const bool isTrigger, const int layer,
                         void* user) {
  checkShape(shape);
  checkLayer(layer);
  const BodyPose clean = checkedPose(pose);
  if (impl_->nextId == 0) throw std::runtime_error("PhysicsWorld: out of body ids");
  auto body = std::make_unique<Body>();
  body->id = impl_->nextId++;
  body->shape = shape;
  body->pose = clean;
  body->trigger = isTrigger;
  body->layer = layer;
  body->user = user;
  body->dirty = false;
  body->object.setUserPointer(body.get());
  Impl::attachShape(*body);
  Impl::applyScale(*body);
  body->object.setWorldTransform(Impl::transformOf(*body));
  Body& ref = *body;
  impl_->bodies.emplace(ref.id, std::move(body));
  impl_->insert(ref);
  return ref.id;
}

// Removes the body from the world at once.
void PhysicsWorld::remove(const BodyId id) {
  Body* body = impl_->find(id);
  if (!body) return;
  if (body->enabled) impl_->world.removeCollisionObject(&body->object);
  impl_->bodies.erase(id);
}

// Moves the body and refreshes only its broadphase box.
void PhysicsWorld::setPose(const BodyId id, const BodyPose& pose) {
  Body* body = impl_->find(id);
  if (!body) return;
  const BodyPose clean = checkedPose(pose);
  // An unchanged pose changes no overlap: the pair keeps its verdict without a new test.
  if (clean.position == body->pose.position && clean.rotation == body->pose.rotation && clean.scale == body->pose.scale)
    return;
  const bool rescaled = clean.scale != body->pose.scale;
  body->pose = clean;
  if (rescaled) Impl::applyScale(*body);
  body->object.setWorldTransform(Impl::transformOf(*body));
  if (!body->enabled) return;
  impl_->updateAabb(*body);
  impl_->markDirty(*body);
}

// Takes the body out of, or back into, everything.
void PhysicsWorld::setEnabled(const BodyId id, const bool enabled) {
  Body* body = impl_->find(id);
  if (!body || body->enabled == enabled) return;
  body->enabled = enabled;
  if (enabled)
    impl_->insert(*body);
  else
    impl_->world.removeCollisionObject(&body->object);
}

// Switches between trigger and solid; re-enters Bullet with the new filter and shape.
void PhysicsWorld::setTrigger(const BodyId id, const bool isTrigger) {
  Body* body = impl_->find(id);
  if (!body || body->trigger == isTrigger) return;
  if (body->enabled) impl_->world.removeCollisionObject(&body->object);
  body->trigger = isTrigger;
  Impl::attachShape(*body);
  Impl::applyScale(*body);
  if (body->enabled) impl_->insert(*body);
}

// Sets the layer used by ray casts.
void PhysicsWorld::setLayer(const BodyId id, const int layer) {
  checkLayer(layer);
  Body* body = impl_->find(id);
  if (body) body->layer = layer;
}

// Confirms candidate pairs with exact shape tests and reports what changed.
void PhysicsWorld::step(std::vector<TriggerEvent>& out) {
  Impl& w = *impl_;
  w.broadphase.calculateOverlappingPairs(&w.dispatcher);
  w.current.clear();
  const btBroadphasePairArray& pairs = w.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const btBroadphasePair& pair = pairs[i];
    const Body& b0 = Impl::bodyOf(pair.m_pProxy0);
    const Body& b1 = Impl::bodyOf(pair.m_pProxy1);
    if (!b0.trigger && !b1.trigger) continue;
    const PairKey key = orientedKey(b0, b1);
    const bool overlapping = (b0.dirty || b1.dirty) ? Impl::touching(pair)
                                                    : std::binary_search(w.previous.begin(), w.previous.end(), key);
    if (overlapping) w.current.push_back(key);
  }
  std::sort(w.current.begin(), w.current.end());

  const auto emit = [&](const TriggerEvent::Kind kind, const PairKey key) {
    out.push_back(TriggerEvent{kind, keyA(key), keyB(key), w.userOf(keyA(key)), w.userOf(keyB(key))});
  };
  auto cur = w.current.begin();
  for (const PairKey key : w.previous) {
    cur = std::lower_bound(cur, w.current.end(), key);
    if (cur == w.current.end() || *cur != key) emit(TriggerEvent::Kind::Exit, key);
  }
  auto prev = w.previous.begin();
  for (const PairKey key : w.current) {
    prev = std::lower_bound(prev, w.previous.end(), key);
    if (prev == w.previous.end() || *prev != key) emit(TriggerEvent::Kind::Enter, key);
  }
  w.previous.swap(w.current);

  for (const BodyId id : w.dirtyIds)
    if (Body* body = w.find(id)) body->dirty = false;
  w.dirtyIds.clear();
}

// Casts a ray and returns the nearest hit, if any.
std::optional<RayHit> PhysicsWorld::raycast(const glm::vec3 origin, const glm::vec3 direction, const float maxDistance,
                                            const uint32_t layerMask, const bool hitTriggers) const {
  const float dirLength = glm::length(direction);
  if (!isFinite(origin) || !std::isfinite(dirLength) || dirLength <= 0.0f || !(maxDistance > 0.0f) || layerMask == 0)
    return std::nullopt;
  Impl& w = *impl_;
  if (w.bodies.empty()) return std::nullopt;
  btVector3 lo, hi;
  w.broadphase.getBroadphaseAabb(lo, hi);
  const glm::vec3 far = glm::max(glm::abs(toGlm(lo) - origin), glm::abs(toGlm(hi) - origin));
  Impl::Ray ray;
  ray.origin = origin;
  ray.dir = direction / dirLength;
  ray.length = std::min(maxDistance, glm::length(far) + 1.0f);  // no body lies beyond the world's box
  ray.layerMask = layerMask;
  ray.hitTriggers = hitTriggers;
  Impl::RayWalker walker(ray);
  w.broadphase.rayTest(toBt(origin), toBt(origin + ray.dir * ray.length), walker);
  return ray.best;
}

// Number of bodies, disabled ones included.
std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

}  // namespace engine

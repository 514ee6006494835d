#include "platform/engine/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <cstdio>
#include <cstdlib>

#include <btBulletCollisionCommon.h>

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
      const std::size_t limit = std::size_t(std::numeric_limits<int>::max());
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

// One body and the Bullet objects that stand for it.
struct Body {
  BodyId id = kNoBody;                                    // handle given out by add
  ColliderShape shape;                                    // shape as described by the caller
  BodyPose pose;                                          // current pose, rotation normalised
  bool trigger = false;                                   // pairs only exist with a trigger on one side
  bool enabled = true;                                    // in the Bullet world or not
  bool dirty = true;                                      // pose or state changed since the last step
  int layer = 0;                                          // ray-cast layer 0..31
  void* user = nullptr;                                   // caller's tag, reported in events and hits
  btCollisionObject object;                               // Bullet's view of the body
  std::unique_ptr<btBoxShape> box;                        // Box shape, extents already scaled
  std::unique_ptr<btSphereShape> sphere;                  // Sphere shape, radius already scaled
  std::unique_ptr<btTriangleIndexVertexArray> meshData;   // solid mesh: view on the shared arrays
  std::unique_ptr<btBvhTriangleMeshShape> bvh;            // solid mesh: unscaled triangle tree
  std::unique_ptr<btScaledBvhTriangleMeshShape> scaledBvh; // solid mesh: the tree under the pose scale
  std::unique_ptr<btConvexHullShape> hull;                // trigger mesh: convex hull, points scaled
  std::vector<btVector3> hullBase;                        // trigger mesh: unscaled hull points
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

// Narrowphase sink that only records whether any contact has distance <= 0.
class TouchResult : public btManifoldResult {
public:
  // Wraps the two bodies being tested.
  TouchResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) : btManifoldResult(a, b) {}
  // Keeps nothing but the verdict; the manifold stays empty so no stale point survives.
  void addContactPoint(const btVector3&, const btVector3&, const btScalar depth) override {
    if (getenv("PHYS_DBG")) printf("contact depth %g\n", depth);
    if (depth <= btScalar(0)) touching = true;
  }
  bool touching = false; // a penetrating or touching contact was seen
};

// Collects the closest result of a ray test against one mesh body.
struct MeshRayResult : public btCollisionWorld::RayResultCallback {
  // Keeps the hit if it is the closest so far.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, const bool normalInWorldSpace) override {
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    triangleIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  int triangleIndex = -1;       // triangle of the hit, -1 for convex shapes
  btVector3 normal{0, 0, 0};    // world normal as Bullet reports it
};

}  // namespace

class PhysicsWorld::Impl {
public:
  // Ray under test, shared with the broadphase walk.
  struct Ray {
    glm::vec3 origin{0.0f};       // start point
    glm::vec3 dir{0.0f};          // unit direction
    float length = 0.0f;          // segment length actually cast
    uint32_t layerMask = 0;       // layers that may be hit
    bool hitTriggers = false;     // whether triggers count
    std::optional<RayHit> best;   // nearest hit so far
  };

  // Broadphase visitor that tests every body whose box the ray crosses.
  class RayWalker : public btBroadphaseRayCallback {
  public:
    // Prepares Bullet's cached inverse direction for the segment.
    RayWalker(Impl& impl, Ray& ray) : impl_(impl), ray_(ray) {
      const btVector3 dir = toBt(ray.dir);
      for (int i = 0; i < 3; ++i) {
        m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        m_signs[i] = m_rayDirectionInverse[i] < btScalar(0);
      }
      m_lambda_max = ray.length;
    }
    // Tests one candidate body.
    bool process(const btBroadphaseProxy* proxy) override {
      impl_.testRay(*static_cast<const Body*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer()), ray_);
      return true;
    }

  private:
    Impl& impl_; // world whose bodies are tested
    Ray& ray_;   // ray and best hit
  };

  // Builds an empty world.
  Impl() : dispatcher(&config), world(&dispatcher, &broadphase, &config) { world.setForceUpdateAllAabbs(false); }

  // Takes every object out of Bullet before the world goes away.
  ~Impl() {
    for (auto& [id, body] : bodies)
      if (body->enabled) world.removeCollisionObject(&body->object);
  }

  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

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

  // Flags the body for a fresh narrowphase at the next step.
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
    const auto& verts = *body.shape.vertices;
    const auto& idx = *body.shape.indices;
    body.meshData = std::make_unique<btTriangleIndexVertexArray>(
        int(idx.size() / 3), reinterpret_cast<int*>(const_cast<uint32_t*>(idx.data())), int(3 * sizeof(uint32_t)),
        int(verts.size()), const_cast<btScalar*>(&verts[0].x), int(sizeof(glm::vec3)));
    body.bvh = std::make_unique<btBvhTriangleMeshShape>(body.meshData.get(), true, true);
    body.scaledBvh = std::make_unique<btScaledBvhTriangleMeshShape>(body.bvh.get(), btVector3(1, 1, 1));
  }

  // Builds the trigger-mesh convex hull on first use, from the vertices the triangles use.
  static void buildHull(Body& body) {
    if (body.hull) return;
    const auto& verts = *body.shape.vertices;
    std::vector<uint32_t> used(body.shape.indices->begin(), body.shape.indices->end());
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    const auto addUsed = [&](btConvexHullShape& hull) {
      for (const uint32_t i : used) hull.addPoint(toBt(verts[i]), false);
    };
    body.hull = std::make_unique<btConvexHullShape>();
    addUsed(*body.hull);
    body.hull->optimizeConvexHull();
    if (body.hull->getNumPoints() == 0) {
      body.hull = std::make_unique<btConvexHullShape>();
      addUsed(*body.hull);
    }
    body.hull->setMargin(0);
    body.hullBase.assign(body.hull->getUnscaledPoints(), body.hull->getUnscaledPoints() + body.hull->getNumPoints());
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
          body.object.setCollisionShape(body.hull.get());
        } else {
          buildBvh(body);
          body.object.setCollisionShape(body.scaledBvh.get());
        }
        break;
    }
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
        if (body.trigger) {
          btVector3* points = body.hull->getUnscaledPoints();
          for (std::size_t i = 0; i < body.hullBase.size(); ++i) points[i] = body.hullBase[i] * toBt(s);
          body.hull->recalcLocalAabb();
        } else {
          body.scaledBvh->setLocalScaling(toBt(safeMeshScale(s)));
        }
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

  // Real shape overlap of a candidate pair, by the narrowphase.
  bool touching(btBroadphasePair& pair) {
    const btBroadphaseProxy* p0 = pair.m_pProxy0;
    const btBroadphaseProxy* p1 = pair.m_pProxy1;
    for (int i = 0; i < 3; ++i)
      if (p0->m_aabbMin[i] > p1->m_aabbMax[i] || p1->m_aabbMin[i] > p0->m_aabbMax[i]) return false;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    if (!pair.m_algorithm) pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return false;
    TouchResult result(&w0, &w1);
    pair.m_algorithm->processCollision(&w0, &w1, world.getDispatchInfo(), &result);
    return result.touching;
  }

  // Ray against a box; rays starting inside do not hit.
  static std::optional<RayHit> rayBox(const Body& body, const Ray& ray) {
    const btTransform t = body.object.getWorldTransform();
    const btMatrix3x3& basis = t.getBasis();
    const glm::vec3 lo = toGlm(basis.transpose() * (toBt(ray.origin) - t.getOrigin()));
    const glm::vec3 ld = toGlm(basis.transpose() * toBt(ray.dir));
    const glm::vec3 h = body.shape.halfExtents * glm::abs(body.pose.scale);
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
    if (axis < 0 || tNear <= 0.0f || tNear > ray.length) return std::nullopt;
    glm::vec3 n(0.0f);
    n[axis] = ld[axis] > 0.0f ? -1.0f : 1.0f;
    RayHit hit;
    hit.distance = tNear;
    hit.point = ray.origin + ray.dir * tNear;
    hit.normal = toGlm(basis * toBt(n));
    return hit;
  }

  // Ray against a sphere; rays starting inside do not hit.
  static std::optional<RayHit> raySphere(const Body& body, const Ray& ray) {
    const glm::vec3 c = toGlm(body.object.getWorldTransform().getOrigin());
    const float r = body.shape.radius * maxAbs(body.pose.scale);
    const glm::vec3 m = ray.origin - c;
    const float b = glm::dot(m, ray.dir);
    const float cc = glm::dot(m, m) - r * r;
    if (cc <= 0.0f || b > 0.0f) return std::nullopt;
    const float disc = b * b - cc;
    if (disc < 0.0f) return std::nullopt;
    const float t = -b - std::sqrt(disc);
    if (t <= 0.0f || t > ray.length) return std::nullopt;
    RayHit hit;
    hit.distance = t;
    hit.point = ray.origin + ray.dir * t;
    hit.normal = r > 0.0f ? (hit.point - c) / r : -ray.dir;
    return hit;
  }

  // Ray against a mesh (triangle tree or hull) through Bullet; hull hits at the start are dropped.
  static std::optional<RayHit> rayMesh(const Body& body, const Ray& ray) {
    const btVector3 from = toBt(ray.origin);
    const btVector3 to = toBt(ray.origin + ray.dir * ray.length);
    MeshRayResult result;
    auto* object = const_cast<btCollisionObject*>(&body.object);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                    object, object->getCollisionShape(), object->getWorldTransform(), result);
    if (!result.hasHit() || result.m_closestHitFraction <= btScalar(0)) return std::nullopt;
    RayHit hit;
    hit.distance = float(result.m_closestHitFraction) * ray.length;
    hit.point = ray.origin + ray.dir * hit.distance;
    hit.normal = glm::normalize(toGlm(result.normal));
    if (!body.trigger && result.triangleIndex >= 0) {
      hit.triangleIndex = result.triangleIndex;
      const auto& verts = *body.shape.vertices;
      const auto& idx = *body.shape.indices;
      const btTransform& t = body.object.getWorldTransform();
      const btVector3 s = toBt(safeMeshScale(body.pose.scale));
      const std::size_t base = std::size_t(result.triangleIndex) * 3;
      const btVector3 a = t * (toBt(verts[idx[base]]) * s);
      const btVector3 b = t * (toBt(verts[idx[base + 1]]) * s);
      const btVector3 c = t * (toBt(verts[idx[base + 2]]) * s);
      const btVector3 n = (b - a).cross(c - a);
      if (n.length2() > btScalar(0)) hit.normal = toGlm(n.normalized());
    }
    if (glm::dot(hit.normal, ray.dir) > 0.0f) hit.normal = -hit.normal;
    return hit;
  }

  // Tests one body against the ray and keeps the nearer hit (lower id on ties).
  void testRay(const Body& body, Ray& ray) const {
    if (!((1u << body.layer) & ray.layerMask) || (body.trigger && !ray.hitTriggers)) return;
    std::optional<RayHit> hit;
    switch (body.shape.kind) {
      case ColliderShape::Kind::Box: hit = rayBox(body, ray); break;
      case ColliderShape::Kind::Sphere: hit = raySphere(body, ray); break;
      case ColliderShape::Kind::Mesh: hit = rayMesh(body, ray); break;
    }
    if (!hit || hit->distance > ray.length) return;
    if (ray.best && (hit->distance > ray.best->distance || (hit->distance == ray.best->distance && body.id > ray.best->body)))
      return;
    hit->body = body.id;
    hit->user = body.user;
    ray.best = hit;
  }

  btDefaultCollisionConfiguration config;                     // Bullet's default algorithm set
  btCollisionDispatcher dispatcher;                           // narrowphase algorithm factory
  btDbvtBroadphase broadphase;                                // pair candidates from dynamic AABB trees
  btCollisionWorld world;                                     // object registry and dispatch info
  std::unordered_map<BodyId, std::unique_ptr<Body>> bodies;   // live bodies by id
  std::vector<BodyId> dirtyIds;                               // bodies flagged dirty since the last step
  std::vector<PairKey> previous;                              // overlapping pairs at the last step, sorted
  std::vector<PairKey> current;                               // scratch for this step's pairs
  BodyId nextId = 1;                                          // next id to give out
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

// Confirms candidate pairs with the narrowphase and reports what changed.
void PhysicsWorld::step(std::vector<TriggerEvent>& out) {
  Impl& w = *impl_;
  w.broadphase.calculateOverlappingPairs(&w.dispatcher);
  w.current.clear();
  btBroadphasePairArray& pairs = w.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    btBroadphasePair& pair = pairs[i];
    const auto& b0 = *static_cast<const Body*>(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)->getUserPointer());
    const auto& b1 = *static_cast<const Body*>(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)->getUserPointer());
    if (!b0.trigger && !b1.trigger) continue;
    const PairKey key = orientedKey(b0, b1);
    const bool overlapping = (b0.dirty || b1.dirty) ? w.touching(pair)
                                                    : std::binary_search(w.previous.begin(), w.previous.end(), key);
    if (overlapping) w.current.push_back(key);
  }
  std::sort(w.current.begin(), w.current.end());

  const auto emit = [&](const TriggerEvent::Kind kind, const PairKey key) {
    out.push_back(TriggerEvent{kind, keyA(key), keyB(key), w.userOf(keyA(key)), w.userOf(keyB(key))});
  };
  std::size_t p = 0;
  std::size_t c = 0;
  while (p < w.previous.size()) {
    if (c < w.current.size() && w.current[c] < w.previous[p]) {
      ++c;
    } else if (c < w.current.size() && w.current[c] == w.previous[p]) {
      ++c;
      ++p;
    } else {
      emit(TriggerEvent::Kind::Exit, w.previous[p++]);
    }
  }
  p = 0;
  for (const PairKey key : w.current) {
    while (p < w.previous.size() && w.previous[p] < key) ++p;
    if (p == w.previous.size() || w.previous[p] != key) emit(TriggerEvent::Kind::Enter, key);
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
  ray.length = std::min(maxDistance, glm::length(far) + 1.0f);
  ray.layerMask = layerMask;
  ray.hitTriggers = hitTriggers;
  Impl::RayWalker walker(w, ray);
  w.broadphase.rayTest(toBt(origin), toBt(origin + ray.dir * ray.length), walker);
  return ray.best;
}

// Number of bodies, disabled ones included.
std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

}  // namespace engine

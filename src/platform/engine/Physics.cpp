/*
 * Connects game colliders to the collision world. Objects reported as moved wait in a queue, and
 * their colliders' poses are refreshed before a step or a ray reads them. A step then collects
 * trigger events and tells the components on both objects, while a ray cast turns the world's hit
 * into one that names the collider and, for meshes, a texture coordinate. The world carries
 * colliders as untyped pointers that are cast back here, so its user tags must be Collider
 * pointers.
 */
#include "platform/engine/Physics.h"

#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/PhysicsWorld.h"

namespace engine {
namespace {

// Calls `hook` on every component of `object`; handlers may add components meanwhile.
template <class Hook>
void tellComponents(GameObject& object, Hook hook) {
  // Walks by index and rereads size(), because an added component may reallocate the list, which
  // would invalidate an iterator.
  const auto& list = object.components();
  for (std::size_t i = 0; i < list.size(); ++i) hook(*list[i]);
}

void collidersOf(GameObject& object, std::vector<Collider*>& out) {
  for (const auto& c : object.components())
    if (auto* col = dynamic_cast<Collider*>(c.get())) out.push_back(col);
}

}  // namespace

Physics::Physics() : world_(std::make_unique<PhysicsWorld>()) {}

Physics::~Physics() = default;

// Duplicates are not filtered: an object marked twice is simply synced twice.
void Physics::markMoved(GameObject& object) { moved_.emplace_back(&object); }

void Physics::syncMoved() {
  if (moved_.empty()) return;
  for (const Ref<GameObject>& ref : moved_) {
    // An object destroyed after it was marked leaves an empty handle and is skipped.
    if (!ref) continue;
    scratch_.clear();
    collidersOf(*ref, scratch_);
    for (Collider* c : scratch_) c->syncPose();
  }
  moved_.clear();
}

void Physics::step() {
  syncMoved();
  events_.clear();
  world_->step(events_);
  // A handler may cast a ray, which uses moved_ and scratch_ but not events_. It must not call
  // step(), which would clear the list being walked.
  for (const TriggerEvent& e : events_) deliver(e);
}

void Physics::deliver(const TriggerEvent& event) {
  auto* a = static_cast<Collider*>(event.userA);
  auto* b = static_cast<Collider*>(event.userB);
  if (!a || !b) return;  // one side was destroyed: nobody left to tell about it
  // Taken before a handler runs, these handles turn empty if one destroys a collider, so later
  // components are not handed a dead one.
  const Ref<Collider> refA(a), refB(b);
  const bool enter = event.kind == TriggerEvent::Kind::Enter;
  tellComponents(a->gameObject(), [&](Component& c) {
    if (!refB) return;
    enter ? c.onTriggerEnter(*refB) : c.onTriggerExit(*refB);
  });
  // The second round reads b itself, so it must still exist after the first round's handlers.
  if (!refA || !refB) return;
  tellComponents(b->gameObject(), [&](Component& c) {
    if (!refA) return;
    enter ? c.onTriggerEnter(*refA) : c.onTriggerExit(*refA);
  });
}

std::optional<RaycastHit> Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           std::uint32_t layerMask, bool hitTriggers) {
  syncMoved();
  const std::optional<RayHit> hit = world_->raycast(origin, direction, maxDistance, layerMask, hitTriggers);
  if (!hit || !hit->user) return std::nullopt;
  RaycastHit out;
  out.point = hit->point;
  out.normal = hit->normal;
  out.distance = hit->distance;
  out.collider = static_cast<Collider*>(hit->user);
  out.triangleIndex = hit->triangleIndex;
  // Texture coordinate from the barycentric position inside the triangle hit.
  auto* meshCollider = dynamic_cast<MeshCollider*>(out.collider);
  if (meshCollider && meshCollider->mesh && out.triangleIndex >= 0) {
    const Mesh& m = *meshCollider->mesh;
    const auto& ix = *m.indices;
    const std::size_t t = std::size_t(out.triangleIndex) * 3;
    // Without one uv per vertex the texture coordinate stays at (0, 0).
    if (t + 2 < ix.size() && m.uv.size() == m.vertices->size()) {
      const glm::vec3 p = out.collider->transform().inverseTransformPoint(out.point);
      const glm::vec3 v0 = (*m.vertices)[ix[t]], v1 = (*m.vertices)[ix[t + 1]], v2 = (*m.vertices)[ix[t + 2]];
      const glm::vec3 e0 = v1 - v0, e1 = v2 - v0, e2 = p - v0;
      const float d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
      const float d20 = glm::dot(e2, e0), d21 = glm::dot(e2, e1);
      const float denom = d00 * d11 - d01 * d01;
      // Zero means the triangle has no area, so no weights can be solved.
      if (denom != 0.0f) {
        // v and w weigh the second and third corners, and the first gets the rest. For corners
        // (0,0,0), (2,0,0), (0,4,0) and p (1,1,0), denom is 64, v is 0.5, w is 0.25 and the first
        // corner gets 0.25.
        const float v = (d11 * d20 - d01 * d21) / denom;
        const float w = (d00 * d21 - d01 * d20) / denom;
        out.textureCoord = m.uv[ix[t]] * (1 - v - w) + m.uv[ix[t + 1]] * v + m.uv[ix[t + 2]] * w;
      }
    }
  }
  return out;
}

}  // namespace engine

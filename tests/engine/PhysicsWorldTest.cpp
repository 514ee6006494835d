/*
 * Checks the physics world on its own, without an engine: overlap events from step, and the
 * results of ray casts. Bodies are added with a shape, a pose and a fake user tag, then moved or
 * switched, and a step reports what changed since the step before. The tests replay those events
 * into a set of pairs, which must match an independent answer: a formula in the sweeps, a
 * separately computed separation in the random run. Ray casts are compared with distances worked
 * out by hand or by trying all the triangles of a mesh.
 */
#include "platform/engine/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

// One bit for each of the 32 layers, so no body is masked out.
constexpr uint32_t kAllLayers = 0xffffffffu;

// Box shape with the given half extents.
ColliderShape box(glm::vec3 half = glm::vec3(0.5f)) {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.halfExtents = half;
  return s;
}

// Sphere shape with the given radius.
ColliderShape sphere(float radius = 0.5f) {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.radius = radius;
  return s;
}

// Mesh shape owning the given triangle list.
ColliderShape mesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  // Copies of the shape share these two arrays through the shared pointers. The test on shared
  // mesh arrays depends on that, since it adds one shape to two worlds.
  s.vertices = std::make_shared<const std::vector<glm::vec3>>(std::move(vertices));
  s.indices = std::make_shared<const std::vector<uint32_t>>(std::move(indices));
  return s;
}

// Unit quad in the y = 0 plane, two triangles.
ColliderShape quad() { return mesh({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}}, {0, 1, 2, 0, 2, 3}); }

// Closed cube mesh of half size 0.5.
ColliderShape cubeMesh() {
  std::vector<glm::vec3> v;
  // Bit 0 of i picks the sign of x, bit 1 of y and bit 2 of z, so vertex 5 (binary 101) is (0.5,
  // -0.5, 0.5). The index list below uses this numbering, two triangles to a face: vertices 0 to 3
  // form the face at z = -0.5.
  for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  return mesh(v, {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
}

// Pose from position, rotation and scale.
BodyPose at(glm::vec3 p, glm::quat r = glm::quat(1, 0, 0, 0), glm::vec3 s = glm::vec3(1)) { return BodyPose{p, r, s}; }

// Distinct fake user tag.
void* tag(int n) { return reinterpret_cast<void*>(std::intptr_t(n)); }

using Key = std::pair<BodyId, BodyId>;

// Applies a step's events to a set of overlapping pairs; fails on an impossible event.
void applyEvents(const std::vector<TriggerEvent>& events, std::set<Key>& pairs) {
  // The set carries over from step to step, so a caller has to feed in the events of all steps, in
  // order. A key is ordered, trigger side first, so a pair whose roles swap counts as a different
  // key and needs its own exit and enter.
  for (const TriggerEvent& e : events) {
    const Key key{e.a, e.b};
    if (e.kind == TriggerEvent::Kind::Enter)
      EXPECT_TRUE(pairs.insert(key).second) << "double enter " << e.a << "," << e.b;
    else
      EXPECT_EQ(pairs.erase(key), 1u) << "exit without enter " << e.a << "," << e.b;
  }
}

// Runs one step and returns its events.
std::vector<TriggerEvent> stepped(PhysicsWorld& world) {
  // A fresh list on each call, so the result holds the events of this step alone.
  std::vector<TriggerEvent> out;
  world.step(out);
  return out;
}

// ---- Sweeps: a trigger moves along a line past one solid; overlap must follow the real shapes.

struct SweepCase {
  const char* name;
  ColliderShape solid;
  BodyPose solidPose;
  ColliderShape trigger;
  glm::quat triggerRotation;
  glm::vec3 triggerScale;
  glm::vec3 from, to;                       // trigger path
  // Worked out by hand from the shapes' sizes, so that the world is not checked against its own
  // arithmetic.
  std::function<bool(glm::vec3)> overlaps;  // exact answer for a trigger position
};

TEST(PhysicsWorldSweep, EventsFollowShapeOverlapNotBoxes) {
  const glm::quat id(1, 0, 0, 0);
  const glm::quat yaw45 = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
  // Turned by 45 degrees, a unit box points a corner along x, half a diagonal or 0.707 from its
  // centre. Adding the other box's 0.5 gives a limit of about 1.207.
  const float boxCorner = 0.5f + 0.5f * std::sqrt(2.0f);
  // The limits are sums of half sizes. In the center offset case, center 1 scaled by 2 puts the
  // solid at x = 2 with half width 1, so it covers 1 to 3, and the trigger's 0.5 widens that to
  // 0.5 and 3.5. A stretched sphere takes its largest scale: 0.5 * 3 + 0.5 = 2. Paths start at odd
  // values such as 2.013 to keep samples off exact touching: from -2 to 2 in 160 steps, sample 40
  // would be exactly -1.
  const std::vector<SweepCase> cases = {
      {"box over box", box(), at({0, 0, 0}), box(), id, glm::vec3(1), {-2.013f, 0, 0}, {2.013f, 0, 0},
       [](glm::vec3 p) { return std::fabs(p.x) < 1.0f; }},
      {"box over sphere", sphere(), at({0, 0, 0}), box(), id, glm::vec3(1), {-2.013f, 0.3f, 0}, {2.013f, 0.3f, 0},
       [](glm::vec3 p) { return std::fabs(p.x) < 1.0f; }},
      {"box over mesh quad", quad(), at({0, 0, 0}), box(), id, glm::vec3(1), {-2.013f, 0.2f, 0}, {2.013f, 0.2f, 0},
       [](glm::vec3 p) { return std::fabs(p.x) < 1.0f; }},
      {"box over scaled mesh quad", quad(), at({0, 0, 0}, id, {3, 1, 1}), box(), id, glm::vec3(1), {-3.013f, 0.2f, 0},
       {3.013f, 0.2f, 0}, [](glm::vec3 p) { return std::fabs(p.x) < 2.0f; }},
      {"box over scaled box", box(), at({0, 0, 0}, id, {2, 1, 1}), box(), id, glm::vec3(1), {-3.013f, 0, 0},
       {3.013f, 0, 0}, [](glm::vec3 p) { return std::fabs(p.x) < 1.5f; }},
      {"box with center offset", [] { auto s = box(); s.center = {1, 0, 0}; return s; }(), at({0, 0, 0}, id, {2, 1, 1}),
       box(), id, glm::vec3(1), {-2.013f, 0, 0}, {5.013f, 0, 0}, [](glm::vec3 p) { return p.x > 0.5f && p.x < 3.5f; }},
      {"turned box over box", box(), at({0, 0, 0}), box(), yaw45, glm::vec3(1), {-2.013f, 0, 0}, {2.013f, 0, 0},
       [&](glm::vec3 p) { return std::fabs(p.x) < boxCorner; }},
      // Along the diagonal the boxes' AABBs meet long before the sphere reaches the corner.
      {"sphere toward box corner", box(), at({0, 0, 0}), sphere(), id, glm::vec3(1), {2.013f, 2.013f, 0}, {0, 0, 0},
       [](glm::vec3 p) { return (p.x - 0.5f) * std::sqrt(2.0f) < 0.5f; }},
      {"scaled sphere over box", box(), at({0, 0, 0}), sphere(), id, {1, 3, 1}, {-3.013f, 0, 0}, {3.013f, 0, 0},
       [](glm::vec3 p) { return std::fabs(p.x) < 2.0f; }},
      // A box sliding toward a triangle's long edge: inside its AABB well before touching it.
      {"box toward triangle edge", mesh({{0, 0, 0}, {2, 0, 0}, {0, 0, 2}}, {0, 1, 2}), at({0, 0, 0}), box({0.25f, 0.25f, 0.25f}),
       id, glm::vec3(1), {2.513f, 0, 2.513f}, {0.5f, 0, 0.5f}, [](glm::vec3 p) { return p.x < 1.25f; }},
      {"sphere over mesh quad", quad(), at({0, 0, 0}, id, {3, 1, 3}), sphere(), id, glm::vec3(1), {-3.013f, 0.4f, 0},
       {3.013f, 0.4f, 0}, [](glm::vec3 p) { return std::fabs(p.x) < 1.5f + std::sqrt(0.25f - 0.16f); }},
      // Passing right through the hull: the small sphere is inside it with no face in reach.
      {"sphere through mirrored trigger hull", sphere(0.2f), at({0, 0, 0}), cubeMesh(), id, {3, 3, -3}, {-3.013f, 0, 0},
       {3.013f, 0, 0}, [](glm::vec3 p) { return std::fabs(p.x) < 1.7f; }},
      {"trigger mesh hull over box", box(), at({0, 0, 0}), cubeMesh(), id, {2, 1, 1}, {-3.013f, 0, 0}, {3.013f, 0, 0},
       [](glm::vec3 p) { return std::fabs(p.x) < 1.5f; }},
  };
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    // The solid is added first and so gets the lower id. The events must still put the trigger in
    // a, which shows that role goes before id.
    const BodyId solid = world.add(c.solid, c.solidPose, false, 0, tag(1));
    const BodyId trigger = world.add(c.trigger, at(c.from, c.triggerRotation, c.triggerScale), true, 0, tag(2));
    std::set<Key> pairs;
    int enters = 0;
    constexpr int kSteps = 160;
    for (int i = 0; i <= kSteps; ++i) {
      // The loop includes i = 160, so the path ends exactly on its end point.
      const glm::vec3 p = c.from + (c.to - c.from) * (float(i) / kSteps);
      world.setPose(trigger, at(p, c.triggerRotation, c.triggerScale));
      const auto events = stepped(world);
      for (const TriggerEvent& e : events) {
        EXPECT_EQ(e.a, trigger);
        EXPECT_EQ(e.b, solid);
        EXPECT_EQ(e.userA, tag(2));
        EXPECT_EQ(e.userB, tag(1));
        enters += e.kind == TriggerEvent::Kind::Enter;
      }
      applyEvents(events, pairs);
      // An assertion rather than an expectation, because one wrong step would make the following
      // ones fail too.
      ASSERT_EQ(pairs.count({trigger, solid}) == 1, c.overlaps(p)) << "at x=" << p.x << " z=" << p.z;
    }
    // Each path crosses the overlap in one unbroken stretch, so a second enter would mean the
    // contact flickered. Exits are not counted, since the paths toward the box corner and the
    // triangle edge end inside.
    EXPECT_EQ(enters, 1);
  }
}

// ---- State changes while overlapping.

class PhysicsWorldPair : public ::testing::Test {
protected:
  // Must be declared before the two ids, because members are initialised in this order and the ids
  // come from adding bodies to it. The box covers x from -0.5 to 0.5 and the sphere 0 to 1, so
  // they overlap from the first step.
  PhysicsWorld world;
  BodyId trigger = world.add(box(), at({0, 0, 0}), true, 0, tag(1));
  BodyId solid = world.add(sphere(), at({0.5f, 0, 0}), false, 0, tag(2));

  TriggerEvent event(TriggerEvent::Kind kind, BodyId a, BodyId b, void* ua, void* ub) { return {kind, a, b, ua, ub}; }
};

// Compares a step's events with the expected list, field by field.
void expectEvents(const std::vector<TriggerEvent>& got, const std::vector<TriggerEvent>& want) {
  // The assertion returns from this helper before a shorter list could be indexed past its end.
  // The calling test carries on.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].kind, want[i].kind) << i;
    EXPECT_EQ(got[i].a, want[i].a) << i;
    EXPECT_EQ(got[i].b, want[i].b) << i;
    EXPECT_EQ(got[i].userA, want[i].userA) << i;
    EXPECT_EQ(got[i].userB, want[i].userB) << i;
  }
}

TEST_F(PhysicsWorldPair, DisablingEitherSideExitsAndEnablingReenters) {
  using K = TriggerEvent::Kind;
  expectEvents(stepped(world), {event(K::Enter, trigger, solid, tag(1), tag(2))});
  // Nothing changed since the last step, so a continuing overlap is not reported again.
  expectEvents(stepped(world), {});
  for (const BodyId which : {solid, trigger}) {
    SCOPED_TRACE(which == solid ? "solid" : "trigger");
    world.setEnabled(which, false);
    expectEvents(stepped(world), {event(K::Exit, trigger, solid, tag(1), tag(2))});
    // At x = 0.8 there is only the sphere and at x = -0.3 only the box. A hit could therefore come
    // from nothing but the disabled body, and the ray asks for triggers so that a miss is not due
    // to that filter.
    const float onlyThere = which == solid ? 0.8f : -0.3f;  // x covered by this body alone
    EXPECT_FALSE(world.raycast({onlyThere, 5, 0}, {0, -1, 0}, 10, kAllLayers, true).has_value());
    world.setEnabled(which, true);
    expectEvents(stepped(world), {event(K::Enter, trigger, solid, tag(1), tag(2))});
  }
  // Moved away while disabled: coming back there overlaps nothing.
  world.setEnabled(solid, false);
  world.setPose(solid, at({5, 0, 0}));
  world.setEnabled(solid, true);
  // Three changes went in before this step, and only the end state counts: the solid is enabled
  // but at x = 5, so there is one exit and no new enter.
  expectEvents(stepped(world), {event(K::Exit, trigger, solid, tag(1), tag(2))});
  EXPECT_EQ(world.bodyCount(), 2u);
}

TEST_F(PhysicsWorldPair, RemovedBodyExitsWithNullUser) {
  using K = TriggerEvent::Kind;
  // Covers x from -1 to 0 and so overlaps the trigger as well. It gives the trigger a second pair,
  // which must survive the removal of the first solid.
  const BodyId other = world.add(box(), at({-0.5f, 0, 0}), false, 0, tag(3));
  stepped(world);
  world.remove(solid);
  EXPECT_EQ(world.bodyCount(), 2u);
  EXPECT_FALSE(world.raycast({0.5f, 5, 0}, {0, -1, 0}, 10, kAllLayers, false).has_value());
  // The body is gone at once for counts and rays, but its exit comes with the next step. The
  // removed side has a null user by then, while the remaining side keeps its tag, so a receiver
  // must check both.
  expectEvents(stepped(world), {event(K::Exit, trigger, solid, tag(1), nullptr)});
  world.remove(trigger);
  expectEvents(stepped(world), {event(K::Exit, trigger, other, nullptr, tag(3))});
  // Calls with an id that is no longer in use, or with kNoBody, change nothing and must not bring
  // the body back.
  world.remove(trigger);  // already gone
  world.remove(kNoBody);
  world.setPose(trigger, at({0, 0, 0}));
  world.setEnabled(trigger, true);
  EXPECT_EQ(world.bodyCount(), 1u);
  expectEvents(stepped(world), {});
}

TEST_F(PhysicsWorldPair, OnlyPairsWithATriggerAreReported) {
  using K = TriggerEvent::Kind;
  PhysicsWorld solids;
  const BodyId a = solids.add(box(), at({0, 0, 0}), false, 0, tag(1));
  const BodyId b = solids.add(cubeMesh(), at({0.2f, 0, 0}), false, 0, tag(2));
  solids.add(sphere(), at({0, 0.2f, 0}), false, 0, tag(3));
  expectEvents(stepped(solids), {});
  // Turning one solid into a trigger makes its two standing overlaps reportable without any
  // movement. The first and third bodies also overlap but stay silent, as neither is a trigger.
  // The two enters are sorted by the other body's id, so a comes first.
  solids.setTrigger(b, true);
  const auto entered = stepped(solids);
  ASSERT_EQ(entered.size(), 2u);
  EXPECT_EQ(entered[0].a, b);
  EXPECT_EQ(entered[0].b, a);
  solids.setTrigger(b, false);
  // Losing the trigger role ends both pairs with exits, although the shapes still overlap.
  EXPECT_EQ(stepped(solids).size(), 2u);
  expectEvents(stepped(solids), {});

  // Two triggers: one pair, lower id first; when the roles swap the pair exits and re-enters.
  stepped(world);
  // The pair is already stored with the lower id first, which is also the order for two triggers,
  // so nothing is reported.
  world.setTrigger(solid, true);
  expectEvents(stepped(world), {});
  // Now the higher id is the only trigger and has to be a. The old key exits and the new one
  // enters within one step, exit first.
  world.setTrigger(trigger, false);
  expectEvents(stepped(world), {event(K::Exit, trigger, solid, tag(1), tag(2)), event(K::Enter, solid, trigger, tag(2), tag(1))});
}

TEST(PhysicsWorldErrors, BadInputThrowsAndUnknownIdsAreIgnored) {
  PhysicsWorld world;
  const BodyPose ok = at({0, 0, 0});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Layers run from 0 to 31, one for each mask bit, so 32 and -1 are the nearest values outside.
  EXPECT_THROW(world.add(box(), ok, false, 32, nullptr), std::invalid_argument);
  EXPECT_THROW(world.add(box(), ok, false, -1, nullptr), std::invalid_argument);
  EXPECT_THROW(world.add(box({-1, 1, 1}), ok, false, 0, nullptr), std::invalid_argument);
  EXPECT_THROW(world.add(sphere(nan), ok, false, 0, nullptr), std::invalid_argument);
  // Three vertices allow indices 0 to 2, so index 3 is out of range. The next call passes two
  // indices, which do not fill a triangle.
  EXPECT_THROW(world.add(mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3}), ok, false, 0, nullptr), std::invalid_argument);
  EXPECT_THROW(world.add(mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1}), ok, true, 0, nullptr), std::invalid_argument);
  // A mesh with no arrays set at all, which has to be refused as bad input too.
  ColliderShape empty;
  empty.kind = ColliderShape::Kind::Mesh;
  EXPECT_THROW(world.add(empty, ok, false, 0, nullptr), std::invalid_argument);
  EXPECT_THROW(world.add(box(), at({nan, 0, 0}), false, 0, nullptr), std::invalid_argument);
  // A quaternion of zeros has no length and cannot be normalised into a rotation.
  EXPECT_THROW(world.add(box(), at({0, 0, 0}, glm::quat(0, 0, 0, 0)), false, 0, nullptr), std::invalid_argument);
  // The calls that threw must leave no half-added body behind.
  EXPECT_EQ(world.bodyCount(), 0u);
  const BodyId id = world.add(box(), ok, true, 31, nullptr);
  EXPECT_THROW(world.setLayer(id, 32), std::invalid_argument);
  EXPECT_THROW(world.setPose(id, at({0, 0, 0}, glm::quat(1, 0, 0, 0), {1, nan, 1})), std::invalid_argument);
  // Only one body was ever added successfully, so id + 1 belongs to nobody. The setters ignore it
  // instead of throwing.
  world.setPose(id + 1, ok);
  world.setTrigger(id + 1, false);
  world.setLayer(id + 1, 3);
  EXPECT_EQ(world.bodyCount(), 1u);
}

// ---- Randomised run against an exact overlap test.

struct OracleBody {
  // Holds what the test has told the world about a body. It must be updated along with each call
  // on the world, or the comparison loses its meaning.
  ColliderShape shape;
  BodyPose pose;
  bool trigger = false;
  bool enabled = true;
  void* user = nullptr;
};

// Oracle helpers: world axes, center, scaled half extents and radius of a body.
glm::mat3 axesOf(const BodyPose& p) { return glm::mat3_cast(p.rotation); }
// The center offset is scaled, then rotated, then moved, the same order used for mesh vertices in
// separation.
glm::vec3 centerOf(const OracleBody& b) { return b.pose.position + b.pose.rotation * (b.pose.scale * b.shape.center); }
// Scales may be negative for mirrored bodies, and a half extent has to stay positive for the
// projections.
glm::vec3 halfOf(const OracleBody& b) { return b.shape.halfExtents * glm::abs(b.pose.scale); }
float radiusOf(const OracleBody& b) {
  const glm::vec3 s = glm::abs(b.pose.scale);
  // A sphere stays a sphere under uneven scale and takes the largest factor: radius 0.5 with scale
  // (1, 3, 1) becomes 1.5.
  return b.shape.radius * std::max({s.x, s.y, s.z});
}

// Signed separation of two point sets' projections on axis l (positive = gap).
template <class ProjA, class ProjB>
float gapOn(glm::vec3 l, ProjA a, ProjB b) {
  const float len = glm::length(l);
  // The cross product of two nearly parallel edges has almost no length and gives no usable
  // direction. Minus infinity drops such an axis from the maximum the callers take.
  if (len < 1e-4f) return -std::numeric_limits<float>::infinity();
  l /= len;
  const auto [a0, a1] = a(l);
  const auto [b0, b1] = b(l);
  // Intervals [0, 1] and [1.5, 2] give max(0.5, -2) = 0.5, a gap. Intervals [0, 1] and [0.8, 2]
  // give max(-0.2, -2) = -0.2, an overlap.
  return std::max(b0 - a1, a0 - b1);
}

// Projection of an oriented box onto an axis.
std::function<std::pair<float, float>(glm::vec3)> obbProjector(glm::vec3 c, glm::mat3 ax, glm::vec3 h) {
  // Captures by value, because the returned function is used after these parameters have gone.
  return [=](glm::vec3 l) {
    // The box reaches this far from its centre along l. A unit box seen along a 45 degree axis in
    // its own xy plane gives 0.5 * 0.707 twice, or 0.707.
    const float r = h.x * std::fabs(glm::dot(ax[0], l)) + h.y * std::fabs(glm::dot(ax[1], l)) + h.z * std::fabs(glm::dot(ax[2], l));
    const float m = glm::dot(c, l);
    return std::pair{m - r, m + r};
  };
}

// SAT separation of two boxes: > 0 apart, < 0 overlapping.
float boxBox(const OracleBody& a, const OracleBody& b) {
  const glm::mat3 A = axesOf(a.pose), B = axesOf(b.pose);
  const auto pa = obbProjector(centerOf(a), A, halfOf(a));
  const auto pb = obbProjector(centerOf(b), B, halfOf(b));
  // Starts at minus infinity and keeps the largest gap over 15 axes: three face directions of each
  // box and nine edge pairs. One axis with a gap is enough to prove the boxes apart. With a gap
  // the value can be less than the true distance, so callers should rely on its sign.
  float sep = -std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    sep = std::max({sep, gapOn(A[i], pa, pb), gapOn(B[i], pa, pb)});
    for (int j = 0; j < 3; ++j) sep = std::max(sep, gapOn(glm::cross(A[i], B[j]), pa, pb));
  }
  return sep;
}

// SAT separation of a box and a triangle.
float boxTriangle(const OracleBody& a, const glm::vec3 t[3]) {
  const glm::mat3 A = axesOf(a.pose);
  const auto pa = obbProjector(centerOf(a), A, halfOf(a));
  const auto pt = [&](glm::vec3 l) {
    const float d0 = glm::dot(t[0], l), d1 = glm::dot(t[1], l), d2 = glm::dot(t[2], l);
    return std::pair{std::min({d0, d1, d2}), std::max({d0, d1, d2})};
  };
  // A box and a triangle need 13 axes: the triangle's normal, the three box axes, and the nine
  // products of a box axis with a triangle edge.
  float sep = gapOn(glm::cross(t[1] - t[0], t[2] - t[0]), pa, pt);
  for (int i = 0; i < 3; ++i) {
    sep = std::max(sep, gapOn(A[i], pa, pt));
    // The remainder wraps the last edge round, so e = 2 runs from t[2] back to t[0].
    for (int e = 0; e < 3; ++e) sep = std::max(sep, gapOn(glm::cross(A[i], t[(e + 1) % 3] - t[e]), pa, pt));
  }
  return sep;
}

// Closest point of an oriented box to p.
glm::vec3 closestOnBox(glm::vec3 p, const OracleBody& b) {
  const glm::mat3 A = axesOf(b.pose);
  const glm::vec3 c = centerOf(b), h = halfOf(b);
  glm::vec3 q = c;
  // Clamping along the box's own axes moves p to the surface only where it lies outside. For a
  // unit box at the origin, (2, 0.2, 0) becomes (0.5, 0.2, 0). A point inside is returned
  // unchanged, which gives distance zero and, less the radius, a negative separation.
  for (int i = 0; i < 3; ++i) q += A[i] * std::clamp(glm::dot(p - c, A[i]), -h[i], h[i]);
  return q;
}

// Closest point on a triangle (Voronoi regions).
glm::vec3 closestOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  // Corners are tried first, then edges, then the inside, each from the signs of dot products with
  // the two edges at a. The order matters, as the later formulas are meant for points that the
  // earlier regions did not claim.
  const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const glm::vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  // Beside edge ab. With a = (0,0,0), b = (1,0,0), c = (0,0,1) and p = (0.5,1,-1), d1 is 0.5, d3
  // is -0.5 and vc is -1, so the result is halfway along the edge at (0.5,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const glm::vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Above the inside, the three areas become weights. For the same triangle and p = (0.25,1,0.25),
  // va is 0.5 and vb and vc are 0.25, which gives (0.25,0,0.25).
  const float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Separation of two bodies (boxes, spheres, solid meshes): > 0 apart.
float separation(const OracleBody& x, const OracleBody& y) {
  using K = ColliderShape::Kind;
  // Sorting the two by kind leaves fewer combinations: after the three early returns, b is a mesh.
  // The last part expects a box or sphere in a, so it must not be given two meshes. The random run
  // satisfies this, since its meshes are not triggers and pairs without a trigger are skipped.
  const OracleBody& a = x.shape.kind <= y.shape.kind ? x : y;  // Box < Sphere < Mesh
  const OracleBody& b = x.shape.kind <= y.shape.kind ? y : x;
  if (a.shape.kind == K::Box && b.shape.kind == K::Box) return boxBox(a, b);
  if (a.shape.kind == K::Box && b.shape.kind == K::Sphere)
    return glm::length(centerOf(b) - closestOnBox(centerOf(b), a)) - radiusOf(b);
  if (a.shape.kind == K::Sphere && b.shape.kind == K::Sphere)
    return glm::length(centerOf(a) - centerOf(b)) - radiusOf(a) - radiusOf(b);
  // A solid mesh counts as its bare triangles, not as a filled volume, so the nearest triangle
  // decides. A body enclosed by the surface without touching it would be apart.
  float sep = std::numeric_limits<float>::infinity();
  const auto& v = *b.shape.vertices;
  const auto& ix = *b.shape.indices;
  for (std::size_t i = 0; i < ix.size(); i += 3) {
    glm::vec3 t[3];
    for (int k = 0; k < 3; ++k) t[k] = centerOf(b) + b.pose.rotation * (b.pose.scale * v[ix[i + k]]);
    sep = std::min(sep, a.shape.kind == K::Box
                            ? boxTriangle(a, t)
                            : glm::length(centerOf(a) - closestOnTriangle(centerOf(a), t[0], t[1], t[2])) - radiusOf(a));
  }
  return sep;
}

TEST(PhysicsWorldOracle, RandomRunMatchesExactOverlap) {
  // A fixed seed, so that a failure comes back with the same step and pair numbers when the test
  // is run again with the same standard library.
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const auto range = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
  const auto randomRotation = [&] {
    // Four normally distributed numbers, normalised, give rotations spread evenly over all
    // directions.
    std::normal_distribution<float> g;
    return glm::normalize(glm::quat(g(rng), g(rng), g(rng), g(rng)));
  };
  const auto randomPosition = [&] { return glm::vec3(range(-3, 3), range(-1, 1), range(-3, 3)); };
  // Six loose triangles with three vertices of their own, so the indices simply run from 0 to 17.
  std::vector<glm::vec3> meshVerts;
  std::vector<uint32_t> meshIdx;
  for (int t = 0; t < 6; ++t)
    for (int k = 0; k < 3; ++k) {
      meshVerts.push_back({range(-1.5f, 1.5f), range(-0.5f, 0.5f), range(-1.5f, 1.5f)});
      meshIdx.push_back(uint32_t(meshVerts.size() - 1));
    }
  const ColliderShape meshShape = mesh(meshVerts, meshIdx);
  const auto randomShape = [&](bool allowMesh) {
    const float pick = unit(rng);
    // Where meshes are allowed, 15 percent of bodies are meshes, 45 percent boxes and 40 percent
    // spheres. Without meshes the first 60 percent are boxes.
    if (allowMesh && pick < 0.15f) return meshShape;
    if (pick < 0.6f) return box({range(0.1f, 0.6f), range(0.1f, 0.6f), range(0.1f, 0.6f)});
    return sphere(range(0.1f, 0.6f));
  };
  // The z factor is negative, so all bodies in this run are mirrored, which exercises the sign
  // handling of scales.
  const auto randomScale = [&] { return glm::vec3(range(0.6f, 1.5f), range(0.6f, 1.5f), range(-1.5f, -0.6f)); };

  PhysicsWorld world;
  std::map<BodyId, OracleBody> model;
  int nextUser = 1;
  // Adds a body to the world and to the model under the id the world returned. A trigger is not
  // given a mesh, because a trigger mesh acts as its hull while the oracle knows only the single
  // triangles.
  const auto addBody = [&](bool trigger) {
    OracleBody b;
    b.shape = randomShape(!trigger);
    b.shape.center = unit(rng) < 0.3f ? glm::vec3(range(-0.3f, 0.3f), 0, range(-0.3f, 0.3f)) : glm::vec3(0);
    b.pose = at(randomPosition(), randomRotation(), randomScale());
    b.trigger = trigger;
    b.user = tag(nextUser++);
    model[world.add(b.shape, b.pose, trigger, 0, b.user)] = b;
  };
  for (int i = 0; i < 8; ++i) addBody(true);
  for (int i = 0; i < 40; ++i) addBody(false);

  constexpr float kBand = 1e-4f;  // closer than this to touching, float rounding may decide either way
  std::set<Key> reported;
  int enters = 0, exits = 0, ambiguous = 0, compared = 0;
  for (int step = 0; step < 600; ++step) {
    for (auto& [id, b] : model) {
      const float roll = unit(rng);
      // Triggers move in about 70 percent of steps and solids in 5 percent, so pairs with a
      // resting side are tested as well as pairs where both move.
      if (b.trigger ? roll < 0.7f : roll < 0.05f) {
        b.pose.position += glm::vec3(range(-0.2f, 0.2f), range(-0.1f, 0.1f), range(-0.2f, 0.2f));
        b.pose.rotation = glm::normalize(b.pose.rotation * glm::angleAxis(range(-0.3f, 0.3f), glm::vec3(0, 1, 0)));
        // A body that strays more than 4 from the origin is put back among the others, to keep
        // contacts frequent through all 600 steps.
        if (glm::length(b.pose.position) > 4.0f) b.pose.position = randomPosition();
        if (unit(rng) < 0.05f) b.pose.scale = randomScale();
        world.setPose(id, b.pose);
      }
      // The assignment flips the model's flag and passes the new value on, so model and world
      // change together.
      if (unit(rng) < 0.01f) world.setEnabled(id, b.enabled = !b.enabled);
      // Meshes keep out of this switch for the same reason that addBody refuses them as triggers.
      if (b.shape.kind != ColliderShape::Kind::Mesh && unit(rng) < 0.005f) world.setTrigger(id, b.trigger = !b.trigger);
    }
    // In about one step in twenty a random body is replaced, so the total stays at 48. Erasing it
    // from the model before the step lets the event checks below recognise it as gone.
    if (unit(rng) < 0.05f) {
      auto it = std::next(model.begin(), std::uniform_int_distribution<int>(0, int(model.size()) - 1)(rng));
      world.remove(it->first);
      model.erase(it);
      addBody(unit(rng) < 0.2f);
    }

    std::vector<TriggerEvent> events;
    world.step(events);
    for (std::size_t i = 0; i < events.size(); ++i) {
      const TriggerEvent& e = events[i];
      const auto a = model.find(e.a), b = model.find(e.b);
      // A removed body is missing from the model, and its side of the exit must then carry a null
      // user.
      EXPECT_EQ(e.userA, a == model.end() ? nullptr : a->second.user);
      EXPECT_EQ(e.userB, b == model.end() ? nullptr : b->second.user);
      if (e.kind == TriggerEvent::Kind::Enter) {
        // An exit may name a removed body, an enter may not. The assertion also protects the
        // lookups that follow it.
        ASSERT_TRUE(a != model.end() && b != model.end());
        EXPECT_TRUE(a->second.trigger);
        if (b->second.trigger) {
          EXPECT_LT(e.a, e.b);
        }
      }
      if (i > 0) {  // exits first, then enters, each by (a, b)
        const TriggerEvent& p = events[i - 1];
        // False sorts before true, so exits come before enters. The strict comparison also rejects
        // the same event appearing twice in a step.
        EXPECT_TRUE(std::tuple(p.kind == TriggerEvent::Kind::Enter, p.a, p.b) < std::tuple(e.kind == TriggerEvent::Kind::Enter, e.a, e.b));
      }
      (e.kind == TriggerEvent::Kind::Enter ? enters : exits)++;
    }
    applyEvents(events, reported);

    std::set<Key> seen;
    // Starting j after i visits a pair once. The map is sorted by id, so ia is the lower one.
    for (auto i = model.begin(); i != model.end(); ++i)
      for (auto j = std::next(i); j != model.end(); ++j) {
        const auto& [ia, a] = *i;
        const auto& [ib, b] = *j;
        if (!a.enabled || !b.enabled || (!a.trigger && !b.trigger)) continue;
        // Builds the key as the world should: the trigger first, or the lower id when both are
        // triggers. With a solid as a and a trigger as b it is {ib, ia}.
        const Key key = a.trigger && (!b.trigger || ia < ib) ? Key{ia, ib} : Key{ib, ia};
        // Recorded before the closeness check, so a pair too close to call is left out of the
        // comparison but is not taken for a stale one below.
        seen.insert(key);
        const float sep = separation(a, b);
        if (std::fabs(sep) < kBand) {
          ++ambiguous;
          continue;
        }
        ++compared;
        EXPECT_EQ(reported.count(key) == 1, sep < 0) << "step " << step << " pair " << key.first << "," << key.second
                                                     << " separation " << sep;
      }
    // Catches pairs the loop above skipped: ones still reported although a body was removed or
    // disabled, or no trigger is left.
    for (const Key& k : reported) EXPECT_TRUE(seen.count(k)) << "stale pair " << k.first << "," << k.second;
  }
  // Guards against a run that passes because little happened. Both kinds of event must be
  // frequent, and fewer than one comparison in a thousand may be set aside as too close.
  EXPECT_GT(enters, 300);
  EXPECT_GT(exits, 300);
  EXPECT_LT(ambiguous, compared / 1000);
}

// ---- Ray casts.

class PhysicsWorldRay : public ::testing::Test {
protected:
  // Four bodies along the z axis: the trigger from 1.5 to 2.5, solid from 4.5 to 5.5, behind from
  // 4.8 to 5.8 and ball from 9 to 11. They must be added in this order, because the hit checks
  // expect ids 1 to 4 to equal the tags.
  PhysicsWorld world;
  BodyId trigger = world.add(box(), at({0, 0, 2}), true, 0, tag(1));
  BodyId solid = world.add(box(), at({0, 0, 5}), false, 0, tag(2));
  BodyId ball = world.add(sphere(1.0f), at({0, 0, 10}), false, 3, tag(3));
  BodyId behind = world.add(box({2, 2, 0.5f}), at({0, 0, 5.3f}), false, 0, tag(4));
};

TEST_F(PhysicsWorldRay, NearestHitHonoursDistanceLayersAndTriggers) {
  struct Case {
    const char* name;
    glm::vec3 origin, dir;
    float maxDistance;
    uint32_t mask;
    bool triggers;
    BodyId want;  // kNoBody for a miss
    float distance;
    glm::vec3 normal;
  };
  // A ray at x = 0.5 meets the unit sphere where z is sqrt(1 - 0.25) = 0.866 before its centre, so
  // at distance 9.134.
  const float s = std::sqrt(0.75f);
  // A body that contains the ray's origin is not hit. From z = 5 the ray therefore ignores both
  // boxes and finds the ball at 9 - 5 = 4, and the sideways ray from z = 5.2 finds nothing. At z =
  // 5.6 the ray is past solid's face at 5.5 and meets only the wide box, at x = 2, so the distance
  // is 5 - 2 = 3. Distances are in world units whatever the length of the direction.
  const std::vector<Case> cases = {
      {"solids only", {0, 0, 0}, {0, 0, 1}, 100, kAllLayers, false, solid, 4.5f, {0, 0, -1}},
      {"trigger first", {0, 0, 0}, {0, 0, 1}, 100, kAllLayers, true, trigger, 1.5f, {0, 0, -1}},
      {"unnormalised direction", {0, 0, 0}, {0, 0, 7}, 100, kAllLayers, false, solid, 4.5f, {0, 0, -1}},
      {"just short", {0, 0, 0}, {0, 0, 1}, 4.49f, kAllLayers, false, kNoBody, 0, {}},
      {"just long enough", {0, 0, 0}, {0, 0, 1}, 4.51f, kAllLayers, false, solid, 4.5f, {0, 0, -1}},
      {"infinite reach", {0, 0, 0}, {0, 0, 1}, std::numeric_limits<float>::infinity(), 1u << 3, false, ball, 9, {0, 0, -1}},
      {"layer 3 only", {0, 0, 0}, {0, 0, 1}, 100, 1u << 3, true, ball, 9, {0, 0, -1}},
      {"layer 3 out of reach", {0, 0, 0}, {0, 0, 1}, 8.9f, 1u << 3, true, kNoBody, 0, {}},
      {"empty layer", {0, 0, 0}, {0, 0, 1}, 100, 1u << 5, true, kNoBody, 0, {}},
      {"starting inside two boxes", {0, 0, 5}, {0, 0, 1}, 100, kAllLayers, false, ball, 4, {0, 0, -1}},
      {"off-centre on sphere", {0.5f, 0, 0}, {0, 0, 1}, 100, 1u << 3, false, ball, 10 - s, {0.5f, 0, -s}},
      {"from the side", {0, 0, 5.2f}, {-1, 0, 0}, 100, kAllLayers, false, kNoBody, 0, {}},
      {"side of the wide box", {5, 0, 5.6f}, {-1, 0, 0}, 100, kAllLayers, false, behind, 3, {1, 0, 0}},
      {"pointing away", {0, 0, 0}, {0, 0, -1}, 100, kAllLayers, true, kNoBody, 0, {}},
      {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, kAllLayers, true, kNoBody, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = world.raycast(c.origin, c.dir, c.maxDistance, c.mask, c.triggers);
    // Leaving here for a miss also keeps the zero direction away from the normalize further down.
    if (c.want == kNoBody) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, c.want);
    EXPECT_EQ(hit->user, tag(int(c.want)));
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_LT(glm::length(hit->point - (c.origin + glm::normalize(c.dir) * c.distance)), 1e-4f);
    EXPECT_LT(glm::length(hit->normal - c.normal), 1e-4f);
    EXPECT_EQ(hit->triangleIndex, -1);
  }
}

TEST_F(PhysicsWorldRay, TurnedBoxAndLayerChangesApply) {
  world.setPose(solid, at({0, 0, 5}, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0))));
  auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, false);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, solid);
  // The turned box points an edge at the ray, half a diagonal before its centre: 5 - 0.707 =
  // 4.293. That is in front of the wide box, which begins at 4.8.
  EXPECT_NEAR(hit->distance, 5 - 0.5f * std::sqrt(2.0f), 1e-4f);
  world.setLayer(solid, 7);
  world.setLayer(behind, 7);
  // The mask is everything but layer 7, so the two boxes just moved there are passed over and the
  // ball on layer 3 is next.
  hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100, ~(1u << 7), false);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, ball);
}

TEST(PhysicsWorldMeshRay, ScaledTiltedMeshGivesPointNormalAndTriangle) {
  PhysicsWorld world;
  // Plane y = -x, scaled 2x along x: in the world it is y = -(x - 10) / 2.
  const ColliderShape tilted = mesh({{-1, 1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, 1, 1}}, {0, 1, 2, 0, 2, 3});
  const BodyId solid = world.add(tilted, at({10, 0, 0}, glm::quat(1, 0, 0, 0), {2, 1, 1}), false, 2, tag(7));
  // Normals do not scale like points: the local direction (1, 1, 0) is divided by the scale (2, 1,
  // 1), giving (0.5, 1, 0) before normalising.
  const glm::vec3 n = glm::normalize(glm::vec3(0.5f, 1, 0));
  struct Case {
    glm::vec3 origin, dir;
    int triangle;
    glm::vec3 normal;
  };
  // Dividing x - 10 by 2 gives local coordinates. The first ray falls at (0.25, -0.5) in x and z,
  // where x is greater than z, so on triangle 0. The other two fall at (-0.5, 0.5), on triangle 1.
  // From below the same triangle is hit, and the normal turns to face the ray.
  const std::vector<Case> cases = {
      {{10.5f, 5, -0.5f}, {0, -1, 0}, 0, n},
      {{9.0f, 5, 0.5f}, {0, -2, 0}, 1, n},
      {{9.0f, -5, 0.5f}, {0, 1, 0}, 1, -n},  // back side
  };
  for (const Case& c : cases) {
    const auto hit = world.raycast(c.origin, c.dir, 50, 1u << 2, false);
    ASSERT_TRUE(hit.has_value());
    // The plane's height under the ray. At x = 10.5 it is -0.25, so a ray from y = 5 travels 5.25.
    const float y = -(c.origin.x - 10) / 2;
    EXPECT_EQ(hit->body, solid);
    EXPECT_EQ(hit->user, tag(7));
    EXPECT_EQ(hit->triangleIndex, c.triangle);
    EXPECT_NEAR(hit->distance, std::fabs(c.origin.y - y), 1e-4f);
    EXPECT_LT(glm::length(hit->point - glm::vec3(c.origin.x, y, c.origin.z)), 1e-4f);
    EXPECT_LT(glm::length(hit->normal - c.normal), 1e-4f);
  }
  // The stretched mesh ends at x = 10 + 2 * 1 = 12.
  EXPECT_FALSE(world.raycast({12.5f, 5, 0}, {0, -1, 0}, 50, kAllLayers, false).has_value());  // past the edge
  // As a trigger the mesh is its hull: only seen when triggers are asked for, no triangle.
  world.setTrigger(solid, true);
  EXPECT_FALSE(world.raycast({10.5f, 5, -0.5f}, {0, -1, 0}, 50, kAllLayers, false).has_value());
  const auto hull = world.raycast({10.5f, 5, -0.5f}, {0, -1, 0}, 50, kAllLayers, true);
  ASSERT_TRUE(hull.has_value());
  EXPECT_EQ(hull->triangleIndex, -1);
  // The same 5.25 as for the solid mesh, with a wider tolerance for the hull.
  EXPECT_NEAR(hull->distance, 5.25f, 1e-2f);
}

// A dense closed mesh, turned and stretched: every ray aimed at a triangle's middle finds the
// nearest triangle along it, the one a look at every triangle finds, front or back.
TEST(PhysicsWorldMeshRay, DenseTurnedMeshGivesTheNearestTriangleOfAll) {
  std::vector<glm::vec3> verts;
  std::vector<uint32_t> idx;
  constexpr int kRound = 24, kUp = 12;  // a lumpy ball
  for (int j = 0; j <= kUp; ++j)
    for (int i = 0; i < kRound; ++i) {
      // Latitude runs from pole to pole over 13 rings, while longitude stops one step short of a
      // full turn. At the poles the cosine is almost zero, so a ring's 24 vertices practically
      // coincide there.
      const float lat = glm::pi<float>() * (float(j) / kUp - 0.5f), lon = glm::two_pi<float>() * float(i) / kRound;
      // The radius varies within 0.85 and 1.15. The dents and bumps, with the uneven scale, keep
      // the mesh from being a plain ellipsoid.
      const float r = 1.0f + 0.15f * std::sin(3.0f * lon) * std::cos(2.0f * lat);
      verts.push_back(r * glm::vec3(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)));
    }
  for (int j = 0; j < kUp; ++j)
    for (int i = 0; i < kRound; ++i) {
      // The remainder closes the seam: at i = 23 the neighbour is column 0 of the same ring. Each
      // cell gives two triangles, 12 * 24 * 2 = 576 in all.
      const uint32_t a = uint32_t(j * kRound + i), b = uint32_t(j * kRound + (i + 1) % kRound);
      idx.insert(idx.end(), {a, b, a + kRound, b, b + kRound, a + kRound});
    }
  PhysicsWorld world;
  const BodyPose pose = at({3, -1, 2}, glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 0.5f))), {1.5f, 0.8f, 1.2f});
  world.add(mesh(verts, idx), pose, false, 0, tag(1));
  // Scales first, then rotates, then moves, which has to match how the world applies a pose, or
  // the two searches would see different meshes.
  const glm::mat4 toWorld = glm::translate(glm::mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation) *
                            glm::scale(glm::mat4(1.0f), pose.scale);
  std::vector<glm::vec3> w;
  for (const glm::vec3& v : verts) w.push_back(glm::vec3(toWorld * glm::vec4(v, 1.0f)));
  // Distance along the ray to a triangle, or a negative value.
  const auto along = [](const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // Solves for the crossing point by Cramer's rule, with u and v as its weights along the two
    // edges. The sign of det is not tested, so front and back faces both count, while a det near
    // zero means that the ray runs parallel to the triangle.
    const glm::vec3 e1 = b - a, e2 = c - a, p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    if (std::fabs(det) < 1e-12f) return -1.0f;
    const glm::vec3 s = o - a, q = glm::cross(s, e1);
    const float u = glm::dot(s, p) / det, v = glm::dot(d, q) / det;
    return u < 0 || v < 0 || u + v > 1 ? -1.0f : glm::dot(e2, q) / det;
  };
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_int_distribution<std::size_t> pick(0, idx.size() / 3 - 1);
  for (int k = 0; k < 300; ++k) {
    const std::size_t t = pick(rng) * 3;
    const glm::vec3 target = (w[idx[t]] + w[idx[t + 1]] + w[idx[t + 2]]) / 3.0f;
    // The small offset makes a zero vector, which cannot be normalised, very unlikely. The origin
    // is 6 from the centre, and the ball reaches at most 1.15 * 1.5 = 1.725, so rays start
    // outside.
    const glm::vec3 origin = pose.position + 6.0f * glm::normalize(glm::vec3(unit(rng), unit(rng), unit(rng)) + 1e-3f);
    const glm::vec3 dir = glm::normalize(target - origin);
    float nearest = std::numeric_limits<float>::max();
    // The triangle aimed at may be hidden behind another one, so the expected distance is the
    // smallest positive one over all of them.
    for (std::size_t f = 0; f < idx.size(); f += 3) {
      const float d = along(origin, dir, w[idx[f]], w[idx[f + 1]], w[idx[f + 2]]);
      if (d > 0) nearest = std::min(nearest, d);
    }
    const auto hit = world.raycast(origin, dir, 50, kAllLayers, false);
    ASSERT_TRUE(hit.has_value()) << "ray " << k;
    EXPECT_NEAR(hit->distance, nearest, 1e-3f) << "ray " << k;
  }
  // Aimed past the ball, no ray finds it.
  for (int k = 0; k < 50; ++k) {
    // The ray starts 6 out along side and keeps going that way, so the ball lies entirely behind
    // it.
    const glm::vec3 side = glm::normalize(glm::vec3(unit(rng), unit(rng), unit(rng)) + 1e-3f);
    EXPECT_FALSE(world.raycast(pose.position + 6.0f * side, side, 50, kAllLayers, false).has_value());
  }
}

// Worlds on the same mesh arrays share one triangle tree: each keeps its own scale, and the
// tree outlives the world that built it while another still uses it.
TEST(PhysicsWorldMeshRay, SharedMeshArraysKeepEachWorldsScaleAndOutliveTheirBuilder) {
  const ColliderShape shared = quad();
  PhysicsWorld second;
  {
    // The inner block destroys this world before the casts further down, so they run on a tree
    // whose builder is gone.
    PhysicsWorld first;
    first.add(shared, at({0, 0, 0}, glm::quat(1, 0, 0, 0), {4, 1, 4}), false, 0, tag(1));
    second.add(shared, at({0, 0, 0}), false, 0, tag(2));
    // Scaled by 4, the quad reaches 2 from its centre and covers (1.5, 1.5). The unscaled one in
    // the second world reaches 0.5, so the same ray misses there and a cast at 0.25 hits.
    EXPECT_TRUE(first.raycast({1.5f, 1, 1.5f}, {0, -1, 0}, 5, kAllLayers, false).has_value());
  }
  EXPECT_FALSE(second.raycast({1.5f, 1, 1.5f}, {0, -1, 0}, 5, kAllLayers, false).has_value());
  const auto hit = second.raycast({0.25f, 1, 0.25f}, {0, -1, 0}, 5, kAllLayers, false);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->user, tag(2));
  // A sphere resting on the quad stays in while it sits still or shifts on it, and exits when lifted off.
  const BodyId ball = second.add(sphere(0.2f), at({0.3f, 0.1f, 0.3f}), true, 0, tag(3));
  // The ball's radius is 0.2 and its centre is 0.1 above the quad, so the first step reports the
  // enter. At height 0.15 it still reaches the quad, and at 0.5 it is clear.
  EXPECT_EQ(stepped(second).size(), 1u);
  second.setPose(ball, at({0.3f, 0.1f, 0.3f}));
  EXPECT_TRUE(stepped(second).empty());
  second.setPose(ball, at({0.3f, 0.15f, 0.3f}));
  EXPECT_TRUE(stepped(second).empty());
  second.setPose(ball, at({0.3f, 0.5f, 0.3f}));
  ASSERT_EQ(stepped(second).size(), 1u);
}

}  // namespace
}  // namespace engine

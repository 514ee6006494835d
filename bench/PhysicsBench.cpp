// One trigger box gliding over a floor of 1,500 small static boxes: the time of one fixed
// step (pose update of the trigger, then step).
#include "platform/engine/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using engine::BodyPose;
using engine::ColliderShape;
using engine::PhysicsWorld;
using engine::TriggerEvent;

// Builds the floor: a 50 x 30 grid of 0.3 m boxes, 1 m apart.
void fillFloor(PhysicsWorld& world) {
  ColliderShape tile;
  tile.kind = ColliderShape::Kind::Box;
  tile.halfExtents = glm::vec3(0.15f);
  for (int x = 0; x < 50; ++x)
    for (int z = 0; z < 30; ++z) world.add(tile, BodyPose{{float(x), 0.0f, float(z)}, {1, 0, 0, 0}, {1, 1, 1}}, false, 0, nullptr);
}

// Trigger pose at a given step: a slow loop over the floor, turning as it goes.
BodyPose triggerPose(const long step) {
  const float t = float(step % 20000) * 0.002f;
  const glm::vec3 p(25.0f + 20.0f * std::sin(t), 0.1f, 15.0f + 12.0f * std::sin(1.7f * t));
  return BodyPose{p, glm::angleAxis(t, glm::vec3(0, 1, 0)), {1, 1, 1}};
}

void BM_TriggerOverStaticBoxes(benchmark::State& state) {
  PhysicsWorld world;
  fillFloor(world);
  ColliderShape probe;
  probe.kind = ColliderShape::Kind::Box;
  probe.halfExtents = glm::vec3(0.5f);
  const engine::BodyId trigger = world.add(probe, triggerPose(0), true, 0, nullptr);
  std::vector<TriggerEvent> events;
  events.reserve(64);
  long step = 0;
  long changes = 0;
  for (int i = 0; i < 100; ++i) {  // settle the broadphase trees
    world.setPose(trigger, triggerPose(++step));
    events.clear();
    world.step(events);
  }
  for (auto _ : state) {
    world.setPose(trigger, triggerPose(++step));
    events.clear();
    world.step(events);
    changes += long(events.size());
    benchmark::DoNotOptimize(events.data());
  }
  state.counters["events/step"] = benchmark::Counter(double(changes) / double(state.iterations()));
  state.counters["bodies"] = double(world.bodyCount());
}
BENCHMARK(BM_TriggerOverStaticBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace

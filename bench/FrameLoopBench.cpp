// Cost of one frame of the engine loop with many updating objects and running routines.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace {

// A typical small per-frame component: moves a counter.
class Spinner : public engine::Behaviour {
public:
  float angle = 0.0f;  // turned so far
  void update() override { angle += 1.0f; }
};

engine::Routine forever() {
  for (;;) co_await engine::waitForSeconds(0.1);
}

void BM_FrameLoop(benchmark::State& state) {
  const int objects = int(state.range(0));
  engine::ManualClock clock;
  engine::Engine engine(clock);
  Spinner* any = nullptr;
  for (int i = 0; i < objects; ++i) any = engine::GameObject::create("o")->addComponent<Spinner>();
  for (int i = 0; i < 50; ++i) any->startRoutine(forever());
  for (auto _ : state) {
    clock.advance(1.0 / 60.0);
    engine.frame();
  }
  benchmark::DoNotOptimize(any->angle);
  // Object-frames a second: 1e9 divided by this is the cost per object per frame in ns.
  state.SetItemsProcessed(state.iterations() * objects);
}

}  // namespace

BENCHMARK(BM_FrameLoop)->Arg(2000);

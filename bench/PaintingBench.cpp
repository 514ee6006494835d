// Tattoo painting on a 1024 x 1024 skin: the time of one radius-24 stamp with its incremental
// change count (dragging, and at scattered spots), and of counting the whole skin afresh. Each
// stamp run ends by checking its followed count against a recount.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Time.h"
#include "platform/packages/painting/ChangeCounter.h"
#include "platform/packages/painting/PaintSphere.h"
#include "platform/packages/painting/PaintableTexture.h"

namespace {

constexpr int kSize = 1024;  // skin pixels each way

// A seeded picture; `masked` gives about half the pixels a mask alpha.
std::shared_ptr<engine::Texture> picture(std::mt19937& rng, bool masked) {
  auto t = std::make_shared<engine::Texture>("picture", kSize, kSize);
  std::uniform_int_distribution<int> byte(0, 255);
  glm::u8vec4* p = t->data();
  for (int i = 0; i < kSize * kSize; ++i)
    p[i] = glm::u8vec4(byte(rng), byte(rng), byte(rng), masked ? byte(rng) : 255);
  return t;
}

// The tattoo level's skin with its counter, and a tool whose paint sphere has the defaults.
struct Salon {
  engine::ManualClock clock;                   // frames are not run
  engine::Engine engine{clock};                // owns the objects
  std::mt19937 rng{7};                         // seeded pictures and strokes
  std::shared_ptr<engine::Texture> tattoo = picture(rng, true);   // wanted picture and mask
  std::shared_ptr<engine::Texture> other = picture(rng, false);   // a wrong tattoo
  paint::PaintableTexture* skin = nullptr;     // painted picture
  paint::ChangeCounter* counter = nullptr;     // follows the painting
  paint::PaintSphere* sphere = nullptr;        // brush, radius 24

  Salon() {
    engine::GameObject* head = engine::GameObject::create("head");
    skin = head->addComponent<paint::PaintableTexture>();
    counter = head->addComponent<paint::ChangeCounter>();
    skin->startFrom(picture(rng, false));
    counter->setTarget(tattoo);
    sphere = engine::GameObject::create("tool")->addComponent<paint::PaintSphere>();
  }
};

// Stamp centres along drags: seeded straight strokes across the skin, stamps `gap` pixels apart.
std::vector<glm::vec2> strokes(std::mt19937& rng, float gap) {
  std::vector<glm::vec2> out;
  std::uniform_real_distribution<float> spot(0.05f, 0.95f);
  while (out.size() < 200000) {
    const glm::vec2 from(spot(rng), spot(rng)), to(spot(rng), spot(rng));
    const int stamps = std::max(1, int(glm::length(to - from) * float(kSize) / gap));
    for (int i = 0; i <= stamps; ++i) out.push_back(from + (to - from) * (float(i) / float(stamps)));
  }
  return out;
}

// Five runs each, reporting the fastest too: other work on the machine only slows a run.
void fiveRuns(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics(
      "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

// Checks the followed count against a fresh one; a mismatch fails the benchmark.
void checkSameCount(benchmark::State& state, paint::ChangeCounter& counter) {
  const int followed = counter.matchingPixels();
  counter.recount();
  if (followed != counter.matchingPixels()) state.SkipWithError("incremental count differs from the recount");
  state.counters["percent"] = counter.percentage();
}

// One stamp as the player drags: each stroke alternates the right and a wrong tattoo, so
// the pixels under the brush really change.
void BM_StampWhileDragging(benchmark::State& state) {
  Salon salon;
  const std::vector<glm::vec2> path = strokes(salon.rng, salon.sphere->spacing * salon.sphere->radius);
  std::size_t next = 0;
  int stroke = 0;
  for (auto _ : state) {
    if (next == path.size()) next = 0;
    if (next % 997 == 0) salon.sphere->setSourceTexture(++stroke % 2 ? salon.tattoo : salon.other);
    benchmark::DoNotOptimize(salon.sphere->paintAt(*salon.skin, path[next++]));
  }
  checkSameCount(state, *salon.counter);
}
BENCHMARK(BM_StampWhileDragging)->Apply(fiveRuns);

// One stamp at a fresh random spot each time: nothing of the previous stamp is in cache.
void BM_StampScattered(benchmark::State& state) {
  Salon salon;
  std::uniform_real_distribution<float> spot(0.0f, 1.0f);
  std::vector<glm::vec2> spots(65536);
  for (glm::vec2& s : spots) s = {spot(salon.rng), spot(salon.rng)};
  std::size_t next = 0;
  for (auto _ : state) {
    if (next % 997 == 0) salon.sphere->setSourceTexture(next / 997 % 2 ? salon.tattoo : salon.other);
    benchmark::DoNotOptimize(salon.sphere->paintAt(*salon.skin, spots[next++ % spots.size()]));
  }
  checkSameCount(state, *salon.counter);
}
BENCHMARK(BM_StampScattered)->Apply(fiveRuns);

// Counting the whole skin afresh, as a counter without stamp reports would after every stamp.
void BM_FullRecount(benchmark::State& state) {
  Salon salon;
  for (auto _ : state) {
    salon.counter->recount();
    benchmark::DoNotOptimize(salon.counter->matchingPixels());
  }
  state.counters["percent"] = salon.counter->percentage();
}
BENCHMARK(BM_FullRecount)->Apply(fiveRuns);

}  // namespace

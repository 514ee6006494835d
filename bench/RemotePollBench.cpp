// What the wait for the next ask of an http(s) remote template costs a frame: heap allocations
// and time of the main-thread queue's drain, with the poll's timer armed and without one.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <optional>
#include <thread>

#include "CountingAllocator.h"
#include "../tests/services/LoopbackServer.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Time.h"
#include "platform/services/LocalRemoteConfig.h"

namespace {

const char* kTemplate = R"({"parameters": {"show_banner_ad": {"defaultValue": {"value": "false"}}}})";

// Frames of the main-thread queue with the service fetched once; `armed` keeps the poll's
// timer waiting (an hour away) beside them, else polling is off.
void frames(benchmark::State& state, bool armed) {
  engine::Log::setEcho(false);
  LoopbackServer server(LoopbackServer::Mode::Answer, LoopbackServer::http(kTemplate, 200, "ETag: \"v1\"\r\n"));
  engine::MainThreadQueue queue;
  engine::ManualClock clock;
  services::LocalRemoteConfig::Settings s;
  s.source = server.url();
  s.pollIntervalSeconds = armed ? 3600 : 0;
  services::LocalRemoteConfig config(s, std::make_unique<services::ServiceQueue>(queue, clock));
  std::optional<services::FetchStatus> got;
  config.fetch(0, [&](services::FetchStatus status) { got = status; });
  while (!got) {
    queue.waitForTask(std::chrono::milliseconds(100));
    queue.drain();
  }
  for (int i = 0; i < 100; ++i) {  // the queue's buffers reach their working size
    clock.advance(1.0 / 60);
    queue.drain();
  }
  const std::size_t before = bench::allocations;
  for (auto _ : state) {
    clock.advance(1.0 / 60);
    queue.drain();
  }
  state.counters["allocs_per_frame"] = double(bench::allocations - before) / double(state.iterations());
  if (config.pollsStarted() != 0) state.SkipWithError("a poll started");
}

void BM_FrameWithoutPollTimer(benchmark::State& state) { frames(state, false); }
void BM_FrameWithPollTimerArmed(benchmark::State& state) { frames(state, true); }

}  // namespace

BENCHMARK(BM_FrameWithoutPollTimer)->Iterations(200000);
BENCHMARK(BM_FrameWithPollTimerArmed)->Iterations(200000);

// The bot's campaign: all twenty levels of data/levels.json played headless by finger, from
// the first level's opening through Next after the last. Reports game seconds over wall
// seconds (real_time_factor), game seconds over the process's processor seconds
// (cpu_time_factor, steadier on a busy machine) and the game seconds of one campaign.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <sstream>

#include "platform/engine/Log.h"
#include "sim/HeadlessAutoplay.h"

namespace {

void BM_AutoplayCampaign(benchmark::State& state) {
  engine::Log::setEcho(false);
  std::string error;
  const std::vector<int> levels = *Autoplay::parseLevels("all", error);
  double game = 0.0, wall = 0.0, cpu = 0.0;
  int missed = 0;
  for (auto _ : state) {
    HeadlessAutoplay bot{SimOptions{}};
    std::ostringstream lines;
    const auto began = std::chrono::steady_clock::now();
    const std::clock_t cpuBegan = std::clock();
    missed += bot.play(levels, Autoplay::Aim::Complete, lines);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    cpu += double(std::clock() - cpuBegan) / CLOCKS_PER_SEC;
    game += bot.gameSeconds();
  }
  if (missed > 0) state.SkipWithError("the bot missed a level");
  state.counters["game_seconds"] = game / double(state.iterations());
  state.counters["real_time_factor"] = wall > 0.0 ? game / wall : 0.0;
  state.counters["cpu_time_factor"] = cpu > 0.0 ? game / cpu : 0.0;
}
BENCHMARK(BM_AutoplayCampaign)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// Start-up: from the process start of salon-sim to the splash scene's first frame, the time
// the start-up log records, and the parts it is made of.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/Game.h"
#include "content/SplashScene.h"
#include "content/assets/AssetCache.h"
#include "content/assets/Sounds.h"
#include "platform/device/Application.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A folder of this benchmark's own under the temporary folder.
fs::path scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("salon-startup-bench-" + std::to_string(::getpid())) / name;
  fs::create_directories(dir);
  return dir;
}

// salon-sim, built beside the benchmarks.
fs::path simulator() {
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "salon-sim";
}

// Runs salon-sim once with `args`, its output thrown away; its exit code.
int runSimulator(const std::vector<std::string>& args) {
  std::vector<std::string> all{simulator().string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The milliseconds a start-up log holds, or -1.
double recordedMilliseconds(const fs::path& file) {
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const std::string prefix = "Application Start Time: ";
  if (text.rfind(prefix, 0) != 0) return -1.0;
  return std::stod(text.substr(prefix.size()));
}

// A whole start of salon-sim as a player's: a new installation, boot, one frame, quit. The
// wall time is the whole process; `recorded_ms` is what the game's start-up log says, from
// the process setting up to the splash's first frame.
void BM_ProcessStartToSplashFrame(benchmark::State& state) {
  const fs::path dir = scratch("process");
  const fs::path script = dir / "boot.sim";
  std::ofstream(script) << "boot\nframes 1\nquit\n";
  const fs::path data = dir / "data";
  std::vector<double> recorded;
  for (auto _ : state) {
    if (runSimulator({"--fresh", "--data-dir", data.string(), "--script", script.string()}) != 0) {
      state.SkipWithError("salon-sim failed");
      break;
    }
    recorded.push_back(recordedMilliseconds(data / "StartTimeLog.txt"));
  }
  if (recorded.empty()) return;
  std::sort(recorded.begin(), recorded.end());
  double sum = 0.0;
  for (const double r : recorded) sum += r;
  state.counters["recorded_ms"] = sum / double(recorded.size());
  state.counters["recorded_median_ms"] = recorded[recorded.size() / 2];
  state.counters["recorded_max_ms"] = recorded.back();
  fs::remove_all(dir.parent_path());
}
BENCHMARK(BM_ProcessStartToSplashFrame)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// Not part of it any more: synthesising every sound of the splash's sound controller, which
// now happens when each is first played.
void BM_MakeSounds(benchmark::State& state) {
  for (auto _ : state) {
    assets::cache().clear();
    for (const auto& clip : {assets::musicLoop(), assets::trimmerSound(), assets::buttonTapSound(),
                             assets::levelCompleteSound(), assets::levelFailedSound(), assets::cutSceneSound(),
                             assets::chimeSound()})
      benchmark::DoNotOptimize(clip->data().data());
    for (const auto& clip : assets::hurtSounds()) benchmark::DoNotOptimize(clip->data().data());
  }
}
BENCHMARK(BM_MakeSounds)->Unit(benchmark::kMillisecond);

// Part of it: the shared start-up on a new installation (data folder, store, log, scenes) and its close.
void BM_OpenGame(benchmark::State& state) {
  const fs::path data = scratch("game");
  engine::Log::setEcho(false);
  engine::ManualClock clock;
  for (auto _ : state) {
    GameOptions options;
    options.dataDir = data.string();
    options.fresh = true;
    Game game(clock, options);
    benchmark::DoNotOptimize(&game);
  }
  engine::Log::setEcho(true);
  fs::remove_all(data.parent_path());
}
BENCHMARK(BM_OpenGame)->Unit(benchmark::kMillisecond);

// Part of it: building the splash scene and running its first frame, with the sounds made.
void BM_SplashBuildAndFirstFrame(benchmark::State& state) {
  engine::Log::setEcho(false);
  const fs::path data = scratch("splash");
  device::Application::setPersistentDataPath(data.string());
  assets::musicLoop();
  for (auto _ : state) {
    engine::ManualClock clock;
    engine::Engine engine(clock);
    SplashScene::registerScenes(engine.scenes());
    engine.scenes().loadScene(SplashScene::kName);
    engine.scenes().endOfFrame();
    clock.advance(1.0 / 60.0);
    engine.frame();
  }
  engine::Log::setEcho(true);
  fs::remove_all(data.parent_path());
}
BENCHMARK(BM_SplashBuildAndFirstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

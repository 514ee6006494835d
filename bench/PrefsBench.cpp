#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "platform/engine/Prefs.h"

using engine::Prefs;

namespace {

// Keys already present in the store, short enough for the small-string buffer.
std::vector<std::string> makeKeys(std::size_t count) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < count; ++i) keys.push_back("key." + std::to_string(i));
  return keys;
}

// One set plus one get of an existing int key, in memory; counts two operations.
void BM_PrefsSetGetInt(benchmark::State& state) {
  Prefs& prefs = Prefs::instance();
  prefs.resetForTests();
  const std::vector<std::string> keys = makeKeys(1024);
  for (const std::string& k : keys) prefs.setInt(k, 0);
  std::size_t i = 0;
  int v = 0;
  const std::size_t before = bench::allocations;
  for (auto _ : state) {
    const std::string& key = keys[i++ & 1023];
    prefs.setInt(key, ++v);
    benchmark::DoNotOptimize(prefs.getInt(key));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
  state.counters["allocs_per_op"] =
      double(bench::allocations - before) / double(state.iterations() * 2);
  prefs.resetForTests();
}
BENCHMARK(BM_PrefsSetGetInt);

// One set plus one get of an existing text key with a short value; counts two operations.
void BM_PrefsSetGetString(benchmark::State& state) {
  Prefs& prefs = Prefs::instance();
  prefs.resetForTests();
  const std::vector<std::string> keys = makeKeys(1024);
  const std::vector<std::string> values = {"red", "blonde", "auburn", "teal"};
  for (const std::string& k : keys) prefs.setString(k, "none");
  std::size_t i = 0;
  const std::size_t before = bench::allocations;
  for (auto _ : state) {
    const std::string& key = keys[i & 1023];
    prefs.setString(key, values[i++ & 3]);
    benchmark::DoNotOptimize(prefs.getString(key));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
  state.counters["allocs_per_op"] =
      double(bench::allocations - before) / double(state.iterations() * 2);
  prefs.resetForTests();
}
BENCHMARK(BM_PrefsSetGetString);

// Committing 100 pending keys of mixed kinds to a store file.
void BM_PrefsSave100(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("prefs-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Prefs& prefs = Prefs::instance();
  prefs.resetForTests();
  if (!prefs.open((dir / "prefs.db").string())) {
    state.SkipWithError("cannot open the store");
    return;
  }
  const std::vector<std::string> keys = makeKeys(100);
  int v = 0;
  // Writes a new value to each of the 100 keys.
  const auto touchAll = [&] {
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (k % 3 == 0) prefs.setInt(keys[k], ++v);
      if (k % 3 == 1) prefs.setFloat(keys[k], float(++v) * 0.5f);
      if (k % 3 == 2) prefs.setString(keys[k], "outfit-" + std::to_string(++v));
    }
  };
  touchAll();
  prefs.save();
  for (auto _ : state) {
    state.PauseTiming();
    touchAll();
    state.ResumeTiming();
    prefs.save();
  }
  if (prefs.pendingCount() != 0) state.SkipWithError("save left keys pending");
  prefs.resetForTests();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSave100)->Unit(benchmark::kMillisecond);

}  // namespace

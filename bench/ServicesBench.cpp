// The services' cost to the frame. Goals: logging one analytics event costs the main thread at
// most 2 us at p99 over 100,000 events (it only queues); the worker writes at least 50,000
// events a second into SQLite; a remote fetch that never gets an answer leaves the frame time's
// p99 within 5% of the frames without it.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "content/Game.h"
#include "content/SalonScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/LocalRemoteConfig.h"
#include "platform/services/SqliteAnalytics.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

fs::path scratch(const char* stem) {
  const fs::path dir = fs::temp_directory_path() / (std::string(stem) + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

double percentile(std::vector<double>& samples, double p) {
  std::sort(samples.begin(), samples.end());
  return samples[std::min(samples.size() - 1, static_cast<std::size_t>(p * double(samples.size())))];
}

// A level event as the game logs it, and an ad impression with its six parameters.
void logOne(services::Analytics& analytics, int i) {
  if (i % 2 == 0) {
    analytics.logEvent("LevelProgression", "LevelStarted", "Level2");
    return;
  }
  const services::EventParameter impression[] = {
      {"ad_platform", std::string("AppLovin")}, {"ad_source", std::string("Google AdMob")},
      {"ad_unit_name", std::string("interstitial-unit")}, {"ad_format", std::string("interstitial")},
      {"value", 0.0123}, {"currency", std::string("USD")}};
  analytics.logEvent("ad_impression", impression);
}

// Main-thread cost of one logEvent, the worker committing beside it: 100,000 events in bursts
// of 1,000 every 10 ms (far above any game's rate, below the worker's), and the same number in
// one tight loop, where the queue outgrows its reused slots and every new page is a fault.
void BM_AnalyticsLogEventMainThread(benchmark::State& state) {
  engine::Log::setEcho(false);
  const fs::path dir = scratch("analytics-bench");
  std::vector<double> paced(100000), burst(100000);
  for (auto _ : state) {
    services::SqliteAnalytics analytics((dir / "analytics.db").string(), "bench");
    for (int i = 0; i < int(paced.size()); ++i) {
      if (i % 1000 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const auto t0 = Clock::now();
      logOne(analytics, i);
      paced[std::size_t(i)] = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    }
    analytics.flush();
    for (int i = 0; i < int(burst.size()); ++i) {
      const auto t0 = Clock::now();
      logOne(analytics, i);
      burst[std::size_t(i)] = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    }
    analytics.flush();
  }
  state.counters["paced_p50_ns"] = percentile(paced, 0.50);
  state.counters["paced_p99_ns"] = percentile(paced, 0.99);
  state.counters["burst_p50_ns"] = percentile(burst, 0.50);
  state.counters["burst_p99_ns"] = percentile(burst, 0.99);
  fs::remove_all(dir);
}

// Sustained worker rate: 200,000 events queued at once, timed until all are committed.
void BM_AnalyticsWorkerRate(benchmark::State& state) {
  engine::Log::setEcho(false);
  const fs::path dir = scratch("analytics-rate-bench");
  double rate = 0;
  for (auto _ : state) {
    services::SqliteAnalytics analytics((dir / "analytics.db").string(), "bench");
    const int events = 200000;
    const auto t0 = Clock::now();
    for (int i = 0; i < events; ++i) logOne(analytics, i);
    analytics.flush();
    rate = events / std::chrono::duration<double>(Clock::now() - t0).count();
  }
  state.counters["events_per_s"] = rate;
  fs::remove_all(dir);
}

// Accepts connections on 127.0.0.1 and never answers them.
class SilentServer {
public:
  SilentServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 16);  // the kernel completes the handshake; nobody ever reads
    socklen_t n = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
  }
  ~SilentServer() { ::close(listener_); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/remote_config.json"; }

private:
  int listener_ = -1;  // listening socket
  int port_ = 0;       // where
};

// Salon frames' p99 with and without a remote fetch in flight, blocks interleaved.
void BM_FrameWithRemoteFetchInFlight(benchmark::State& state) {
  engine::Log::setEcho(false);
  const fs::path dir = scratch("remote-fetch-bench");
  engine::ManualClock clock;
  GameOptions options;
  options.dataDir = dir.string();
  options.fresh = true;
  Game game(clock, options);
  engine::Engine& engine = game.engine();
  game.boot();
  // Plays `n` frames and keeps their wall and main-thread CPU times, leaving out the first 50:
  // whatever came before a block (starting or stopping the worker) leaves the caches cold.
  // The CPU time leaves out the other programs of a shared machine taking the core away.
  struct Times {
    std::vector<double> wall, cpu;
  };
  const auto threadCpu = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
  };
  const auto frames = [&](int n, Times& out) {
    for (int i = 0; i < n; ++i) {
      clock.advance(engine::Time::kFixedDeltaTime);
      const auto t0 = Clock::now();
      const double c0 = threadCpu();
      engine.frame();
      const double c1 = threadCpu();
      if (i < 50) continue;
      out.wall.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      out.cpu.push_back(c1 - c0);
    }
  };
  Times warm;
  frames(50, warm);
  game.startScene(content::kSalonScene);
  frames(300, warm);

  SilentServer server;
  Times without, with;
  for (auto _ : state) {
    // Many short blocks, alternating which comes first, so the level's own course and the
    // drift of a shared machine fall on both sides alike. Both sides have the service and its
    // worker; only one has the fetch in flight.
    for (int block = 0; block < 60; ++block) {
      for (int half = 0; half < 2; ++half) {
        const bool fetching = (half == 0) == (block % 2 == 1);
        services::LocalRemoteConfig::Settings s;
        s.source = server.url();
        s.totalTimeoutSeconds = 600;
        services::LocalRemoteConfig config(s, std::make_unique<services::ServiceQueue>(engine.mainThread(), clock));
        if (fetching) config.fetch(0, {});
        frames(300, fetching ? with : without);
        if (fetching && config.lastFetchStatus() != services::FetchStatus::Pending) state.SkipWithError("the fetch ended early");
      }
    }
  }
  const double wallWithout = percentile(without.wall, 0.99), wallWith = percentile(with.wall, 0.99);
  const double cpuWithout = percentile(without.cpu, 0.99), cpuWith = percentile(with.cpu, 0.99);
  state.counters["wall_p99_us_without"] = wallWithout;
  state.counters["wall_p99_us_with_fetch"] = wallWith;
  state.counters["wall_p99_change_percent"] = 100.0 * (wallWith - wallWithout) / wallWithout;
  state.counters["cpu_p99_us_without"] = cpuWithout;
  state.counters["cpu_p99_us_with_fetch"] = cpuWith;
  state.counters["cpu_p99_change_percent"] = 100.0 * (cpuWith - cpuWithout) / cpuWithout;
  game.quit();
  fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_AnalyticsLogEventMainThread)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AnalyticsWorkerRate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FrameWithRemoteFetchInFlight)->Unit(benchmark::kMillisecond)->Iterations(1);

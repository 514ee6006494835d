#pragma once
#include <cstdint>
#include <string>

namespace engine {
class Clock;
class MainThreadQueue;
}  // namespace engine

namespace services {

// Puts a run's services in place, the game's own or the scripted ones, and takes them away
// again when the run ends.
class ServiceSet {
public:
  // Which services a run gets and where they keep their files.
  struct Choice {
    std::string dataDir;                 // analytics database, crash reports, remote-config cache
    std::string assetsDir;               // the game's data: remote_config.json, mediation.json
    std::string remoteSource;            // template file or http(s) address; empty: assetsDir/remote_config.json
    std::string os = "android";          // `device.os` for the template's conditions
    std::uint64_t seed = 0;              // seeds the simulated ad network
    bool scriptedRemote = false;         // dependency check and remote template answer the script
    bool scriptedMediation = true;       // ads answer the script; otherwise the simulated network
  };

  // Installs the five services for a run whose frames drain `queue` and read `clock`.
  static void install(const Choice& choice, engine::MainThreadQueue& queue, const engine::Clock& clock);
  // Flushes what the services hold and puts inert in-memory ones back (before the engine goes).
  static void uninstall();
};

}  // namespace services

// The remote values' cache on arbitrary bytes, read as the remote configuration starts: it
// must never crash, and the values it takes keep to the template's limits; a cache it refuses
// leaves the defaults in force.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Time.h"
#include "platform/services/LocalRemoteConfig.h"
#include "platform/services/ServiceQueue.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                              ("remote-cache-fuzz-" + std::to_string(::getpid()));
  engine::Log::setEcho(false);
  fs::create_directories(dir);
  const fs::path cache = dir / "remote_config_cache.json";
  std::ofstream(cache, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));

  engine::MainThreadQueue queue;
  engine::ManualClock clock;
  services::LocalRemoteConfig::Settings settings;
  settings.source = (dir / "no-template.json").string();  // never fetched: only the cache is read
  settings.cachePath = cache.string();
  settings.watchIntervalSeconds = 0;
  {
    services::LocalRemoteConfig remote(settings, std::make_unique<services::ServiceQueue>(queue, clock));
    const std::vector<std::string> keys = remote.keys();
    bool sound = keys.size() <= settings.limits.maxParameters;
    for (const std::string& key : keys)
      sound = sound && key.size() <= settings.limits.maxKeyLength &&
              remote.getValue(key).asString().size() <= settings.limits.maxValueLength;
    if (!sound) {
      std::fprintf(stderr, "RemoteCacheFuzz: the cache gave values beyond the limits\n");
      std::abort();
    }
  }
  queue.drain();
  return 0;
}

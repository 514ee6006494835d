/*
 * Chooses and swaps the global services of a run. install works through crash reporter, analytics,
 * dependency check, remote config and mediation in that order; the two script flags pick scripted
 * versions, and without them the run's files come from dataDir and assetsDir. Where an old service
 * holds a file, thread or fault handler, an in-memory one goes in first so the old one is gone
 * before its successor is built. uninstall ends the run by putting in-memory ones everywhere.
 */
#include "platform/services/ServiceSet.h"

#include <filesystem>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/FakeDependencyCheck.h"
#include "platform/services/FakeRemoteConfig.h"
#include "platform/services/FileCrashReporter.h"
#include "platform/services/LocalDependencyCheck.h"
#include "platform/services/LocalRemoteConfig.h"
#include "platform/services/MediationSettings.h"
#include "platform/services/MemoryAnalytics.h"
#include "platform/services/ScriptedMediation.h"
#include "platform/services/SimulatedMediation.h"
#include "platform/services/SqliteAnalytics.h"

namespace services {
namespace fs = std::filesystem;

void ServiceSet::install(const Choice& choice, engine::MainThreadQueue& queue, const engine::Clock& clock) {
  const fs::path data(choice.dataDir);
  const fs::path assets(choice.assetsDir);

  // The reporter of an earlier run lets go of the fault handlers before the new one takes them.
  CrashReporter::install(std::make_unique<MemoryCrashReporter>());
  // The argument is constructed before install is entered, so replacing directly would have both
  // file reporters alive at once.
  CrashReporter::install(std::make_unique<FileCrashReporter>(choice.dataDir));

  Analytics::install(std::make_unique<MemoryAnalytics>());  // closes an earlier run's database first
  Analytics::install(std::make_unique<SqliteAnalytics>((data / "analytics.db").string(), SqliteAnalytics::newSessionId()));

  if (choice.scriptedRemote) {
    DependencyCheck::install(std::make_unique<FakeDependencyCheck>());
    RemoteConfig::install(std::make_unique<FakeRemoteConfig>());
  } else {
    DependencyCheck::install(std::make_unique<LocalDependencyCheck>(choice.dataDir));
    LocalRemoteConfig::Settings remote;
    remote.source = choice.remoteSource.empty() ? (assets / "remote_config.json").string() : choice.remoteSource;
    remote.cachePath = (data / "remote_config_cache.json").string();
    remote.os = choice.os;
    RemoteConfig::install(std::make_unique<FakeRemoteConfig>());  // stops an earlier run's worker first
    // The queue is built on the caller's queue and clock, not the running engine's, which lets the
    // worker post its results from its own thread.
    RemoteConfig::install(std::make_unique<LocalRemoteConfig>(remote, std::make_unique<ServiceQueue>(queue, clock)));
  }

  if (choice.scriptedMediation) {
    Mediation::install(std::make_unique<ScriptedMediation>());
    return;
  }
  const mediationsettings::LoadResult settings = mediationsettings::load((assets / "mediation.json").string());
  if (!settings.ok()) {
    // Without its settings the simulated network would serve nothing sensible: no fills at all.
    engine::Log::error("Mediation: " + settings.error + "; every ad load fails");
    // A fill rate of 0 can't be met, since a draw in [0, 1) is never below 0, so each load answers
    // with a failure instead of waiting.
    mediationsettings::Settings none;
    for (auto& f : none.formats) f.fillRate = 0;
    Mediation::install(std::make_unique<SimulatedMediation>(none, choice.seed));
    return;
  }
  Mediation::install(std::make_unique<SimulatedMediation>(settings.settings, choice.seed));
}

// Call this while the queue and clock given to install still exist, because the remote config
// being replaced holds a ServiceQueue that points at both.
void ServiceSet::uninstall() {
  Analytics::instance().flush();
  CrashReporter::install(std::make_unique<MemoryCrashReporter>());
  Analytics::install(std::make_unique<MemoryAnalytics>());
  DependencyCheck::install(std::make_unique<FakeDependencyCheck>());
  RemoteConfig::install(std::make_unique<FakeRemoteConfig>());
  Mediation::install(std::make_unique<ScriptedMediation>());
}

}  // namespace services

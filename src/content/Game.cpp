#include "content/Game.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "ads/AdsManager.h"
#include "content/DataFolder.h"
#include "content/GameData.h"
#include "content/MenuScene.h"
#include "content/SalonScene.h"
#include "content/SplashScene.h"
#include "platform/device/Application.h"
#include "platform/device/BackKey.h"
#include "platform/device/Network.h"
#include "platform/device/WallClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/AdViews.h"
#include "platform/services/Analytics.h"
#include "platform/services/FakeDependencyCheck.h"
#include "platform/services/FakeRemoteConfig.h"
#include "platform/services/FileCrashReporter.h"
#include "platform/services/LocalDependencyCheck.h"
#include "platform/services/LocalMediation.h"
#include "platform/services/LocalRemoteConfig.h"
#include "platform/services/Mediation.h"
#include "platform/services/MediationSettings.h"
#include "platform/services/MemoryAnalytics.h"
#include "platform/services/ScriptedMediation.h"
#include "platform/services/SimulatedMediation.h"
#include "platform/services/ServiceQueue.h"
#include "platform/services/SqliteAnalytics.h"

namespace fs = std::filesystem;
using engine::Log;

namespace {

// True for folders a fresh installation must never empty: the filesystem root and the home folder.
bool isPrecious(const fs::path& dir) {
  std::error_code ec;
  const fs::path canonical = fs::weakly_canonical(dir, ec);
  if (ec || canonical == canonical.root_path()) return true;
  const char* home = std::getenv("HOME");
  return home && *home && fs::equivalent(canonical, fs::path(home), ec);
}

}  // namespace

Game::Game(engine::Clock& clock, GameOptions options) : options_(std::move(options)) {
  if (options_.dataDir.empty()) options_.dataDir = defaultDataDir();
  prepareDataDir();
  device::Application::clearQuitRequest();
  device::Application::setPlatform(options_.platform);
  device::Application::setPersistentDataPath(options_.dataDir);
  engine::Random::seed(options_.seed);
  Log::openFile((fs::path(options_.dataDir) / DataFolder::kLog).string());
  engine::Prefs::instance().open((fs::path(options_.dataDir) / DataFolder::kStore).string());
  engine_ = std::make_unique<engine::Engine>(clock);
  engine_->screen() = engine::Screen{options_.screenWidth, options_.screenHeight};
  GameData::useRoot(options_.dataRoot);
  installServices();
  coverWithAdViews();
  registerScenes();
  Log::info(std::string("Salon started on ") + platformName(options_.platform) + ", seed " +
            std::to_string(options_.seed) + ", data in " + options_.dataDir);
  Log::info("Salon: game data from " + GameData::root());
}

Game::~Game() {
  quit();
  // The remote configuration's worker posts into this engine's queue: it stops first.
  services::RemoteConfig::install(std::make_unique<services::FakeRemoteConfig>());
  // Scene objects go after the store has closed, as when the application closes.
  engine_.reset();
}

bool Game::boot() {
  engine::SceneManager& scenes = engine_->scenes();
  const int before = scenes.loadsCompleted();
  scenes.loadScene(0);
  scenes.endOfFrame();
  return scenes.loadsCompleted() != before;
}

bool Game::startScene(const std::string& name) {
  engine::SceneManager& scenes = engine_->scenes();
  if (!scenes.hasScene(name)) return false;
  scenes.loadScene(name);
  scenes.endOfFrame();
  return true;
}

void Game::setPaused(bool paused) {
  engine_->setPaused(paused);
  // The mediation reports every change of the application's state to the ad controller.
  services::Mediation::instance().setApplicationPaused(paused);
  if (paused) {
    engine::Prefs::instance().flush();
    services::Analytics::instance().flush();
    Log::flush();
  }
}

void Game::quit() {
  if (closed_) return;
  closed_ = true;
  Log::info("Salon closed");
  services::Analytics::instance().flush();
  engine::Prefs::instance().close();
  Log::closeFile();
}

const char* Game::platformName(device::RuntimePlatform platform) {
  switch (platform) {
    case device::RuntimePlatform::Android: return "android";
    case device::RuntimePlatform::IPhonePlayer: return "ios";
    case device::RuntimePlatform::Desktop: return "desktop";
  }
  return "android";
}

std::string Game::defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "salon").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "salon").string();
  return (fs::current_path() / "salon-data").string();
}

void Game::installServices() {
  // A new run: online, and no ad format started yet.
  device::Network::reset();
  device::BackKey::reset();
  AdsManager::resetRunFlags();
  const fs::path dir(options_.dataDir);
  if (options_.remoteConfig.empty()) {
    // A script decides what the services answer.
    services::DependencyCheck::install(std::make_unique<services::FakeDependencyCheck>());
    services::RemoteConfig::install(std::make_unique<services::FakeRemoteConfig>());
  } else {
    services::DependencyCheck::install(std::make_unique<services::LocalDependencyCheck>(
        options_.dataDir, std::make_unique<services::ServiceQueue>(engine_->mainThread(), engine_->clock())));
    services::LocalRemoteConfig::Settings remote;
    remote.source = options_.remoteConfig;
    remote.cachePath = (dir / DataFolder::kRemoteCache).string();
    remote.pollIntervalSeconds = options_.remotePollSeconds;
    remote.os = options_.platform == device::RuntimePlatform::IPhonePlayer ? "ios"
                : options_.platform == device::RuntimePlatform::Android    ? "android"
                                                                           : "desktop";
    services::RemoteConfig::install(std::make_unique<services::LocalRemoteConfig>(
        remote, std::make_unique<services::ServiceQueue>(engine_->mainThread(), engine_->clock())));
  }
  // Events carry the phone's calendar time, simulated or real.
  // The last run's database closes before this run's opens on its worker: closing removes
  // the side files by name, which must never be the new connection's.
  services::Analytics::install(std::make_unique<services::MemoryAnalytics>());
  services::SqliteAnalytics::Settings analytics;
  analytics.wallClock = [] { return double(device::WallClock::unixSeconds()); };
  services::Analytics::install(std::make_unique<services::SqliteAnalytics>(
      (dir / DataFolder::kAnalytics).string(), services::SqliteAnalytics::newSessionId(), analytics));
  // One reporter handles faults at a time: the last run's lets go before this run's starts.
  services::CrashReporter::install(std::make_unique<services::MemoryCrashReporter>());
  services::CrashReporter::install(std::make_unique<services::FileCrashReporter>(options_.dataDir));
  services::Mediation::install(makeMediation());
}

void Game::coverWithAdViews() {
  engine::Engine* engine = engine_.get();
  // The input works from the lower left, the ad views from the top left.
  const auto viewAt = [engine](const glm::vec2& p) -> std::optional<services::AdFormat> {
    const auto* mediation = dynamic_cast<const services::LocalMediation*>(&services::Mediation::instance());
    if (!mediation) return std::nullopt;
    const engine::Screen& s = engine->screen();
    return services::AdViews::at(*mediation, glm::vec2(p.x, float(s.height) - p.y), s.width, s.height);
  };
  engine_->input().setCover(
      [viewAt](const glm::vec2& p) -> std::string_view {
        const auto view = viewAt(p);
        if (!view) return {};
        return *view == services::AdFormat::Banner ? "the banner ad" : "the medium rectangle ad";
      },
      [viewAt](const glm::vec2& p) {
        // A press on an ad view is a click on its ad, as on the phone.
        if (const auto view = viewAt(p))
          if (auto* mediation = dynamic_cast<services::LocalMediation*>(&services::Mediation::instance()))
            mediation->click(*view);
      });
}

std::unique_ptr<services::Mediation> Game::makeMediation() const {
  if (options_.mediation == MediationMode::Simulated) {
    const std::string path = options_.mediationFile.empty() ? GameData::path("mediation.json") : options_.mediationFile;
    mediationsettings::LoadResult loaded = mediationsettings::load(path);
    if (loaded.ok()) return std::make_unique<services::SimulatedMediation>(loaded.settings, options_.seed);
    // The game still runs without a network profile: ads then come only when something says so.
    Log::error("Salon: " + loaded.error + "; the simulated ad network is off, ads wait for a script");
  }
  return std::make_unique<services::ScriptedMediation>();
}

void Game::registerScenes() {
  engine::SceneManager& scenes = engine_->scenes();
  SplashScene::registerScenes(scenes, options_.frameRateShown);
  content::registerMenuScene(scenes);
  content::registerSalonScene(scenes);
}

void Game::prepareDataDir() {
  const fs::path dir(options_.dataDir);
  std::error_code ec;
  if (options_.fresh && fs::exists(dir, ec)) {
    if (isPrecious(dir)) {
      Log::error("Salon: refusing to empty " + dir.string() + " for a fresh start; use a folder of the game's own");
    } else {
      DataFolder::freshStart(dir.string());
    }
  }
  fs::create_directories(dir, ec);
  if (ec) Log::error("Salon: could not make the data folder " + dir.string() + ": " + ec.message());
}

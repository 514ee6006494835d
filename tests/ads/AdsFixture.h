#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../frontend/FrontendFixture.h"
#include "ads/AdsManager.h"
#include "content/AdsController.h"
#include "content/MessagePopUp.h"
#include "platform/engine/UI.h"
#include "platform/device/Network.h"
#include "platform/device/WallClock.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/FakeDependencyCheck.h"
#include "platform/services/FakeRemoteConfig.h"
#include "platform/services/Mediation.h"
#include "platform/services/MemoryAnalytics.h"
#include "platform/services/ScriptedMediation.h"

// The ad controller as the splash holds it, over scripted services, on a phone whose
// calendar the test sets. `restart()` is a new run of the application over the same store.
class AdsTest : public FrontendTest {
protected:
  void SetUp() override {
    FrontendTest::SetUp();
    device::WallClock::setSource([this] { return unixNow; });
    freshServices();
    addScene("Start", [] {
      content::buildAdsController();
      content::buildPopUpManager();
    }, 0);
  }
  void TearDown() override {
    FrontendTest::TearDown();
    device::WallClock::reset();
    device::Network::reset();
    AdsManager::resetRunFlags();
  }

  // A new run's services, as the game installs them at each start.
  void freshServices() {
    device::Network::reset();
    AdsManager::resetRunFlags();
    services::DependencyCheck::install(std::make_unique<services::FakeDependencyCheck>());
    services::RemoteConfig::install(std::make_unique<services::FakeRemoteConfig>());
    services::Analytics::install(std::make_unique<services::MemoryAnalytics>());
    services::Mediation::install(std::make_unique<services::ScriptedMediation>());
    services::CrashReporter::install(std::make_unique<services::MemoryCrashReporter>());
  }
  // Opens the scene holding the ad controller; its start runs with the first frame.
  AdsManager& boot() {
    engine.scenes().loadScene("Start");
    engine.scenes().endOfFrame();
    EXPECT_TRUE(AdsManager::instance);
    return *AdsManager::instance;
  }
  // Boots and runs the start-up chain to its end (the formats started).
  AdsManager& bootAndSettle() {
    AdsManager& ads = boot();
    runFor(2.5);
    return ads;
  }
  // The application closes and starts again: the store keeps what it saved.
  void restart() {
    engine.clearAll();
    freshServices();
  }

  static services::DependencyCheck& check() { return services::DependencyCheck::instance(); }
  static services::FakeDependencyCheck& deps() {
    return dynamic_cast<services::FakeDependencyCheck&>(services::DependencyCheck::instance());
  }
  static services::FakeRemoteConfig& remote() {
    return dynamic_cast<services::FakeRemoteConfig&>(services::RemoteConfig::instance());
  }
  static services::ScriptedMediation& mediation() {
    return dynamic_cast<services::ScriptedMediation&>(services::Mediation::instance());
  }
  static const std::vector<services::LoggedEvent>& events() {
    return dynamic_cast<services::MemoryAnalytics&>(services::Analytics::instance()).events();
  }
  // Event names in the order logged.
  static std::vector<std::string> eventNames() {
    std::vector<std::string> names;
    for (const services::LoggedEvent& e : events()) names.push_back(e.name);
    return names;
  }
  static engine::Prefs& prefs() { return engine::Prefs::instance(); }
  static bool on(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
  // Presses the button on `o` as a finger would.
  static void tapButton(const engine::Ref<engine::GameObject>& o) {
    ASSERT_TRUE(on(o));
    o->getComponent<engine::Button>()->click();
  }

  std::int64_t unixNow = 1767225600;  // the phone's calendar: 2026-01-01 00:00:00 UTC
};

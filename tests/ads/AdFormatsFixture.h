#pragma once
#include <memory>
#include <string>

#include "../frontend/FrontendFixture.h"
#include "ads/AdsManager.h"
#include "content/AdsController.h"
#include "platform/device/Network.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Analytics.h"
#include "platform/services/DependencyCheck.h"
#include "platform/services/FakeDependencyCheck.h"
#include "platform/services/FakeRemoteConfig.h"
#include "platform/services/Mediation.h"
#include "platform/services/MemoryAnalytics.h"
#include "platform/services/ScriptedMediation.h"

// The ad controller of the splash, started as in a new run on the scripted services with the
// remote defaults: `boot()` opens it and plays until every format has had its start. Loads wait
// until a test says whether the format fills.
class AdFormatsTest : public FrontendTest {
protected:
  using AdFormat = services::AdFormat;

  void SetUp() override {
    FrontendTest::SetUp();
    device::Network::reset();
    AdsManager::resetRunFlags();
    auto remote = std::make_unique<services::FakeRemoteConfig>();
    remoteConfig = remote.get();
    auto mediationOwned = std::make_unique<services::ScriptedMediation>();
    mediation = mediationOwned.get();
    auto analyticsOwned = std::make_unique<services::MemoryAnalytics>();
    analytics = analyticsOwned.get();
    services::DependencyCheck::install(std::make_unique<services::FakeDependencyCheck>());
    services::RemoteConfig::install(std::move(remote));
    services::Analytics::install(std::move(analyticsOwned));
    services::Mediation::install(std::move(mediationOwned));
  }
  void TearDown() override {
    FrontendTest::TearDown();
    AdsManager::resetRunFlags();
    device::Network::reset();
  }

  // Opens the ad controller's scene; `beforeStart` may change its scene settings first.
  // Plays until the formats have started (the last starts 2 s after the mediation is up).
  template <class Change>
  void boot(Change beforeStart) {
    open("Ads", [] { content::buildAdsController(); });
    beforeStart(ads());
    runFor(3.0);
  }
  void boot() {
    boot([](AdsManager&) {});
  }

  AdsManager& ads() { return *AdsManager::instance; }
  // The application goes to the background and comes back, as the player switching apps.
  void leaveAndReturn() {
    mediation->setApplicationPaused(true);
    step();
    mediation->setApplicationPaused(false);
    step();
  }
  bool covered() { return ads().LoadingAdPanel->activeSelf(); }
  bool backdrop() { return ads().BannerBackImage->activeSelf(); }
  bool on(AdFormat format) const { return mediation->showing(format); }
  int eventCount(const std::string& name) const {
    int n = 0;
    for (const services::LoggedEvent& e : analytics->events()) n += e.name == name;
    return n;
  }

  services::FakeRemoteConfig* remoteConfig = nullptr;  // the remote template the game fetches
  services::ScriptedMediation* mediation = nullptr;    // fills and fails when the test says
  services::MemoryAnalytics* analytics = nullptr;      // every event logged
};

#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "ads/AdsManager.h"
#include "content/MenuScene.h"
#include "core/PrefKeys.h"
#include "decor/CustomizeScript.h"
#include "frontend/MenuManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

// An ad controller that records what the menu and the shop ask of it and holds the buffered
// callbacks until the test lets the attempt end.
class MenuRecordingAds : public AdsManager {
public:
  std::vector<std::string> calls;                // requests in order
  std::vector<std::function<void()>> callbacks;  // buffered interstitial callbacks not yet run

  void awake() override {
    instance = this;
    engine::GameObject::dontDestroyOnLoad(&gameObject());
  }
  void onDestroy() override {
    if (instance == this) instance.reset();
  }
  void ShowBanner() override { calls.push_back("banner"); }
  void HideBanner() override { calls.push_back("hide banner"); }
  void LoadApplovinInterstitial(bool panel) override { calls.push_back(panel ? "load with panel" : "load"); }
  void ShowInterstitialAfterBuffer(std::function<void()> callBack, float waitTime) override {
    calls.push_back("interstitial " + engine::reflect::formatNumber(waitTime));
    callbacks.push_back(std::move(callBack));
  }
  void FetchAndCheckRewardedAd(const std::string& rewardID, int rewardint) override {
    calls.push_back("rewarded " + rewardID + " " + std::to_string(rewardint));
  }
  void FirebaseLogEventInGame(const std::string& a, const std::string& b, const std::string& c) override {
    calls.push_back("event " + a + " " + b + "=" + c);
  }
  // Runs the oldest waiting callback, as the controller does once its attempt is over.
  void finishAttempt() {
    auto cb = std::move(callbacks.front());
    callbacks.erase(callbacks.begin());
    if (cb) cb();
  }
  // How many requests equal `call`.
  int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
};

// The main menu loaded on the store as the test leaves it, with a stand-in salon to go to.
class MenuTest : public FrontendTest {
protected:
  void SetUp() override {
    FrontendTest::SetUp();
    content::registerMenuScene(engine.scenes());
    addScene("Gameplay 1", [] { engine::GameObject::create("SalonStandIn"); }, 2);
    addScene("QuitScene", [] { engine::GameObject::create("QuitStandIn"); });
  }
  void TearDown() override {
    MenuManager::Instance.reset();
    FrontendTest::TearDown();
  }
  // A recording ad controller that outlives scene loads.
  MenuRecordingAds& withAds() {
    ads = engine::GameObject::create("Ads")->addComponent<MenuRecordingAds>();
    return *ads;
  }
  // Loads the menu and lets its start-up run.
  MenuManager& load() {
    engine.scenes().loadScene(content::kMenuScene);
    engine.scenes().endOfFrame();
    step();
    EXPECT_TRUE(MenuManager::Instance);
    return *MenuManager::Instance;
  }
  CustomizeScript& shop() { return *MenuManager::Instance->customizeScript; }
  static bool on(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
  static bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
  static int pref(std::string_view key) { return engine::Prefs::instance().getInt(key); }
  static void setPref(std::string_view key, int v) { engine::Prefs::instance().setInt(key, v); }

  MenuRecordingAds* ads = nullptr;  // the recording controller, when the test made one
};

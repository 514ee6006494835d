#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../ads/RecordingAds.h"
#include "FrontendFixture.h"
#include "ads/AdsManager.h"
#include "content/MenuScene.h"
#include "core/PrefKeys.h"
#include "decor/CustomizeScript.h"
#include "frontend/MenuManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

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
  RecordingAds& withAds() {
    ads = engine::GameObject::create("Ads")->addComponent<RecordingAds>();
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

  RecordingAds* ads = nullptr;  // the recording controller, when the test made one
};

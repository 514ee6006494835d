#pragma once
#include <gtest/gtest.h>

#include "../engine/EngineFixture.h"
#include "content/SalonScene.h"
#include "core/PrefKeys.h"
#include "level/GameManager.h"
#include "platform/engine/Prefs.h"

// The salon scene loaded on a fresh store, playing the level stored before load().
class SalonTest : public EngineTest {
protected:
  void SetUp() override {
    engine::Prefs::instance().resetForTests();
    content::registerSalonScene(engine.scenes());
  }
  void TearDown() override { engine::Prefs::instance().resetForTests(); }

  // Loads the salon on `levelIndex` and runs its set-up.
  GameManager& load(int levelIndex) {
    engine::Prefs::instance().setInt(PrefKeys::SelectedLevel, levelIndex);
    engine.scenes().loadScene(content::kSalonScene);
    step();
    runFor(3.1);
    EXPECT_TRUE(GameManager::instance);
    GameManager& gm = *GameManager::instance;
    if (gm.requiredLookObject && gm.requiredLookObject->activeSelf()) gm.StartGameAgain();
    return gm;
  }
  static bool on(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
  static int pref(std::string_view key) { return engine::Prefs::instance().getInt(key); }
};

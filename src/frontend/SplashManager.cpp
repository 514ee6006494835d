/*
 * Leads from the splash to the menu by one of two ways, of which only the first one taken counts.
 * Load hands over to LoadingScrpt, while TapToCont shows a cover and waits before it loads the
 * scene itself. Both set leaving_, which nothing here clears again.
 */
#include "frontend/SplashManager.h"

#include <string>

#include "frontend/LoadingScrpt.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"

void SplashManager::Load() {
  // The loader is tested first: without one, nothing is logged and leaving_ stays false, so
  // TapToCont can still go ahead.
  if (!LoadingScrpt::Instance || alreadyLeaving("Load")) return;
  leaving_ = true;
  LoadingScrpt::Instance->LoadSceneAsync(kMenuScene, 0);
}

void SplashManager::TapToCont() {
  if (alreadyLeaving("TapToCont")) return;
  leaving_ = true;
  startRoutine(LoadNextScene());
}

// Cover up; 8 s of game time; the menu replaces the splash.
engine::Routine SplashManager::LoadNextScene() {
  if (LoadingPanel) LoadingPanel->setActive(true);
  co_await engine::waitForSeconds(8.0);
  engine::Engine::current().scenes().loadScene(kMenuScene);
}

bool SplashManager::alreadyLeaving(const char* operation) const {
  // Both ways at once would load the menu twice, the second over the first.
  if (leaving_) engine::Log::info(std::string("SplashManager.") + operation + ": already on the way to " + kMenuScene);
  return leaving_;
}

static const bool registered = engine::reflect::type<SplashManager>("SplashManager")
                                   .field("LoadingPanel", &SplashManager::LoadingPanel)
                                   .op("Load", &SplashManager::Load)
                                   .op("TapToCont", &SplashManager::TapToCont)
                                   .done();

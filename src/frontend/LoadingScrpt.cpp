#include "frontend/LoadingScrpt.h"

#include <memory>

#include "ads/AdsManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"

namespace {
constexpr const char* kMenuClip = "SplashLoading10";  // the menu way's 10 s clip
constexpr const char* kLevelClip = "SplashLoading6";  // the level way's clip
constexpr float kReadyProgress = 0.9f;                // a held load stands here when ready

// True once the load has got as far as it goes before activation; a load that could not
// start (its scene is not in the build) never gets there.
bool ready(const std::shared_ptr<engine::AsyncOperation>& load) { return load && load->progress >= kReadyProgress; }

// Starts loading `sceneName` with activation held back; null when it cannot be loaded.
std::shared_ptr<engine::AsyncOperation> beginLoad(const std::string& sceneName) {
  std::shared_ptr<engine::AsyncOperation> load = engine::Engine::current().scenes().loadSceneAsync(sceneName);
  if (load) load->allowSceneActivation = false;
  return load;
}
}  // namespace

void LoadingScrpt::awake() {
  if (Instance && Instance.get() != this) {
    engine::GameObject::destroy(&gameObject(), true);
    return;
  }
  Instance = this;
  engine::GameObject::dontDestroyOnLoad(&gameObject());
}

void LoadingScrpt::LoadSceneAsync(std::string sceneName, int num) {
  switch (num) {
    case 0: startRoutine(MenuSequence(std::move(sceneName))); break;
    case 1: startRoutine(LevelSequence(std::move(sceneName))); break;
    default:
      engine::Log::error("LoadingScrpt.LoadSceneAsync: no loading mode " + std::to_string(num) + "; " + sceneName +
                         " not loaded");
      break;
  }
}

// Screen up with the 10 s clip; 4 s; load held back; 2 s and 4 s more; wait until the load is
// ready; let it in; 0.2 s; screen down. A scene that is not in the build keeps the screen up
// (the scene manager says which one once).
engine::Routine LoadingScrpt::MenuSequence(std::string sceneName) {
  beginScreen(kMenuClip);
  co_await engine::waitForSeconds(4.0);
  const std::shared_ptr<engine::AsyncOperation> load = beginLoad(sceneName);
  co_await engine::waitForSeconds(2.0);
  co_await engine::waitForSeconds(4.0);
  while (!ready(load)) co_await engine::nextFrame();
  load->allowSceneActivation = true;
  co_await engine::waitForSeconds(0.2);
  showScreen(false);
}

// Screen up with the short clip and an interstitial chance; 1 s of real time, so it runs
// under a paused game too; load held back and let in once ready; 0.2 s; screen down.
engine::Routine LoadingScrpt::LevelSequence(std::string sceneName) {
  beginScreen(kLevelClip);
  if (AdsManager::instance) AdsManager::instance->ShowInterstitialAfterBuffer(nullptr, 0.5f);
  co_await engine::waitForSecondsRealtime(1.0);
  const std::shared_ptr<engine::AsyncOperation> load = beginLoad(sceneName);
  while (!ready(load)) co_await engine::nextFrame();
  load->allowSceneActivation = true;
  co_await engine::waitForSeconds(0.2);
  showScreen(false);
}

void LoadingScrpt::showScreen(bool shown) {
  if (engine::GameObject* screen = gameObject().child(0))
    screen->setActive(shown);
  else
    engine::Log::error("LoadingScrpt: no loading screen (child 0) on " + gameObject().name());
}

void LoadingScrpt::beginScreen(const char* clipName) {
  LoadingClipName = clipName;
  showScreen(true);
  if (LoadingAnimation && !LoadingAnimation->play(LoadingClipName))
    engine::Log::error("LoadingScrpt: the loading animation has no clip " + LoadingClipName);
}

static const bool registered = engine::reflect::type<LoadingScrpt>("LoadingScrpt")
                                   .instance([] { return LoadingScrpt::Instance.get(); })
                                   .field("LoadingAnimation", &LoadingScrpt::LoadingAnimation)
                                   .field("LoadingClipName", &LoadingScrpt::LoadingClipName)
                                   .op("LoadSceneAsync", &LoadingScrpt::LoadSceneAsync)
                                   .done();

#include "../TempFolder.h"
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "FrontendFixture.h"
#include "content/QuitScene.h"
#include "content/SplashScene.h"
#include "frontend/LoadingScrpt.h"
#include "frontend/SoundManager.h"
#include "frontend/SplashManager.h"
#include "frontend/fpsCounter.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UI.h"

namespace fs = std::filesystem;
using engine::GameObject;

// The real splash scene, with or without a main menu in the build.
class SplashFlowTest : public FrontendTest {
protected:
  void SetUp() override {
    FrontendTest::SetUp();
    dataDir = uniqueTempFolder("salon-splash");
    fs::create_directories(dataDir);
    device::Application::setPersistentDataPath(dataDir.string());
    SplashScene::registerScenes(engine.scenes());
  }
  void TearDown() override {
    FrontendTest::TearDown();
    device::Application::setPersistentDataPath("");
    fs::remove_all(dataDir);
  }
  // Puts a stand-in main menu at build index 1.
  void addMenu() {
    addScene("MainMenu", [] { GameObject::create("Menu"); }, 1);
  }
  // Starts the game on build index 0, as a player's start does.
  void boot() {
    engine.scenes().loadScene(0);
    engine.scenes().endOfFrame();
    ASSERT_EQ(activeScene(), "Splash");
  }
  // The splash's own controller.
  SplashManager& splash() {
    for (const auto& root : engine.roots())
      if (auto* s = root->getComponent<SplashManager>()) return *s;
    throw std::runtime_error("no SplashManager");
  }
  // The splash's full-screen tap-to-continue control.
  engine::Button& tapControl() {
    for (const auto& root : engine.roots())
      if (root->name() == "SplashCanvas") return *root->findChild("TapToContinue")->getComponent<engine::Button>();
    throw std::runtime_error("no tap control");
  }
  bool loaderShown() const { return LoadingScrpt::Instance->gameObject().child(0)->activeInHierarchy(); }
  // Seconds of frames until `done` holds, at most `limit`.
  double secondsUntil(const std::function<bool()>& done, double limit) {
    const double from = engine.time().time;
    while (!done() && engine.time().time - from < limit) step();
    return engine.time().time - from;
  }

  fs::path dataDir;  // the data folder of this start
};

TEST_F(SplashFlowTest, BootReachesTheMenuBehindTheLoaderWithTheSurvivingControllersAlong) {
  addMenu();
  boot();
  step();
  EXPECT_TRUE(SoundManager::instance->musicSource->isPlaying());
  const double menu = secondsUntil([&] { return activeScene() == "MainMenu"; }, 20.0);
  // A second of splash, then the loader's ten.
  EXPECT_NEAR(menu, SplashScene::kLoadAfter + 10.0, 2.0 / 60.0);
  EXPECT_TRUE(loaderShown());
  EXPECT_NEAR(secondsUntil([&] { return !loaderShown(); }, 5.0), 0.2, 2.0 / 60.0);
  // What the splash carried is still there, and the music never restarted.
  EXPECT_TRUE(SoundManager::instance);
  EXPECT_EQ(SoundManager::instance->musicSource->playSerial(), 1u);
  EXPECT_TRUE(LoadingScrpt::Instance);
  int counters = 0;
  for (const auto& root : engine.roots())
    if (auto* counter = root->getComponent<fpsCounter>()) {
      ++counters;
      // It counts, but players never see it unless a debug setting shows it.
      ASSERT_TRUE(counter->FPSTXT);
      EXPECT_FALSE(counter->FPSTXT->gameObject().activeSelf());
    }
  EXPECT_EQ(counters, 1);
  EXPECT_TRUE(fs::exists(dataDir / "StartTimeLog.txt"));
}

TEST_F(SplashFlowTest, WithoutAMainMenuBootHoldsAtTheLoadersWaitWithOneLineNamingIt) {
  const std::size_t since = engine::Log::nextSerial();
  boot();
  runFor(40.0);
  EXPECT_EQ(activeScene(), "Splash");
  EXPECT_TRUE(loaderShown());
  EXPECT_EQ(logCount("\"MainMenu\" cannot be loaded", since), 1);
}

TEST_F(SplashFlowTest, TapToContinueAndTheLoaderNeverBothLeaveTheSplash) {
  struct Case {
    bool tapFirst;         // tapped before the loader takes over, else after
    double menuAfter;      // seconds from the start to the menu
    bool loaderEverShown;  // the loader's screen came up
  };
  for (const Case& c : {Case{true, 0.5 + 8.0, false}, Case{false, SplashScene::kLoadAfter + 10.0, true}}) {
    engine.clearAll();
    addMenu();
    boot();
    const double begun = engine.time().time;
    runFor(c.tapFirst ? 0.5 : 2.0);
    bool loaderSeen = loaderShown();
    // Once the loader's screen is up it covers the tap control, so only a direct call gets through.
    if (c.tapFirst) {
      ASSERT_TRUE(tapControl().click());
      EXPECT_TRUE(splash().LoadingPanel->activeInHierarchy());
    } else {
      splash().TapToCont();
      EXPECT_FALSE(splash().LoadingPanel->activeInHierarchy());
    }
    while (activeScene() != "MainMenu" && engine.time().time - begun < 30.0) {
      step();
      loaderSeen = loaderSeen || loaderShown();
    }
    EXPECT_NEAR(engine.time().time - begun, c.menuAfter, 2.0 / 60.0) << "tap first " << c.tapFirst;
    EXPECT_EQ(loaderSeen, c.loaderEverShown) << "tap first " << c.tapFirst;
    // Nothing loads the menu a second time.
    const int loads = engine.scenes().loadsCompleted();
    runFor(15.0);
    EXPECT_EQ(engine.scenes().loadsCompleted(), loads) << "tap first " << c.tapFirst;
  }
}

TEST_F(SplashFlowTest, TheTapControlPlaysTheTapSoundAndStartsTheWayOn) {
  addMenu();
  boot();
  step();
  ASSERT_TRUE(tapControl().click());
  EXPECT_EQ(SoundManager::instance->soundSource->oneShots().size(), 1u);
  EXPECT_TRUE(splash().LoadingPanel->activeInHierarchy());
}

TEST_F(SplashFlowTest, LoadWithoutALoaderLeavesTheSplashWaitingForATap) {
  open("Bare splash", [] { GameObject::create("SplashManager")->addComponent<SplashManager>(); });
  splash().Load();
  runFor(15.0);
  EXPECT_EQ(activeScene(), "Bare splash");
  addMenu();
  splash().TapToCont();
  runFor(8.1);
  EXPECT_EQ(activeScene(), "MainMenu");
}

TEST_F(SplashFlowTest, TheQuitSceneClosesTheApplicationInItsFirstFrame) {
  engine.scenes().loadScene(QuitScene::kName);
  engine.scenes().endOfFrame();
  EXPECT_FALSE(device::Application::quitRequested());
  step();
  EXPECT_TRUE(device::Application::quitRequested());
}

/*
 * Checks the loading screen's two modes, its refusal of other modes, its life as a single instance
 * across scene loads and its behaviour when the target scene is unknown. Start builds the loader
 * and Target is an almost empty scene, so the measured times come from the loader's own waits and
 * not from loading work. Control passes from LoadSceneAsync into a routine that the tests advance
 * frame by frame, watching the active scene and the visibility of the screen.
 */
#include <functional>
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "ads/AdsManager.h"
#include "frontend/LoadingScrpt.h"
#include "platform/engine/Animation.h"
#include "platform/engine/GameObject.h"

using engine::GameObject;

namespace {

// Builds a loader as the splash holds one: the loader, its hidden screen and the spinner's clips.
LoadingScrpt* makeLoader() {
  GameObject* root = GameObject::create("LoadingScreen");
  auto* loader = root->addComponent<LoadingScrpt>();
  // Must be the first child of the root, because screenShown looks at child 0.
  GameObject* screen = GameObject::create("Screen", root);
  auto* animation = GameObject::create("Spinner", screen)->addComponent<engine::Animation>();
  // The names must match the clips the loader picks: mode 0 plays the 10 s clip and mode 1 the 6 s
  // clip.
  for (const auto& [name, seconds] : {std::pair{"SplashLoading10", 10.0f}, std::pair{"SplashLoading6", 6.0f}}) {
    engine::Animation::Clip clip;
    clip.name = name;
    clip.length = seconds;
    clip.rotation = {{0.0f, glm::vec3(0.0f)}, {seconds, glm::vec3(0.0f, 0.0f, -360.0f)}};
    animation->addClip(clip);
  }
  // Starts hidden, so a visible screen later on can be put down to LoadSceneAsync.
  screen->setActive(false);
  loader->LoadingAnimation = animation;
  return loader;
}

// An ad controller that only notes the interstitial requests it gets.
class RecordingAds : public AdsManager {
public:
  std::vector<float> waits;  // waitTime of each buffered request
  int callbacks = 0;         // requests that came with a continuation

  void awake() override { instance = this; }
  void start() override {}  // no services, no ads: only the requests are noted
  void ShowBanner() override {}
  void HideBanner() override {}
  void LoadApplovinInterstitial(bool) override {}
  void ShowInterstitialAfterBuffer(std::function<void()> callBack, float waitTime) override {
    // Notes the request and never runs the continuation, so a loader that relied on one would
    // stall here.
    waits.push_back(waitTime);
    if (callBack) ++callbacks;
  }
  void FetchAndCheckRewardedAd(const std::string&, int) override {}
  void FirebaseLogEventInGame(const std::string&, const std::string&, const std::string&) override {}
};

}  // namespace

// Starts each test in the Start scene with one live loader. The raw pointer stays usable across
// scene loads because the loader outlives them, which the tests check through Instance.
class LoadingScrptTest : public FrontendTest {
protected:
  void SetUp() override {
    FrontendTest::SetUp();
    open("Start", [] { makeLoader(); }, 0);
    addScene("Target", [] { GameObject::create("Target object"); }, 1);
    loader = LoadingScrpt::Instance.get();
  }
  // The loading screen, child 0 of the loader's object.
  bool screenShown() const { return loader->gameObject().child(0)->activeInHierarchy(); }

  LoadingScrpt* loader = nullptr;  // the live loader
};

TEST_F(LoadingScrptTest, MenuWayShowsTheScreenFor10_2SecondsOfGameTimeWithAnInstantScene) {
  for (const float scale : {1.0f, 0.5f}) {
    // Each round starts from a fresh Start scene; its own copy of the loader removes itself.
    engine.scenes().loadScene("Start");
    // Lets the requested load of Start take effect. In the second round Target would otherwise
    // still be active and count as switched on the first frame.
    step();
    ASSERT_EQ(LoadingScrpt::Instance.get(), loader);
    engine.time().timeScale = scale;
    const double begun = engine.time().time;
    loader->LoadSceneAsync("Target", 0);
    EXPECT_EQ(loader->LoadingClipName, "SplashLoading10");
    EXPECT_TRUE(loader->LoadingAnimation->isPlaying("SplashLoading10"));
    double switched = -1.0, hidden = -1.0;
    // The limit of 1800 frames ends a round that hangs; at half speed it still covers 15 s of game
    // time, well over the 10.2 needed.
    for (int frame = 0; frame < 60 * 30 && hidden < 0.0; ++frame) {
      step();
      if (switched < 0.0 && activeScene() == "Target") switched = engine.time().time - begun;
      if (!screenShown()) hidden = engine.time().time - begun;
    }
    // One frame measured in game time, about 0.0167 s at full speed and 0.0083 s at half speed,
    // since a wait can end only on a frame.
    const double frameTime = scale / 60.0;
    EXPECT_NEAR(switched, 10.0, frameTime + 1e-6) << "time scale " << scale;
    EXPECT_NEAR(hidden, 10.2, frameTime + 1e-6) << "time scale " << scale;
    EXPECT_EQ(LoadingScrpt::Instance.get(), loader) << "the loader must survive the load";
    engine.time().timeScale = 1.0f;
  }
}

TEST_F(LoadingScrptTest, ModesOtherThanZeroAndOneChangeNothing) {
  for (const int mode : {2, -1, 7}) {
    const std::size_t since = engine::Log::nextSerial();
    loader->LoadSceneAsync("Target", mode);
    // Longer than the 10.2 s of mode 0, so a load started by mistake would have shown itself by
    // now.
    runFor(12.0);
    EXPECT_EQ(loader->LoadingClipName, "") << mode;
    EXPECT_FALSE(screenShown()) << mode;
    EXPECT_EQ(activeScene(), "Start") << mode;
    EXPECT_EQ(engine.runningRoutines(), 0u) << mode;
    EXPECT_EQ(logCount("no loading mode " + std::to_string(mode), since), 1) << mode;
  }
}

TEST_F(LoadingScrptTest, LevelWayWaitsItsFirstSecondInRealTimeUnderAPausedGame) {
  auto* ads = GameObject::create("Ads")->addComponent<RecordingAds>();
  // Keeps the recorder alive when Target replaces Start in the middle of the test.
  GameObject::dontDestroyOnLoad(&ads->gameObject());
  engine.time().timeScale = 0.0f;
  loader->LoadSceneAsync("Target", 1);
  EXPECT_EQ(loader->LoadingClipName, "SplashLoading6");
  EXPECT_TRUE(screenShown());
  ASSERT_EQ(ads->waits.size(), 1u);
  EXPECT_EQ(ads->waits[0], 0.5f);
  EXPECT_EQ(ads->callbacks, 0);

  // The two runs put the checks at 0.9 s and 1.1 s of real time, on either side of the one-second
  // wait.
  runFor(0.9);
  EXPECT_EQ(activeScene(), "Start");
  runFor(0.2);
  // The load went in after a real second; the last 0.2 s are game time and wait for it.
  EXPECT_EQ(activeScene(), "Target");
  runFor(5.0);
  EXPECT_TRUE(screenShown());
  engine.time().timeScale = 1.0f;
  // Slightly more than the 0.2 s of game time that were held back by the pause.
  runFor(0.25);
  EXPECT_FALSE(screenShown());
}

TEST_F(LoadingScrptTest, ASecondLoaderInALaterSceneRemovesItselfAtOnce) {
  GameObject::create("Start object");
  LoadingScrpt* second = nullptr;
  // A Ref turns false once its object is gone, so the test can ask about the second loader without
  // touching the raw pointer again.
  engine::Ref<GameObject> secondObject;
  open("Menu", [&] {
    second = makeLoader();
    secondObject = &second->gameObject();
  });
  // Gone during the scene's build, before any frame ran.
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(LoadingScrpt::Instance.get(), loader);
  int loaders = 0;
  // Looks through the roots of every loaded object, as the loader that stayed belongs to an
  // earlier scene than Menu.
  for (const auto& root : engine.roots())
    if (root->getComponent<LoadingScrpt>()) ++loaders;
  EXPECT_EQ(loaders, 1);
  step();
  EXPECT_EQ(LoadingScrpt::Instance.get(), loader);
}

TEST_F(LoadingScrptTest, AMissingSceneHoldsTheScreenWithOneLineNamingIt) {
  const std::size_t since = engine::Log::nextSerial();
  // This fixture registers just Start and Target, so the name leads nowhere.
  loader->LoadSceneAsync("MainMenu", 0);
  runFor(60.0);
  EXPECT_TRUE(screenShown());
  EXPECT_EQ(activeScene(), "Start");
  // Both counts are 1, so the one line naming the scene is also the one saying it cannot be
  // loaded, even after 60 s of waiting.
  EXPECT_EQ(logCount("MainMenu", since), 1);
  EXPECT_EQ(logCount("\"MainMenu\" cannot be loaded", since), 1);
}

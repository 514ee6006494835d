/*
 * Pins down the order of component hooks and the moments at which objects, routines and scenes
 * come and go. Nothing moves until step() advances the manual clock and runs frames, so a test can
 * say in which frame something happened. Recorder components write their hooks into one shared
 * journal, and its order is the evidence. Ordinary destruction and scene loads wait for the end of
 * a frame, which is why many checks stand on both sides of a step().
 */
#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "platform/engine/DeferredBuild.h"

using engine::GameObject;
using engine::Ref;
using ::testing::ElementsAre;

TEST_F(EngineTest, ActiveObjectWakesAtOnceAndStartsBeforeFirstUpdate) {
  auto& j = journal;
  GameObject* go = GameObject::create("a");
  go->addComponent<Recorder>(j, "a");
  // Both hooks have run inside addComponent, before any frame; start waits for the first one.
  EXPECT_THAT(j, ElementsAre("a:awake", "a:enable"));
  step();
  EXPECT_THAT(j, ElementsAre("a:awake", "a:enable", "a:start", "a:update"));
}

TEST_F(EngineTest, InactiveObjectWakesOnFirstActivation) {
  auto& j = journal;
  GameObject* go = GameObject::create("a");
  // Switched off before the component is added, since adding it to an active object would wake it
  // at once.
  go->setActive(false);
  go->addComponent<Recorder>(j, "a");
  step();
  EXPECT_TRUE(j.empty());
  go->setActive(true);
  go->setActive(false);
  go->setActive(true);
  // Waking happens once although the object is activated twice. There is no start entry because no
  // frame ran after the activation.
  EXPECT_THAT(j, ElementsAre("a:awake", "a:enable", "a:disable", "a:enable"));
}

TEST_F(EngineTest, DeactivatingAParentDisablesTheSubtreeAndItsRoutines) {
  auto& j = journal;
  GameObject* parent = GameObject::create("p");
  GameObject* child = GameObject::create("c", parent);
  auto* rec = child->addComponent<Recorder>(j, "c");
  int ticks = 0;
  // The counter is a parameter, not a capture: the lambda is a temporary that dies with this
  // statement, while the coroutine keeps its parameters for as long as it lives.
  rec->startRoutine([](int& t) -> engine::Routine {
    for (;;) {
      ++t;
      co_await engine::nextFrame();
    }
  }(ticks));
  step(3);
  const int before = ticks;
  j.clear();
  parent->setActive(false);
  // The child's own flag is untouched; only its effective state changes with the parent's.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  step(3);
  EXPECT_EQ(ticks, before);
  EXPECT_THAT(j, ElementsAre("c:disable"));
  EXPECT_EQ(engine.runningRoutines(), 0u);
  parent->setActive(true);
  step();
  // No second start entry: the component had already started before its parent was switched off.
  EXPECT_THAT(j, ElementsAre("c:disable", "c:enable", "c:update"));
  EXPECT_EQ(ticks, before);  // a stopped routine stays stopped
}

TEST_F(EngineTest, DestroyWaitsForTheEndOfTheFrameImmediateDoesNot) {
  auto& j = journal;
  GameObject* a = GameObject::create("a");
  GameObject* b = GameObject::create("b");
  a->addComponent<Recorder>(j, "a");
  b->addComponent<Recorder>(j, "b");
  step();
  // A Ref does not keep its object alive. It turns empty on destruction, so it can be tested where
  // a raw pointer would dangle.
  Ref<GameObject> ra(a), rb(b);
  GameObject::destroy(a);
  EXPECT_TRUE(ra);  // still there until the frame ends
  GameObject::destroy(b, true);
  EXPECT_FALSE(rb);
  step();
  EXPECT_FALSE(ra);
  EXPECT_EQ(engine.roots().size(), 0u);
  // b went at once; a updated once more in its last frame, then went.
  const std::vector<std::string> expected = {"a:awake", "a:enable", "b:awake", "b:enable", "a:start", "b:start",
                                             "a:update", "b:update", "b:disable", "b:destroy", "a:update",
                                             "a:disable", "a:destroy"};
  // Both start entries come before the first update, so a frame starts its new components before
  // it updates them.
  EXPECT_EQ(j, expected);
}

TEST_F(EngineTest, ChildrenKeepTheirOrderAndRefsOfDestroyedChildrenEmpty) {
  GameObject* root = GameObject::create("root");
  for (const char* n : {"x", "y", "z"}) GameObject::create(n, root);
  ASSERT_EQ(root->childCount(), 3);
  EXPECT_EQ(root->child(1)->name(), "y");
  EXPECT_EQ(root->child(3), nullptr);
  // Only the root is destroyed below, so this Ref turning empty shows that the children go with
  // it.
  Ref<GameObject> y(root->child(1));
  GameObject::destroy(root);
  step();
  EXPECT_FALSE(y);
}

TEST_F(EngineTest, DisablingAComponentKeepsItsRoutinesRunning) {
  auto& j = journal;
  auto* rec = GameObject::create("a")->addComponent<Recorder>(j, "a");
  int ticks = 0;
  rec->startRoutine([](int& t) -> engine::Routine {
    for (;;) {
      ++t;
      co_await engine::nextFrame();
    }
  }(ticks));
  // Unlike deactivating the object, this stops the update hook but leaves the component's routines
  // alone.
  rec->setEnabled(false);
  step(2);
  // Starting the routine runs it to its first wait, giving 1; the two frames add 2.
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(std::count(j.begin(), j.end(), "a:update"), 0);
}

TEST_F(EngineTest, SceneBuildWiresEverythingBeforeTheFirstAwake) {
  auto& j = journal;
  engine.scenes().registerScene("S", 0, [&] {
    GameObject* a = GameObject::create("a");
    a->addComponent<Recorder>(j, "a");
    GameObject* hidden = GameObject::create("hidden");
    hidden->addComponent<Recorder>(j, "hidden");
    // Added while the object was active, yet the recorder stays silent: waking is held back until
    // the builder returns, and by then the object is off.
    hidden->setActive(false);
    j.push_back("built");
  });
  engine.scenes().loadScene("S");
  EXPECT_TRUE(j.empty());  // takes effect at the end of the frame
  step();
  // The build happens at the end of the frame, so start and update are not due yet.
  EXPECT_THAT(j, ElementsAre("built", "a:awake", "a:enable"));
  EXPECT_EQ(engine.scenes().activeSceneName(), "S");
  EXPECT_EQ(engine.scenes().activeSceneBuildIndex(), 0);
}

// A controller that publishes itself once and survives scene loads; copies remove themselves.
class Controller : public engine::Behaviour {
public:
  // Static, so a test must reset it before relying on it. Being a Ref, it turns empty when the
  // survivor is destroyed.
  static inline Ref<Controller> instance;
  void awake() override {
    if (instance) {
      // The destroy is deferred, so the return is needed to keep this copy from publishing itself
      // in the meantime.
      GameObject::destroy(&gameObject());
      return;
    }
    instance = this;
    GameObject::dontDestroyOnLoad(&gameObject());
  }
};

TEST_F(EngineTest, SurvivingControllerKeepsItsInstanceAndLaterCopiesRemoveThemselves) {
  Controller::instance.reset();
  engine.scenes().registerScene("First", 0, [] { GameObject::create("c1")->addComponent<Controller>(); });
  engine.scenes().registerScene("Second", 1, [] {
    GameObject::create("c2")->addComponent<Controller>();
    GameObject::create("other");
  });
  engine.scenes().loadScene(0);
  step();
  Controller* first = Controller::instance.get();
  ASSERT_NE(first, nullptr);
  engine.scenes().loadScene("Second");
  // The load takes effect at the end of the first frame; the second leaves time for the copy's
  // deferred destroy.
  step(2);
  EXPECT_EQ(Controller::instance.get(), first);
  ASSERT_EQ(engine.roots().size(), 2u);  // the survivor and "other"; the copy is gone
  EXPECT_EQ(engine.roots()[0]->name(), "c1");
  // Destroying the survivor leaves the instance referring to nothing.
  GameObject::destroy(&first->gameObject());
  step();
  EXPECT_FALSE(Controller::instance);
}

TEST_F(EngineTest, UnknownSceneLogsAndChangesNothing) {
  engine.scenes().registerScene("Only", 0, [] { GameObject::create("x"); });
  engine.scenes().loadScene(0);
  step();
  const auto since = engine::Log::nextSerial();
  engine.scenes().loadScene(1);
  engine.scenes().loadScene("Missing");
  step();
  EXPECT_TRUE(engine::Log::contains("build index 1", since));
  EXPECT_TRUE(engine::Log::contains("\"Missing\"", since));
  EXPECT_EQ(engine.scenes().activeSceneName(), "Only");
  EXPECT_EQ(engine.roots().size(), 1u);
}

TEST_F(EngineTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  engine.scenes().registerScene("A", 0, [] { GameObject::create("a"); });
  engine.scenes().registerScene("B", 1, [] { GameObject::create("b"); });
  engine.scenes().loadScene(0);
  step();
  auto op = engine.scenes().loadSceneAsync(1);
  ASSERT_TRUE(op);
  // Must be set before the next frame, or the load could go through at once. While it is false,
  // progress rests at 0.9 and scene A stays active.
  op->allowSceneActivation = false;
  step(5);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(engine.scenes().activeSceneName(), "A");
  op->allowSceneActivation = true;
  step();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(engine.scenes().activeSceneName(), "B");
  EXPECT_EQ(engine.roots()[0]->name(), "b");
}

namespace {

// Counts its own updates; a subclass may build on them.
class Counter : public engine::Behaviour {
public:
  void update() override { ++updates; }
  void lateUpdate() override { ++lateUpdates; }
  int updates = 0;      // update calls heard
  int lateUpdates = 0;  // late update calls heard
};

// Chains to its parent's hooks, as a designer's subclass would.
class ChainedCounter : public Counter {
public:
  void update() override {
    Counter::update();
    ++own;
  }
  int own = 0;  // its own part of each update
};

// Whether `T`'s code could call the engine's default update: the per-frame defaults only tell
// the engine a hook is unused, so a call to them from an override must not compile.
template <class T>
concept CanCallDefaultUpdate = requires(T& t) { t.engine::Component::update(); };
template <class T>
concept CanCallDefaultLateUpdate = requires(T& t) { t.engine::Component::lateUpdate(); };

}  // namespace

// One class overrides its hook directly and the other inherits it from a parent, so both depths
// are checked. The build fails if either default becomes callable.
static_assert(!CanCallDefaultUpdate<Counter> && !CanCallDefaultLateUpdate<ChainedCounter>);

TEST_F(EngineTest, AComponentThatChainsToItsParentsHookKeepsUpdating) {
  auto* chained = engine::GameObject::create("Chained")->addComponent<ChainedCounter>();
  auto* plain = engine::GameObject::create("Plain")->addComponent<Counter>();
  step(5);
  EXPECT_EQ(chained->updates, 5);
  EXPECT_EQ(chained->own, 5);
  // ChainedCounter has no late update of its own, so these five come through the inherited hook.
  EXPECT_EQ(chained->lateUpdates, 5);
  EXPECT_EQ(plain->updates, 5);
}

TEST_F(EngineTest, DeferredTreeIsBuiltOnceWhenFirstShownAndWakesWhole) {
  auto& j = journal;
  int builds = 0;
  GameObject* holder = GameObject::create("holder");
  // Must precede adding the deferred build, which would otherwise find its object already shown.
  holder->setActive(false);
  holder->addComponent<engine::DeferredBuild>()->recipe = engine::Template{"look", [&](GameObject& root) {
    ++builds;
    GameObject* child = GameObject::create("child", &root);
    child->addComponent<Recorder>(j, "child");
    EXPECT_TRUE(j.empty());  // nothing wakes before the whole tree is there
  }};
  step(2);
  EXPECT_EQ(builds, 0);
  holder->setActive(true);
  // The tree is built inside setActive, without waiting for a frame.
  EXPECT_EQ(builds, 1);
  EXPECT_THAT(j, ElementsAre("child:awake", "child:enable"));
  ASSERT_EQ(holder->transform().childCount(), 1);
  holder->setActive(false);
  holder->setActive(true);
  step();
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(holder->transform().childCount(), 1);
}

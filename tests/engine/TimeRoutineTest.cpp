/*
 * Drives the engine through simulated frames and checks which clock each timed feature follows:
 * fixed steps, scaled and real-time waits, nested routines, delayed calls by name and the cap on
 * long frames. Ticker is the component that hosts the routines and counts what reaches it. Checks
 * sit just before and just after a deadline, so a wait that ends early fails as surely as one that
 * ends late.
 */
#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "platform/engine/Reflection.h"

using engine::GameObject;
using engine::Routine;

namespace {

// Counts fixed steps and records when its operations ran.
class Ticker : public engine::Behaviour {
public:
  int fixedSteps = 0;      // fixed updates seen
  int pings = 0;           // Ping calls
  void fixedUpdate() override { ++fixedSteps; }
  void Ping() { ++pings; }
};

// Runs during static initialisation, before the tests start, so that invoke can find Ping from its
// string name.
const bool registered = engine::reflect::type<Ticker>("Ticker").op("Ping", &Ticker::Ping).done();

// The coroutine keeps a reference to done, so the caller's flag must outlive the routine.
Routine waitThenMark(double seconds, bool real, bool& done) {
  if (real)
    co_await engine::waitForSecondsRealtime(seconds);
  else
    co_await engine::waitForSeconds(seconds);
  done = true;
}

Routine inner(std::vector<int>& out) {
  out.push_back(2);
  co_await engine::waitForSeconds(0.5);
  out.push_back(3);
}

Routine outer(std::vector<int>& out) {
  out.push_back(1);
  co_await inner(out);
  out.push_back(4);
  co_await engine::nextFrame();
  out.push_back(5);
}

}  // namespace

TEST_F(EngineTest, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
  auto* t = GameObject::create("t")->addComponent<Ticker>();
  runFor(1.0);
  EXPECT_NEAR(t->fixedSteps, 50, 1);
  engine.time().timeScale = 0.0f;
  const int before = t->fixedSteps;
  runFor(1.0);
  EXPECT_EQ(t->fixedSteps, before);
  EXPECT_NEAR(engine.time().unscaledTime, 2.0, 1e-6);
  // Half a real second at double speed is one game second, hence about 50 more steps.
  engine.time().timeScale = 2.0f;
  runFor(0.5);
  EXPECT_NEAR(t->fixedSteps - before, 50, 1);
}

TEST_F(EngineTest, ScaledWaitsStopAtTimeScaleZeroRealTimeWaitsGoOn) {
  auto* t = GameObject::create("t")->addComponent<Ticker>();
  bool scaled = false, real = false;
  t->startRoutine(waitThenMark(3.8, false, scaled));
  t->startRoutine(waitThenMark(3.8, true, real));
  // Set before a frame has run, so the paused 4 s count in full for the real-time wait and not at
  // all for the scaled one, which then needs 3.8 s of its own: still open at 3.7, done at 3.9.
  engine.time().timeScale = 0.0f;
  runFor(4.0);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  engine.time().timeScale = 1.0f;
  runFor(3.7);
  EXPECT_FALSE(scaled);
  runFor(0.2);
  EXPECT_TRUE(scaled);
}

TEST_F(EngineTest, NestedRoutinesRunInOrderAndWaitUntilHolds) {
  auto* t = GameObject::create("t")->addComponent<Ticker>();
  std::vector<int> out;
  t->startRoutine(outer(out));
  EXPECT_THAT(out, ::testing::ElementsAre(1, 2));  // runs to the first wait at once
  runFor(0.49);
  EXPECT_THAT(out, ::testing::ElementsAre(1, 2));
  // Passes the 0.5 s mark. The end of inner resumes outer in the same frame, so 3 and 4 arrive
  // together, while 5 waits for another frame.
  runFor(0.02);
  EXPECT_THAT(out, ::testing::ElementsAre(1, 2, 3, 4));
  step();
  EXPECT_THAT(out, ::testing::ElementsAre(1, 2, 3, 4, 5));
  bool flag = false, seen = false;
  // The flags go in as parameters because the coroutine frame keeps those; captures would die with
  // the temporary lambda at the end of this statement.
  t->startRoutine([](bool& f, bool& s) -> Routine {
    co_await engine::waitUntil([&f] { return f; });
    s = true;
  }(flag, seen));
  step(3);
  EXPECT_FALSE(seen);
  flag = true;
  step();
  EXPECT_TRUE(seen);
}

TEST_F(EngineTest, ARoutineThatDeactivatesItsOwnObjectStopsCleanly) {
  auto* t = GameObject::create("t")->addComponent<Ticker>();
  int after = 0;
  t->startRoutine([](Ticker& self, int& a) -> Routine {
    co_await engine::nextFrame();
    self.gameObject().setActive(false);
    co_await engine::nextFrame();
    ++a;
  }(*t, after));
  // More frames than the routine needs to reach its increment, so a zero means it was dropped and
  // not merely late.
  step(4);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(engine.runningRoutines(), 0u);
}

TEST_F(EngineTest, InvokeRunsByNameInGameTimeAndCancelsByName) {
  auto* t = GameObject::create("t")->addComponent<Ticker>();
  t->invoke("Ping", 1.0f);
  t->invoke("Ping", 2.0f);
  EXPECT_TRUE(t->isInvoking("Ping"));
  runFor(0.9);
  EXPECT_EQ(t->pings, 0);
  runFor(0.2);
  EXPECT_EQ(t->pings, 1);
  engine.time().timeScale = 0.0f;
  runFor(5.0);
  EXPECT_EQ(t->pings, 1);
  // About 1.1 s of game time have passed, so this removes the call due at 2 s; the next 2 s would
  // otherwise run it.
  t->cancelInvoke("Ping");
  engine.time().timeScale = 1.0f;
  runFor(2.0);
  EXPECT_EQ(t->pings, 1);
  EXPECT_FALSE(t->isInvoking("Ping"));
}

TEST_F(EngineTest, LongFramesCapGameTimeButNotRealTime) {
  step(1, 2.0);
  EXPECT_NEAR(engine.time().deltaTime, engine::Time::kMaximumDeltaTime, 1e-9);
  EXPECT_NEAR(engine.time().unscaledDeltaTime, 2.0, 1e-9);
}

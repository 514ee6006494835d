#include "SandboxProbe.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/UI.h"

using engine::Log;

// Publishes the probe.
void SandboxProbe::awake() { instance = this; }

// Starts the clock.
void SandboxProbe::start() { startRoutine(CountSeconds()); }

// The finger pressed the sphere.
void SandboxProbe::onMouseDown() {
  ++sphereHits;
  Log::info("Sandbox: sphere pressed " + std::to_string(sphereHits));
}

// Answers a ping; also the usual callback scripts hand to After.
void SandboxProbe::Ping() {
  ++pings;
  Log::info("Sandbox: ping " + std::to_string(pings));
}

// Sum of two whole numbers.
int SandboxProbe::Add(int a, int b) { return a + b; }

// Half of a number.
float SandboxProbe::Half(float value) { return value / 2.0f; }

// The greeting for a customer by name.
std::string SandboxProbe::Greet(std::string name) const { return greeting + ", " + name; }

// Opens a closed salon or closes an open one; says whether it is now open.
bool SandboxProbe::Toggle() {
  open = !open;
  return open;
}

// Moves the mood on to the next one, wrapping round.
SandboxProbe::Mood SandboxProbe::NextMood() {
  mood = Mood((int(mood) + 1) % 3);
  return mood;
}

// Runs `then` after `delay` seconds of game time; nothing happens for an empty callback.
void SandboxProbe::After(float delay, std::function<void()> then) { startRoutine(RunAfter(delay, std::move(then))); }

// The tap button's handler.
void SandboxProbe::Tap() {
  ++taps;
  Log::info("Sandbox: tap " + std::to_string(taps));
}

// Slows or stops game time; the clock stops at 0.
void SandboxProbe::SetTimeScale(float scale) { engine::Engine::current().time().timeScale = scale; }

// A die with `sides` faces, from the game's seeded random numbers.
int SandboxProbe::Roll(int sides) { return engine::Random::range(1, sides + 1); }

// Counts whole seconds of game time into the clock text.
engine::Routine SandboxProbe::CountSeconds() {
  for (;;) {
    co_await engine::waitForSeconds(1.0);
    ++seconds;
    if (clockText) clockText->text = std::to_string(seconds) + " s";
  }
}

// Waits `delay` seconds of game time, then runs `then`.
engine::Routine SandboxProbe::RunAfter(float delay, std::function<void()> then) {
  co_await engine::waitForSeconds(delay);
  if (then) then();
}

static const bool registered =
    engine::reflect::enumeration<SandboxProbe::Mood>({"Calm", "Busy", "Closed"}) &&
    engine::reflect::record<SandboxProbe::Booking>("SandboxProbe.Booking")
        .field("customer", &SandboxProbe::Booking::customer)
        .field("chair", &SandboxProbe::Booking::chair)
        .field("price", &SandboxProbe::Booking::price)
        .field("seat", &SandboxProbe::Booking::seat)
        .done() &&
    engine::reflect::type<SandboxProbe>("SandboxProbe")
        .instance([] { return SandboxProbe::instance.get(); })
        .field("taps", &SandboxProbe::taps)
        .field("sphereHits", &SandboxProbe::sphereHits)
        .field("seconds", &SandboxProbe::seconds)
        .field("pings", &SandboxProbe::pings)
        .field("speed", &SandboxProbe::speed)
        .field("open", &SandboxProbe::open)
        .field("greeting", &SandboxProbe::greeting)
        .field("mood", &SandboxProbe::mood)
        .field("booking", &SandboxProbe::booking)
        .field("panel", &SandboxProbe::panel)
        .field("chairs", &SandboxProbe::chairs)
        .field("clockText", &SandboxProbe::clockText)
        .field("tapButton", &SandboxProbe::tapButton)
        .field("lockedButton", &SandboxProbe::lockedButton)
        .field("speedSlider", &SandboxProbe::speedSlider)
        .op("Ping", &SandboxProbe::Ping)
        .op("Add", &SandboxProbe::Add)
        .op("Half", &SandboxProbe::Half)
        .op("Greet", &SandboxProbe::Greet)
        .op("Toggle", &SandboxProbe::Toggle)
        .op("NextMood", &SandboxProbe::NextMood)
        .op("After", &SandboxProbe::After)
        .op("Tap", &SandboxProbe::Tap)
        .op("SetTimeScale", &SandboxProbe::SetTimeScale)
        .op("Roll", &SandboxProbe::Roll)
        .done();

/*
 * Runs a list of timed calls against game time. addSignal keeps the list sorted, play rewinds to
 * its start, and update adds the frame's game time and fires what has come due, with next_ marking
 * how far it got. Enabling the component can start it, and the reflection entry at the end offers
 * play and stop by name.
 */
#include "platform/engine/Timeline.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"

namespace engine {

void Timeline::addSignal(double at, std::string name, std::function<void()> call) {
  signals.push_back(Signal{at, std::move(name), std::move(call)});
  // A stable sort keeps signals with equal times in the order they were added.
  std::stable_sort(signals.begin(), signals.end(), [](const Signal& a, const Signal& b) { return a.at < b.at; });
}

void Timeline::play() {
  playing_ = true;
  time_ = 0.0;
  next_ = 0;
}

void Timeline::stop() { playing_ = false; }

void Timeline::onEnable() {
  if (playOnEnable) play();
}

void Timeline::update() {
  if (!playing_) return;
  time_ += Engine::current().time().deltaTime;
  // A signal may switch this object off or restart it; re-check after each one.
  while (playing_ && next_ < signals.size() && signals[next_].at <= time_ + 1e-9) {
    // next_ moves on before the call, so a signal that calls play() leaves it at 0 as set.
    const Signal& s = signals[next_++];
    if (s.call) s.call();
  }
  // Both conditions must hold: a signal placed after duration keeps the sequence running until it
  // fires.
  if (playing_ && next_ >= signals.size() && time_ >= duration) playing_ = false;
}

static const bool registered = reflect::type<Timeline>("Timeline")
                                   .property("time", [](Timeline& t) { return reflect::formatNumber(t.time()); })
                                   .property("isPlaying",
                                             [](Timeline& t) { return std::string(t.isPlaying() ? "true" : "false"); })
                                   .op("play", &Timeline::play)
                                   .op("stop", &Timeline::stop)
                                   .done();

}  // namespace engine

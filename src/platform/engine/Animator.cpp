/*
 * Runs a table of states in game time, measuring progress in passes of the current state. Each
 * frame lateUpdate() advances normalized_, fires the events whose moments were crossed, and then
 * takes at most one transition. Changes of state go through enter(), which rewinds the state and
 * raises entries_, so that code running callbacks can notice a switch made under it. States,
 * events and transitions refer to each other by index, so states have to be added before whatever
 * names them.
 */
#include "platform/engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"

namespace engine {
namespace {
const std::string kNoState;  // currentState() without a table

const char* typeName(Animator::ParameterType type) {
  switch (type) {
    case Animator::ParameterType::Bool: return "bool";
    case Animator::ParameterType::Trigger: return "trigger";
    case Animator::ParameterType::Float: return "float";
    case Animator::ParameterType::Int: return "int";
  }
  return "?";
}
}  // namespace

void Animator::lateUpdate() {
  if (current_ < 0) return;
  const Time& t = Engine::current().time();
  // Also leaves transitions untested, so a trigger set while time stands still waits until it
  // moves again; play() still enters its state at once.
  if (t.deltaTime <= 0.0) return;
  // A state entered earlier in this frame has not run yet, so it does not advance, but its
  // transitions are still tested below.
  if (t.frameCount != enteredFrame_) {
    const State& s = states_[std::size_t(current_)];
    const double before = normalized_;
    // At speed 1, a 0.5 s frame in a 2 s state adds 0.25 of a pass. The clamp stops a negative
    // speed from going back past the start. A state of length 0 counts as one pass done at once.
    if (s.length > 0.0f)
      normalized_ = std::max(0.0, normalized_ + t.deltaTime * double(speed) / double(s.length));
    else
      normalized_ = std::max(normalized_, 1.0);
    // The range excludes its lower end, so the first advance starts from -1; otherwise an event at
    // time 0 would be missed on entry.
    const double from = eventsPending_ ? -1.0 : before;
    eventsPending_ = false;
    const std::uint64_t entry = entries_;
    fireEvents(from, normalized_);
    if (entries_ != entry) return;  // a callback switched the state
  }
  takeTransition();
}

void Animator::fireEvents(double from, double to) {
  if (to <= from) return;
  // Compared by entry count rather than by state index, because a callback may re-enter the same
  // state.
  const std::uint64_t entry = entries_;
  const State& s = states_[std::size_t(current_)];
  const bool repeats = s.loop && s.length > 0.0f;
  for (std::size_t i = 0; i < events_.size(); ++i) {
    if (events_[i].state != current_) continue;
    const double at = double(events_[i].time);
    // Passes k whose moment k + at lies in (from, to]; a state that does not loop has one.
    double k = repeats ? std::max(0.0, std::floor(from - at) + 1.0) : 0.0;
    // For a looping state going from 0.9 to 1.3 with an event at 0.25, k starts at floor(0.65) + 1
    // = 1, and 1.25 lies in the range. A long frame that spans several passes calls back once for
    // each.
    for (; k + at <= to; k += 1.0) {
      if (k + at <= from) continue;
      // Copied: the callback may add events and move the list.
      const std::function<void()> callback = events_[i].callback;
      if (callback) callback();
      if (entries_ != entry) return;
      if (!repeats) break;
    }
  }
}

bool Animator::takeTransition() {
  // The order of addition is the priority: the first transition whose tests all pass wins.
  for (const ResolvedTransition& tr : transitions_) {
    if (tr.from >= 0 && tr.from != current_) continue;
    // Only a trigger may restart the state it leaves from.
    if (tr.to == current_ && tr.kind != Condition::Kind::Trigger) continue;
    // Tested before the trigger is read, so a trigger set too early stays set until the exit time
    // is reached.
    if (tr.exitTime >= 0.0f && normalized_ < double(tr.exitTime)) continue;
    Parameter& p = parameters_[tr.parameter];
    if (tr.kind == Condition::Kind::Bool && p.boolean != tr.value) continue;
    if (tr.kind == Condition::Kind::Trigger) {
      if (!p.boolean) continue;
      // Consumed here, after the other tests, so a transition that cannot fire does not use it up.
      p.boolean = false;
    }
    enter(tr.to);
    return true;
  }
  return false;
}

// Also restarts the state when `index` is the current one. The index must be valid, and an engine
// must be current, since the frame number is read from it.
void Animator::enter(int index) {
  current_ = index;
  normalized_ = 0.0;
  eventsPending_ = true;
  ++entries_;
  enteredFrame_ = Engine::current().time().frameCount;
}

Animator::Parameter* Animator::find(const std::string& name, ParameterType type) {
  // A parameter of another kind gives null without a log entry, so resetting or consuming one does
  // nothing.
  for (Parameter& p : parameters_)
    if (p.name == name) return p.type == type ? &p : nullptr;
  return nullptr;
}

const Animator::Parameter* Animator::find(const std::string& name) const {
  for (const Parameter& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

Animator::Parameter* Animator::findOrAdd(const std::string& name, ParameterType type) {
  for (Parameter& p : parameters_) {
    if (p.name != name) continue;
    if (p.type == type) return &p;
    Log::error("Animator on " + gameObject().name() + ": parameter \"" + name + "\" is a " + typeName(p.type) +
               ", not a " + typeName(type));
    return nullptr;
  }
  // Growing the list may move it, so the returned pointer holds only until the next parameter is
  // added.
  parameters_.push_back(Parameter{name, type});
  return &parameters_.back();
}

void Animator::setBool(const std::string& name, bool value) {
  if (Parameter* p = findOrAdd(name, ParameterType::Bool)) p->boolean = value;
}

bool Animator::getBool(const std::string& name) const {
  // Reading does not create the parameter, and the kind is not checked: a set trigger reads as
  // true here too.
  const Parameter* p = find(name);
  return p && p->boolean;
}

void Animator::setFloat(const std::string& name, float value) {
  if (Parameter* p = findOrAdd(name, ParameterType::Float)) p->number = value;
}

float Animator::getFloat(const std::string& name) const {
  // A missing parameter, or one of another kind, reads as 0, since the setters write the field of
  // their own kind alone.
  const Parameter* p = find(name);
  return p ? p->number : 0.0f;
}

void Animator::setInteger(const std::string& name, int value) {
  if (Parameter* p = findOrAdd(name, ParameterType::Int)) p->integer = value;
}

int Animator::getInteger(const std::string& name) const {
  const Parameter* p = find(name);
  return p ? p->integer : 0;
}

void Animator::setTrigger(const std::string& name) {
  if (Parameter* p = findOrAdd(name, ParameterType::Trigger)) p->boolean = true;
}

void Animator::resetTrigger(const std::string& name) {
  if (Parameter* p = find(name, ParameterType::Trigger)) p->boolean = false;
}

bool Animator::isTriggerSet(const std::string& name) const {
  const Parameter* p = find(name);
  return p && p->type == ParameterType::Trigger && p->boolean;
}

bool Animator::consumeTrigger(const std::string& name) {
  Parameter* p = find(name, ParameterType::Trigger);
  if (!p || !p->boolean) return false;
  p->boolean = false;
  return true;
}

bool Animator::addState(State state) {
  // Names must be unique because stateIndex() returns the first match.
  if (stateIndex(state.name) >= 0) {
    Log::error("Animator on " + gameObject().name() + ": state \"" + state.name + "\" added twice");
    return false;
  }
  states_.push_back(std::move(state));
  if (current_ < 0) enter(0);
  return true;
}

bool Animator::addTransition(Transition transition) {
  const std::string where = "Animator on " + gameObject().name() + ": transition ";
  // An empty source name becomes -1, which takeTransition() accepts from whichever state is
  // current.
  const int from = transition.from.empty() ? -1 : stateIndex(transition.from);
  const int to = stateIndex(transition.to);
  if ((!transition.from.empty() && from < 0) || to < 0) {
    Log::error(where + "between unknown states \"" + transition.from + "\" and \"" + transition.to + "\"");
    return false;
  }
  ResolvedTransition r{from, to, transition.condition.kind, 0, transition.condition.value, transition.exitTime};
  if (r.kind != Condition::Kind::None) {
    const ParameterType type = r.kind == Condition::Kind::Bool ? ParameterType::Bool : ParameterType::Trigger;
    const Parameter* p = findOrAdd(transition.condition.parameter, type);
    if (!p) return false;
    // Stored as an index, not a pointer, because parameters added later may move the list.
    r.parameter = std::size_t(p - parameters_.data());
  }
  transitions_.push_back(r);
  return true;
}

bool Animator::addEvent(const std::string& state, float normalizedTime, std::function<void()> callback) {
  const int index = stateIndex(state);
  if (index < 0) {
    Log::error("Animator on " + gameObject().name() + ": event on unknown state \"" + state + "\"");
    return false;
  }
  events_.push_back(Event{index, normalizedTime, std::move(callback)});
  return true;
}

bool Animator::play(const std::string& state) {
  const int index = stateIndex(state);
  if (index < 0) {
    // A failed play() leaves the current state and its progress as they were.
    Log::error("Animator on " + gameObject().name() + ": no state \"" + state + "\"");
    return false;
  }
  enter(index);
  return true;
}

const std::string& Animator::currentState() const {
  return current_ >= 0 ? states_[std::size_t(current_)].name : kNoState;
}

int Animator::stateIndex(const std::string& name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return int(i);
  return -1;
}

static const bool registered =
    reflect::type<Animator>("Animator")
        .field("speed", &Animator::speed)
        .property("currentState", [](Animator& a) { return a.currentState().empty() ? std::string("none") : a.currentState(); })
        .property("stateTime", [](Animator& a) { return reflect::formatNumber(a.stateTime()); })
        .op("setBool", &Animator::setBool)
        .op("getBool", &Animator::getBool)
        .op("setFloat", &Animator::setFloat)
        .op("getFloat", &Animator::getFloat)
        .op("setInteger", &Animator::setInteger)
        .op("getInteger", &Animator::getInteger)
        .op("setTrigger", &Animator::setTrigger)
        .op("resetTrigger", &Animator::resetTrigger)
        .op("isTriggerSet", &Animator::isTriggerSet)
        .op("play", &Animator::play)
        .done();

}  // namespace engine

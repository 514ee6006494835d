/*
 * Resumes a routine at its innermost nested step and builds the waits it suspends on. Awaiting one
 * stores it in the root promise, where wait() exposes it.
 */
#include "platform/engine/Routine.h"

#include <exception>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::error("routine stopped by an unknown exception");
  }
}

void Routine::resume() {
  if (done()) return;
  Handle leaf = handle_.promise().leaf;
  // Cleared before resuming, since the step may store its next wait here; clearing afterwards
  // would erase it.
  handle_.promise().wait = RoutineWait{};
  leaf.resume();
}

WaitAwaiter waitForSeconds(double seconds) {
  const Engine& e = Engine::current();
  // The deadline is absolute: 2 seconds requested at time 10 gives 12.
  return WaitAwaiter{RoutineWait{RoutineWait::Kind::GameTime, e.time().time + seconds, e.time().frameCount, {}}};
}

WaitAwaiter waitForSecondsRealtime(double seconds) {
  const Engine& e = Engine::current();
  return WaitAwaiter{
      RoutineWait{RoutineWait::Kind::RealTime, e.time().unscaledTime + seconds, e.time().frameCount, {}}};
}

WaitAwaiter nextFrame() {
  return WaitAwaiter{RoutineWait{RoutineWait::Kind::NextFrame, 0.0, Engine::current().time().frameCount, {}}};
}

WaitAwaiter waitUntil(std::function<bool()> condition) {
  return WaitAwaiter{
      RoutineWait{RoutineWait::Kind::Until, 0.0, Engine::current().time().frameCount, std::move(condition)}};
}

}  // namespace engine

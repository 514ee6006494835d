/*
 * Cancels the timer on each state change and on firing, so it fires once.
 */
#include "ads/FormatCycle.h"

void FormatCycle::enter(State s) {
  state_ = s;
  due_ = kNever;
}

bool FormatCycle::fire(double now) {
  // Unarmed means infinity, which no `now` reaches; the slack absorbs rounding.
  if (now + 1e-9 < due_) return false;
  due_ = kNever;
  return true;
}

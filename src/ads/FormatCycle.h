#pragma once
#include <limits>

// Where one full-screen format stands in its cycle, with the one timer it owns. Every change
// of state cancels the timer, so a timer set for a load can never fire into a show.
class FormatCycle {
public:
  enum class State { Idle, Loading, Ready, Showing, BackingOff };

  State state() const { return state_; }
  bool is(State s) const { return state_ == s; }
  // Moves to `s`; the timer is cancelled.
  void enter(State s);
  // Arms the timer to fall due `seconds` of real time after `now`.
  void arm(double now, double seconds) { due_ = now + seconds; }
  // True once when the armed timer falls due; it is then spent.
  bool fire(double now);
  // The timer is set and has not fallen due.
  bool armed() const { return due_ != kNever; }

private:
  static constexpr double kNever = std::numeric_limits<double>::infinity();
  State state_ = State::Idle;  // where the cycle stands
  double due_ = kNever;        // the timer's moment, never when unarmed
};

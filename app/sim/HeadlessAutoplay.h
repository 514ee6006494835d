#pragma once
#include <iosfwd>
#include <vector>

#include "sim/Autoplay.h"
#include "sim/SimOptions.h"

// The bot on the headless game: a fresh application on a simulated clock, `fps` frames a
// second, in the options' data folder (a scratch folder of its own when none is given, so a
// player's progress is never touched).
class HeadlessAutoplay {
public:
  explicit HeadlessAutoplay(SimOptions options) : options_(std::move(options)) {}

  // Plays the levels, one line each on `out`; returns how many missed the aim.
  int play(const std::vector<int>& levels, Autoplay::Aim aim, std::ostream& out);
  // What each level came to.
  const std::vector<Autoplay::LevelRun>& runs() const { return runs_; }
  // Simulated seconds the whole run took.
  double gameSeconds() const { return gameSeconds_; }

private:
  SimOptions options_;                   // how the game starts
  std::vector<Autoplay::LevelRun> runs_;  // the levels played
  double gameSeconds_ = 0.0;             // simulated time of the run
};

#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

// Plays an authored sequence when its object is switched on: signals at set moments of game
// time (a cut-scene calling the level controller at its marked moments).
class Timeline : public Behaviour {
public:
  struct Signal {
    double at = 0.0;             // seconds after the start
    std::string name;            // designed name of what it calls, e.g. "GameManager.halfCutScenEnd"
    std::function<void()> call;  // what runs
  };
  std::vector<Signal> signals;  // in any order; fired in time order
  double duration = 0.0;        // length of the sequence, seconds
  bool playOnEnable = true;     // starts each time the object is switched on

  void addSignal(double at, std::string name, std::function<void()> call);
  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  double time() const { return time_; }

  void onEnable() override;
  void onDisable() override { playing_ = false; }
  void update() override;

private:
  bool playing_ = false;    // running now
  double time_ = 0.0;       // seconds since the start
  std::size_t next_ = 0;    // first signal not yet fired (signals kept sorted)
};

}  // namespace engine

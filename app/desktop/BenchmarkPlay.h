#pragma once
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Engine;
}

// Plays a salon level into its busiest state before a benchmark times it, as a player would:
// the required look or the choice closed, the level's own tool taken from the bar and held on
// the customer's skin until its gauge has run down; then, while the frames are timed, the
// finger goes back and forth over the skin, a point a frame, so that the tool is at work in
// every timed frame.
class BenchmarkPlay {
public:
  // Moves the finger for the frame about to run; true once the level is being played.
  bool step(engine::Engine& engine);
  // True when the level never came to be played within the allowed frames (timing goes on).
  bool gaveUp() const { return stage_ == Stage::GaveUp; }

private:
  // Where the road has got to.
  enum class Stage { Choose, Tool, Grab, Onto, Gauge, Playing, GaveUp };

  // Taps the button at a designed address when it can be pressed; true when it was.
  static bool tap(const char* address);
  // Finds the finger points, in rows back and forth, where the tool rests on the level's
  // paintable skin; false when none is in view.
  bool findRoute(engine::Engine& engine);

  Stage stage_ = Stage::Choose;   // current step of the road
  int frames_ = 0;                // frames spent in the current step
  int total_ = 0;                 // frames before the timing began
  glm::vec2 from_{0.0f};          // where the finger started its move onto the skin
  std::vector<glm::vec2> route_;  // finger points over the skin
  std::size_t next_ = 0;          // the route's next point
  int direction_ = 1;             // the route is walked forwards (1) or back (-1)
};

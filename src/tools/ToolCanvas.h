#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
class Slider;
}  // namespace engine
class MoverScript;

// A tool's activation gauge: a small world-space bar beside the tool that runs down while
// the tool is held on the head; when it is empty the tool has started and its contacts count.
class ToolCanvas : public engine::Behaviour {
public:
  static constexpr float kStartsAt = 0.1f;  // the bar stops here, not at 0: about 0.9 s of 1

  engine::Ref<engine::GameObject> targetObjectToFollow;  // what the gauge hangs beside
  glm::vec3 offset{0.0f};                                // gauge offset from that target, world units
  engine::Ref<MoverScript> moverScript;                  // the tool mover
  engine::Ref<engine::GameObject> Canvas;                // world-space canvas holding the gauge
  engine::Ref<engine::Slider> fill;                      // the gauge bar, shown only while it runs
  float timeToActivate = 1.0f;                           // gauge run time, seconds
  float tempTimeToActivate = 1.0f;                       // time left on the running gauge
  bool toolStarted = false;                              // the tool works
  bool startingTool = false;                             // the gauge runs
  bool canStartTool = false;                             // the gauge may be started

  // Runs the gauge down while the tool is held and faces it to the player.
  void update() override;
  // Asks the gauge to start running; only a ready gauge starts.
  void StartTool();
  // The tool is let go: it stops working and the gauge is ready again.
  void ToolStopped();

private:
  // Shows or hides the bar's object.
  void showBar(bool on) const;
};

#pragma once
#include "platform/engine/Component.h"

namespace engine {
class GameObject;
}

namespace rig {

// A virtual camera's orbit round a target: turned round it by the x look axis, raised and
// lowered by the y look axis, always looking at it. It takes up its place from where it
// stands when it starts, so switching it on does not jump the view.
class FreeLook : public engine::Behaviour {
public:
  engine::Ref<engine::GameObject> target;  // what the camera circles and looks at
  float distance = 1.0f;                   // from the target, world units
  float xAxisValue = 0.0f;                 // degrees round the target; 0 in front of it (-Z)
  float yAxisValue = 0.0f;                 // degrees above the target's level
  float xSpeed = 120.0f;                   // degrees a second per unit of the x axis
  float ySpeed = 60.0f;                    // degrees a second per unit of the y axis
  float yMin = -20.0f;                     // lowest the orbit goes, degrees
  float yMax = 60.0f;                      // highest the orbit goes, degrees
  float inputX = 0.0f;                     // x look axis now, from the input feeder
  float inputY = 0.0f;                     // y look axis now, from the input feeder

  // Takes the orbit from where the camera stands now.
  void start() override;
  // Moves the orbit by the look axes and places the camera on it.
  void update() override;
  // Reads the orbit's distance and angles from the camera's present place.
  void adoptCurrentPlace();
  // Puts the camera where the orbit says, looking at the target.
  void place();
};

}  // namespace rig

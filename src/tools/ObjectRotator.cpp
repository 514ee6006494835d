/*
 * Reads the horizontal pointer axis each frame and, while button 0 is down, passes it negated to
 * the turning step, which is also registered for use through reflection.
 */
#include "tools/ObjectRotator.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"

void ObjectRotator::update() {
  const engine::Input& input = engine::Engine::current().input();
  const float sideways = input.getAxis("Mouse X");
  // Against the axis: the model's near side follows the finger.
  if (input.getMouseButton(0)) RotateObjectBasedOnInput(-sideways);
}

void ObjectRotator::RotateObjectBasedOnInput(float input) {
  // Scaled by frame time, so rotationSpeed is a rate: speed 5, input 2 and a frame of 0.02 s turn
  // the object by 0.2 degrees.
  const float degrees = rotationSpeed * input * float(engine::Engine::current().time().deltaTime);
  transform().rotate(glm::vec3(0.0f, degrees, 0.0f));
}

static const bool registered = engine::reflect::type<ObjectRotator>("ObjectRotator")
                                   .field("rotationSpeed", &ObjectRotator::rotationSpeed)
                                   .op("RotateObjectBasedOnInput", &ObjectRotator::RotateObjectBasedOnInput)
                                   .done();

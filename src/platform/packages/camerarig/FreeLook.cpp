/*
 * Keeps a camera on a sphere round its target, held as a distance and two angles. start() reads
 * them from the present pose, and update() then changes the angles by input and rewrites the pose.
 * Without a target the pose is left alone.
 */
#include "platform/packages/camerarig/FreeLook.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"

namespace rig {

void FreeLook::start() { adoptCurrentPlace(); }

void FreeLook::update() {
  if (!target) return;
  const float dt = float(engine::Engine::current().time().deltaTime);
  if (inputX != 0.0f || inputY != 0.0f) {
    // fmod keeps the sign: -350 turned by -20 becomes -10.
    xAxisValue = std::fmod(xAxisValue + inputX * xSpeed * dt, 360.0f);
    // Runs only while an axis is non-zero, so an adopted height outside yMin..yMax holds until the
    // first input.
    yAxisValue = std::clamp(yAxisValue + inputY * ySpeed * dt, yMin, yMax);
  }
  place();
}

void FreeLook::adoptCurrentPlace() {
  if (!target) return;
  const glm::vec3 away = transform().position() - target->transform().position();
  const float d = glm::length(away);
  // Too close to give a direction, or not a number: the stored orbit stays and nothing is divided
  // by zero.
  if (!(d > 1e-5f)) return;
  distance = d;
  yAxisValue = glm::degrees(std::asin(std::clamp(away.y / d, -1.0f, 1.0f)));
  // Inverse of place(): a camera at +X of the target gives 90 degrees, which place() turns back
  // into (1, 0, 0) at pitch 0.
  xAxisValue = glm::degrees(std::atan2(away.x, -away.z));
}

void FreeLook::place() {
  if (!target) return;
  const float yaw = glm::radians(xAxisValue), pitch = glm::radians(yAxisValue);
  const glm::vec3 away(std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch));
  const glm::vec3 centre = target->transform().position();
  transform().setPosition(centre + away * distance);
  transform().lookAt(centre);
}

static const bool registered = engine::reflect::type<FreeLook>("FreeLook")
                                   .field("target", &FreeLook::target)
                                   .field("distance", &FreeLook::distance)
                                   .field("xAxisValue", &FreeLook::xAxisValue)
                                   .field("yAxisValue", &FreeLook::yAxisValue)
                                   .field("xSpeed", &FreeLook::xSpeed)
                                   .field("ySpeed", &FreeLook::ySpeed)
                                   .field("yMin", &FreeLook::yMin)
                                   .field("yMax", &FreeLook::yMax)
                                   .field("inputX", &FreeLook::inputX)
                                   .field("inputY", &FreeLook::inputY)
                                   .done();

}  // namespace rig

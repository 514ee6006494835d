/*
 * Copies the live virtual camera's pose and field of view onto this object and its Camera in
 * lateUpdate(), while FreeLook moves its camera in update(); with none live, the last view stays.
 */
#include "platform/packages/camerarig/CameraBrain.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/packages/camerarig/VirtualCamera.h"

namespace rig {

void CameraBrain::lateUpdate() {
  const VirtualCamera* v = VirtualCamera::live();
  if (!v) return;
  const engine::Transform& from = v->transform();
  transform().setPositionAndRotation(from.position(), from.rotation());
  if (auto* cam = gameObject().getComponent<engine::Camera>()) cam->fieldOfView = v->fieldOfView;
}

static const bool registered = engine::reflect::type<CameraBrain>("CameraBrain").done();

}  // namespace rig

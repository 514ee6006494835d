#pragma once
#include "platform/engine/Component.h"

namespace rig {

// A camera placement the brain can take: the object's pose, a lens and a priority.
class VirtualCamera : public engine::Behaviour {
public:
  int priority = 10;          // the enabled one with the highest priority is live
  float fieldOfView = 60.0f;  // lens used while live

  void onEnable() override;
  void onDisable() override;
  // The live virtual camera: enabled, active, highest priority (the latest enabled wins ties).
  static VirtualCamera* live();
};

}  // namespace rig

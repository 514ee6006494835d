#pragma once
#include "platform/engine/Component.h"

namespace rig {

// Sits on a real camera and, while enabled, puts it where the live virtual camera is.
class CameraBrain : public engine::Behaviour {
public:
  void lateUpdate() override;
};

}  // namespace rig

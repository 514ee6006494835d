#pragma once
#include "platform/engine/Component.h"

// The quit scene's one job: close the application as soon as the scene starts.
class QuitManager : public engine::Behaviour {
public:
  // Asks the application to close.
  void start() override;
};

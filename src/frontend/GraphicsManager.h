#pragma once
#include "platform/engine/Component.h"

// Eases the load on phones with little memory: once, at start, they switch to 800 x 480.
class GraphicsManager : public engine::Behaviour {
public:
  static constexpr int kLowMemoryMegabytes = 3200;  // this much memory or less counts as little
  static constexpr int kLowWidth = 800;             // screen width on such phones
  static constexpr int kLowHeight = 480;            // screen height on such phones

  // Lowers the resolution on a low-memory phone.
  void start() override;
};

#pragma once

// The demo scene until the real ones arrive: a camera looking at a sphere that counts presses,
// a clock, a tap button, a locked button, a speed slider, chairs and a hidden panel, all
// reachable through SandboxProbe.
class SandboxScene {
public:
  static constexpr const char* kName = "Sandbox";  // registered name, no build index

  // Builds the scene's objects and wires them to the probe.
  static void build();
};

#pragma once

namespace device {

// The phone's Back key, the way players leave a screen on Android (Escape on the desktop).
// The front end reports each press; the game takes them one at a time from its frame.
class BackKey {
public:
  // The player pressed Back.
  static void press();
  // Takes one press not yet handled; false when there is none.
  static bool take();
  // Drops the presses not yet handled (a screen with nothing to leave, a new run).
  static void reset();
};

}  // namespace device

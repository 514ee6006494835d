#pragma once

namespace device {

// How the phone reaches the internet right now.
enum class Reachability {
  NotReachable,           // no connection
  ViaCarrierDataNetwork,  // mobile data
  ViaLocalAreaNetwork,    // wireless or cable
};

// The phone's internet reachability as the system reports it. The desktop game and the
// simulator start online; the simulator's `net on|off` and tests switch it.
class Network {
public:
  // The reachability in force.
  static Reachability reachability();
  // Sets the reachability the game sees.
  static void setReachability(Reachability reachability);
  // Online again, as a new process.
  static void reset();
};

}  // namespace device

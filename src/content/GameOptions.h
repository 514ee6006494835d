#pragma once
#include <cstdint>
#include <string>

#include "platform/device/Application.h"

// Where the ad mediation's outcomes come from.
enum class MediationMode {
  Simulated,  // the simulated ad network of the data folder's mediation.json
  Scripted,   // fills, fails, closes and rewards only when told to
};

// How a front end starts the game.
struct GameOptions {
  std::string dataDir;                                                 // what the game keeps between runs; empty: the default folder
  bool fresh = false;                                                  // empty the data folder first, as a new installation
  std::uint64_t seed = 0;                                              // seeds the game's random numbers
  device::RuntimePlatform platform = device::RuntimePlatform::Android; // the platform the game sees
  MediationMode mediation = MediationMode::Scripted;                   // the ad outcomes' source
  std::string remoteConfig;                                            // remote template file or http(s) address; empty: the one a script writes
  int remotePollSeconds = 60;                                          // seconds between asks of an http(s) template for changes; 0: never
  std::string dataRoot;                                                // the game's authored data; empty: found beside the program
  std::string mediationFile;                                           // the simulated ad network's profile; empty: the data folder's mediation.json
  int screenWidth = 720;                                               // screen pixels across (a window sets its own)
  int screenHeight = 1280;                                             // screen pixels up
  bool frameRateShown = false;                                         // the frame-rate readout shows (a debug setting)
};

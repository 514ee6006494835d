#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/services/Mediation.h"

// The simulated ad network's settings as authored in data/mediation.json, checked whole.
namespace mediationsettings {

// One network that may serve a format.
struct Network {
  std::string name;          // as the ad information names it, e.g. "Google AdMob"
  double weight = 1.0;       // share of the fills it serves, against the others' weights
  double revenueMin = 0.0;   // least an impression earns, US dollars
  double revenueMax = 0.0;   // most an impression earns
};

// How one format behaves.
struct Format {
  double fillRate = 1.0;          // share of loads that bring an ad, 0 to 1
  double latencyMin = 0.0;        // quickest answer to a load, seconds
  double latencyMax = 0.0;        // slowest answer
  double clickRate = 0.0;         // share of shown full-screen ads the simulated player taps
  std::vector<Network> networks;  // who serves it, at least one
};

// The whole file.
struct Settings {
  double showSeconds = 5.0;                             // a full-screen ad closes itself after this
  std::array<Format, services::kAdFormats> formats{};   // by AdFormat
};

// What a file may hold.
struct Limits {
  std::size_t maxBytes = 65536;     // whole file
  std::size_t maxNetworks = 16;     // per format
  std::size_t maxNameLength = 64;   // network names
  double maxSeconds = 60.0;         // latencies and show time
  double maxRevenue = 100.0;        // per impression
};

// The settings, or a message naming the file, the entry and the field.
struct LoadResult {
  Settings settings;   // valid only when error is empty
  std::string error;   // why the file was refused
  bool ok() const { return error.empty(); }
};

// Parses and checks settings given as text; `fileName` names them in messages.
LoadResult parse(const std::string& text, const std::string& fileName, const Limits& limits = {});
// Reads and checks a settings file.
LoadResult load(const std::string& path, const Limits& limits = {});

}  // namespace mediationsettings

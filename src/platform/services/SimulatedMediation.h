#pragma once
#include <cstdint>
#include <memory>

#include "platform/services/LocalMediation.h"
#include "platform/services/MediationSettings.h"

namespace services {

// A simulated ad network for the desktop game and `--mediation sim`: each load fills at the
// format's rate after a latency drawn from its range, from a network drawn by weight with a
// revenue drawn from that network's range; a full-screen ad closes itself after the settings'
// show time (a rewarded one earns its reward first) and is sometimes tapped. Seeded: the same
// seed gives the same ads.
class SimulatedMediation final : public LocalMediation {
public:
  // Draws from `seed`; delivers through `queue` (null: the running engine's).
  SimulatedMediation(mediationsettings::Settings settings, std::uint64_t seed, std::unique_ptr<ServiceQueue> queue = nullptr);

  const mediationsettings::Settings& settings() const { return settings_; }

protected:
  std::optional<LoadOutcome> decideLoad(AdFormat format) override;
  void onFullScreenShown(AdFormat format) override;

private:
  // A number in [0, 1).
  double draw();
  // A number between `low` and `high`.
  double draw(double low, double high) { return low + (high - low) * draw(); }

  mediationsettings::Settings settings_;  // fill rates, latencies, networks
  std::uint64_t state_ = 0;               // random stream (splitmix64)
};

}  // namespace services

/*
 * Simulates an ad network from one seeded random stream. decideLoad settles a load's fill,
 * latency, network and revenue up front, and onFullScreenShown schedules the tap, reward and
 * close. Every choice advances state_, so adding or reordering draws changes the ads a seed gives.
 */
#include "platform/services/SimulatedMediation.h"

#include <utility>

namespace services {

SimulatedMediation::SimulatedMediation(mediationsettings::Settings settings, std::uint64_t seed,
                                       std::unique_ptr<ServiceQueue> queue)
    : LocalMediation(std::move(queue)), settings_(std::move(settings)), state_(seed) {}

double SimulatedMediation::draw() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  // Keeps the top 53 bits, as many as a double holds exactly, so the result can't round up to 1.
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

std::optional<LocalMediation::LoadOutcome> SimulatedMediation::decideLoad(AdFormat format) {
  const mediationsettings::Format& f = settings_.formats[static_cast<std::size_t>(format)];
  LoadOutcome outcome;
  outcome.fill = draw() < f.fillRate;
  outcome.latency = draw(f.latencyMin, f.latencyMax);
  if (f.networks.empty()) {
    outcome.fill = false;
    return outcome;
  }
  // With weights 3 and 1, a draw of 0.8 gives pick 3.2; the first network takes off 3, and 0.2
  // falls to the second.
  double total = 0;
  for (const auto& n : f.networks) total += n.weight;
  double pick = draw() * total;
  const mediationsettings::Network* chosen = &f.networks.back();
  for (const auto& n : f.networks) {
    if (pick < n.weight) {
      chosen = &n;
      break;
    }
    pick -= n.weight;
  }
  outcome.network = chosen->name;
  outcome.revenue = draw(chosen->revenueMin, chosen->revenueMax);
  return outcome;
}

void SimulatedMediation::onFullScreenShown(AdFormat format) {
  // The serial ties both timed tasks to this showing, so they do nothing to a later ad.
  const std::uint64_t shown = showSerial();
  const mediationsettings::Format& f = settings_.formats[static_cast<std::size_t>(format)];
  if (draw() < f.clickRate)
    queue().postAfter(settings_.showSeconds / 2, [this, shown, format] {
      if (showSerial() == shown && showing(format)) click(format);
    });
  queue().postAfter(settings_.showSeconds, [this, shown, format] {
    if (showSerial() != shown || !showing(format)) return;  // the player closed it already
    if (format == AdFormat::Rewarded) reward();
    closeFullScreen();
  });
}

}  // namespace services

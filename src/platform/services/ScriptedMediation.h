#pragma once
#include <array>
#include <optional>
#include <string>

#include "platform/services/LocalMediation.h"

namespace services {

// The mediation a test script drives: a load answers only once the script said whether the
// format fills (until then it waits), after the script's latency, from the script's network
// with the script's revenue; a full-screen ad stays on screen until the script closes it.
class ScriptedMediation final : public LocalMediation {
public:
  using LocalMediation::LocalMediation;

  // Whether the next loads of `format` fill; loads waiting for the word answer now.
  void setFill(AdFormat format, bool fill);
  // Seconds of real time a load of `format` takes from now on.
  void setLatency(AdFormat format, double seconds) { script(format).latency = seconds < 0 ? 0 : seconds; }
  // The network that serves the next ads of `format`.
  void setNetwork(AdFormat format, std::string name) { script(format).network = std::move(name); }
  // What the next impressions of `format` earn.
  void setRevenue(AdFormat format, double revenue) { script(format).revenue = revenue; }

protected:
  std::optional<LoadOutcome> decideLoad(AdFormat format) override;

private:
  // What the script said about one format.
  struct Script {
    std::optional<bool> fill;           // none: loads wait for the script
    double latency = 0.0;               // seconds until a load answers
    std::string network = "Scripted";   // serving network
    double revenue = 0.001;             // revenue per impression
  };
  Script& script(AdFormat f) { return scripts_[static_cast<std::size_t>(f)]; }

  std::array<Script, kAdFormats> scripts_{};  // per format
};

}  // namespace services

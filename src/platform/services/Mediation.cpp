/*
 * Translates ad formats to short names and back, and holds the one mediation object that the whole
 * process reaches through `instance` and replaces through `install`.
 */
#include "platform/services/Mediation.h"

#include <cstdio>

#include "platform/services/ScriptedMediation.h"

namespace services {
namespace {

// Indexed by the enum's number, so the order must follow `AdFormat`.
constexpr std::string_view kNames[kAdFormats] = {"banner", "interstitial", "rewarded", "appopen", "mrec"};

std::unique_ptr<Mediation>& slot() {
  // Built on first use, even when that use is `install`.
  static std::unique_ptr<Mediation> mediation = std::make_unique<ScriptedMediation>();
  return mediation;
}

}  // namespace

std::string_view formatName(AdFormat format) { return kNames[static_cast<std::size_t>(format)]; }

std::optional<AdFormat> formatFromName(std::string_view name) {
  for (std::size_t i = 0; i < kAdFormats; ++i)
    if (kNames[i] == name) return static_cast<AdFormat>(i);
  return std::nullopt;
}

bool isFullScreen(AdFormat format) {
  return format == AdFormat::Interstitial || format == AdFormat::Rewarded || format == AdFormat::AppOpen;
}

std::string AdInfo::toString() const {
  char revenueText[32];
  std::snprintf(revenueText, sizeof revenueText, "%.6g", revenue);
  return "[AdInfo adUnitId: " + adUnitId + ", format: " + adFormat + ", network: " + networkName +
         ", revenue: " + revenueText + ", placement: " + placement + "]";
}

Mediation& Mediation::instance() { return *slot(); }

void Mediation::install(std::unique_ptr<Mediation> mediation) {
  // Destroys the previous mediation, so references obtained earlier from `instance` no longer
  // hold.
  if (mediation) slot() = std::move(mediation);
}

}  // namespace services

/*
 * Answers ad loads from the script kept for each format.
 */
#include "platform/services/ScriptedMediation.h"

namespace services {

void ScriptedMediation::setFill(AdFormat format, bool fill) {
  script(format).fill = fill;
  // Comes after the new fill is stored, so decideLoad already sees it.
  resolveParked(format);
}

std::optional<LocalMediation::LoadOutcome> ScriptedMediation::decideLoad(AdFormat format) {
  const Script& s = script(format);
  // An unset fill means undecided, which differs from false.
  if (!s.fill) return std::nullopt;
  return LoadOutcome{*s.fill, s.latency, s.network, s.revenue};
}

}  // namespace services

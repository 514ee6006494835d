/*
 * Holds the process's one analytics service and turns the single-parameter call into the general
 * span call. The in-memory default is built on first use, even if install is that first use.
 */
#include "platform/services/Analytics.h"

#include "platform/services/MemoryAnalytics.h"

namespace services {
namespace {

std::unique_ptr<Analytics>& slot() {
  static std::unique_ptr<Analytics> analytics = std::make_unique<MemoryAnalytics>();
  return analytics;
}

}  // namespace

const EventParameter* LoggedEvent::parameter(std::string_view wanted) const {
  for (const EventParameter& p : parameters)
    if (p.name == wanted) return &p;
  return nullptr;
}

void Analytics::logEvent(std::string_view name, std::string_view parameter, std::string_view value) {
  // The span views this local, so an implementation must copy what it keeps.
  const EventParameter one{std::string(parameter), std::string(value)};
  logEvent(name, std::span<const EventParameter>(&one, 1));
}

Analytics& Analytics::instance() { return *slot(); }

void Analytics::install(std::unique_ptr<Analytics> analytics) {
  // Replacing destroys the previous service, which ends references obtained from instance().
  if (analytics) slot() = std::move(analytics);
}

}  // namespace services

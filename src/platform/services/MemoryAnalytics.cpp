/*
 * Appends logged events to a vector and hands out copies of those past a given id.
 */
#include "platform/services/MemoryAnalytics.h"

namespace services {

void MemoryAnalytics::logEvent(std::string_view name, std::span<const EventParameter> parameters) {
  LoggedEvent event;
  // Events are only ever appended, so ids run 1, 2, 3 in log order and eventsAfter(0) returns them
  // all.
  event.id = static_cast<std::int64_t>(events_.size()) + 1;
  event.session = session_;
  event.name = std::string(name);
  event.parameters.assign(parameters.begin(), parameters.end());
  events_.push_back(std::move(event));
}

std::vector<LoggedEvent> MemoryAnalytics::eventsAfter(std::int64_t afterId) {
  std::vector<LoggedEvent> out;
  for (const LoggedEvent& e : events_)
    if (e.id > afterId) out.push_back(e);
  return out;
}

}  // namespace services

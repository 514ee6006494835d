#pragma once
#include <string>
#include <vector>

#include "platform/services/Analytics.h"

namespace services {

// Keeps every event in memory, for tests and runs without a data folder.
class MemoryAnalytics final : public Analytics {
public:
  using Analytics::logEvent;
  void logEvent(std::string_view name, std::span<const EventParameter> parameters) override;
  void flush() override {}
  std::vector<LoggedEvent> eventsAfter(std::int64_t afterId) override;
  std::int64_t lastId() override { return static_cast<std::int64_t>(events_.size()); }

  // Every event logged, oldest first.
  const std::vector<LoggedEvent>& events() const { return events_; }

private:
  std::vector<LoggedEvent> events_;  // oldest first
  std::string session_ = "memory";   // session id written on each event
};

}  // namespace services

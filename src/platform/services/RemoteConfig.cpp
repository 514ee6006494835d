/*
 * Holds the process-wide configuration service and converts values to and from text. A fake
 * service fills the slot on first use, until install replaces it.
 */
#include "platform/services/RemoteConfig.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/services/FakeRemoteConfig.h"

namespace services {
namespace {

std::unique_ptr<RemoteConfig>& slot() {
  static std::unique_ptr<RemoteConfig> config = std::make_unique<FakeRemoteConfig>();
  return config;
}

}  // namespace

// Blanks around the number and one leading plus are skipped, as from_chars takes neither. The rest
// must parse to its end: " +1.5 " gives 1.5, "12px" gives 0.
double RemoteValue::asDouble() const {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  while (first < last && (*first == ' ' || *first == '\t')) ++first;
  while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
  if (first < last && *first == '+') ++first;
  double value = 0.0;
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || !std::isfinite(value)) return 0.0;
  return value;
}

std::string textOf(const RemoteDefault& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (const std::int64_t* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  if (const double* d = std::get_if<double>(&value)) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *d);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
  }
  return std::get<std::string>(value);
}

RemoteConfig& RemoteConfig::instance() { return *slot(); }

// The previous service is destroyed here, so a reference obtained earlier from instance() must not
// be used afterwards.
void RemoteConfig::install(std::unique_ptr<RemoteConfig> config) {
  if (config) slot() = std::move(config);
}

}  // namespace services

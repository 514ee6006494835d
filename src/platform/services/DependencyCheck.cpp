/*
 * Translates dependency statuses to and from their names through one table, and holds the
 * process's check. A scripted check is created on first use and stays until install replaces it.
 */
#include "platform/services/DependencyCheck.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "platform/services/App.h"
#include "platform/services/FakeDependencyCheck.h"

namespace services {
namespace {

// Both directions search this table by value, so row order is free, but a new status needs a row
// here and a larger array size.
constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> kNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::Disabled, "Disabled"},
    {DependencyStatus::Damaged, "Damaged"},
    {DependencyStatus::Missing, "Missing"},
    {DependencyStatus::Denied, "Denied"},
    {DependencyStatus::Outdated, "Outdated"},
    {DependencyStatus::Updating, "Updating"},
    {DependencyStatus::Unknown, "Unknown"},
}};

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter because tolower is undefined for negative values, which a plain char can
  // hold.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::unique_ptr<DependencyCheck>& slot() {
  static std::unique_ptr<DependencyCheck> check = std::make_unique<FakeDependencyCheck>();
  return check;
}

}  // namespace

std::string_view statusName(DependencyStatus status) {
  for (const auto& [s, name] : kNames)
    if (s == status) return name;
  // Reached only by a value without a row in the table.
  return "Unknown";
}

std::optional<DependencyStatus> statusFromName(std::string_view name) {
  // An extra spelling for input only: "OK" reads as Available, yet statusName gives back
  // "Available".
  if (sameLetters(name, "ok")) return DependencyStatus::Available;
  for (const auto& [s, n] : kNames)
    if (sameLetters(name, n)) return s;
  return std::nullopt;
}

App& DependencyCheck::defaultApp() { return App::defaultInstance(); }

DependencyCheck& DependencyCheck::instance() { return *slot(); }

void DependencyCheck::install(std::unique_ptr<DependencyCheck> check) {
  // The old check is destroyed here, so references from an earlier instance() call end.
  if (check) slot() = std::move(check);
}

}  // namespace services

/*
 * Builds timestamped names for set-aside copies and recognises them later. freePath probes the
 * disk for an unused name; isCopyName parses text alone, its helpers cutting each matched piece
 * off the front. Both must keep the same format, and a word missing from kWords is never
 * recognised.
 */
#include "platform/engine/SetAside.h"

#include <cctype>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// The kinds of copy a store makes of itself.
constexpr std::string_view kWords[] = {"damaged", "bad-rows"};

// Consumes `n` decimal digits from the front of `s`.
bool digits(std::string_view& s, std::size_t n) {
  // Checked before indexing; on failure `s` stays whole.
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  s.remove_prefix(n);
  return true;
}

// Consumes `prefix` from the front of `s`.
bool take(std::string_view& s, std::string_view prefix) {
  if (!s.starts_with(prefix)) return false;
  s.remove_prefix(prefix.size());
  return true;
}

}  // namespace

std::string SetAside::freePath(const std::string& path, std::string_view word) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32] = {};
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + "." + std::string(word) + "-" + stamp;
  std::error_code ec;
  std::string candidate = base;
  // Tries the bare stamp first, then "-1", "-2" and so on.
  for (int counter = 1; std::filesystem::exists(candidate, ec) || std::filesystem::exists(candidate + "-wal", ec);
       ++counter)
    candidate = base + "-" + std::to_string(counter);
  return candidate;
}

bool SetAside::isCopyName(std::string_view name, std::string_view base) {
  if (!take(name, base) || !take(name, ".")) return false;
  bool word = false;
  // Once a word matches, `||` short-circuits, so later words consume nothing.
  for (const std::string_view w : kWords) word = word || (take(name, w) && take(name, "-"));
  if (!word || !digits(name, 8) || !take(name, "-") || !digits(name, 6)) return false;
  // "-N" for a second already taken.
  if (name.starts_with("-") && name.size() > 1 && std::isdigit(static_cast<unsigned char>(name[1]))) {
    name.remove_prefix(1);
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
  }
  // Any other remainder, such as "x" from "-1x", rejects the name.
  return name.empty() || name == "-wal" || name == "-shm" || name == "-journal";
}

}  // namespace engine

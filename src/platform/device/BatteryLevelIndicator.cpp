#include "platform/device/BatteryLevelIndicator.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace device {
namespace {

// The folder the supplies are read from.
std::string& folder() {
  static std::string f(BatteryLevelIndicator::kDefaultFolder);
  return f;
}

// The first line of a small file, without its line break; empty when it cannot be read.
std::string firstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  if (in) std::getline(in, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

// A whole number written in a file, or -1 when there is none.
long long numberIn(const fs::path& file) {
  const std::string text = firstLine(file);
  long long v = -1;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && ptr == text.data() + text.size() && v >= 0 ? v : -1;
}

// One battery's charge from 0 to 1, or a negative number when it tells none.
float chargeOf(const fs::path& supply) {
  const long long capacity = numberIn(supply / "capacity");
  if (capacity >= 0) return float(std::min<long long>(capacity, 100)) / 100.0f;
  // Some batteries give energy or charge counters instead of a percentage.
  for (const char* kind : {"energy", "charge"}) {
    const long long now = numberIn(supply / (std::string(kind) + "_now"));
    const long long full = numberIn(supply / (std::string(kind) + "_full"));
    if (now >= 0 && full > 0) return std::min(float(double(now) / double(full)), 1.0f);
  }
  return -1.0f;
}

}  // namespace

AndroidRuntime::Class BatteryLevelIndicator::javaClass() {
  AndroidRuntime::Class c;
  c.methods.emplace("GetBatteryPct", AndroidRuntime::Method{{AndroidRuntime::Type::Object},
                                                            [](AndroidRuntime::Object&, const auto&) {
                                                              return AndroidRuntime::Value(GetBatteryPct());
                                                            }});
  return c;
}

float BatteryLevelIndicator::GetBatteryPct() {
  std::error_code ec;
  float sum = 0.0f;
  int batteries = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder(), ec)) {
    if (firstLine(entry.path() / "type") != "Battery") continue;
    const float charge = chargeOf(entry.path());
    if (charge < 0.0f) {
      engine::Log::error("BatteryLevelIndicator: " + entry.path().string() + " tells no charge; left out");
      continue;
    }
    sum += charge;
    ++batteries;
  }
  return batteries > 0 ? sum / float(batteries) : 1.0f;
}

void BatteryLevelIndicator::setPowerSupplyFolder(std::string f) {
  folder() = f.empty() ? std::string(kDefaultFolder) : std::move(f);
}

}  // namespace device

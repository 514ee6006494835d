// The conditions every format tests before it touches the mediation, and the click limit.
#include <cctype>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "platform/device/Network.h"
#include "platform/device/WallClock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace {

// A model name as the block list compares it: no white space around it and no spaces inside.
std::string normalisedModel(std::string_view name) {
  std::size_t first = 0, last = name.size();
  while (first < last && std::isspace(static_cast<unsigned char>(name[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(name[last - 1]))) --last;
  std::string out;
  for (const char c : name.substr(first, last - first))
    if (c != ' ') out += c;
  return out;
}

// "LastTime" as a whole number of Unix seconds; nothing when the text is not one.
bool parseUnixSeconds(std::string_view text, std::int64_t& seconds) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
  return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

bool AdsManager::GiveAccess() {
  firebase_deviceModel = engine::Prefs::instance().getString(PrefKeys::DeviceModel);
  deviceModel = normalisedModel(deviceModel);
  // Every comma ends a piece, so an empty piece is a piece too.
  std::string_view list = firebase_deviceModel;
  while (true) {
    const std::size_t comma = list.find(',');
    if (normalisedModel(list.substr(0, comma)) == deviceModel) return false;
    if (comma == std::string_view::npos) return true;
    list.remove_prefix(comma + 1);
  }
}

bool AdsManager::CheckTimeDifference() {
  const engine::Prefs& prefs = engine::Prefs::instance();
  if (!prefs.hasKey(PrefKeys::LastTime)) return true;
  const std::string text = prefs.getString(PrefKeys::LastTime);
  std::int64_t last = 0;
  if (!parseUnixSeconds(text, last)) {
    // A damaged stamp starts no pause; it is reported once, not at every gate.
    if (text != badLastTimeLogged_) {
      engine::Log::error("AdsManager: \"LastTime\" is not a whole number of seconds (\"" + text +
                         "\"); no click-limit pause");
      badLastTimeLogged_ = text;
    }
    return true;
  }
  // Wide arithmetic, so a stamp near the ends of the range cannot overflow.
  using Wide = __int128;
  const Wide now = device::WallClock::unixSeconds();
  const Wide then = last;
  switch (selectTimeFrame) {
    case TimeFrame::Hours: return now / 3600 >= then / 3600 + time;
    case TimeFrame::Minutes: return now / 60 > then / 60 + time;
    case TimeFrame::Seconds: return now > then + time;
  }
  return false;
}

bool AdsManager::CheckNetworkAvailablity() {
  const bool reachable = device::Network::reachability() != device::Reachability::NotReachable;
  debugLog(reachable ? "Net Available_hai" : "Net Available_nahi");
  return reachable;
}

void AdsManager::ClickCount_for_Ad() {
  if (++clickcounter < kClickLimit) return;
  clickcounter = 0;
  engine::Prefs& prefs = engine::Prefs::instance();
  prefs.setString(PrefKeys::LastTime, std::to_string(device::WallClock::unixSeconds()));
  prefs.save();
  HideBanner();
  HideMREC();
}

// The ad controller's three outside links: the store page for rating, and the privacy policy
// and other games of the publisher account the game is published under.
#include <array>
#include <cstddef>
#include <string>

#include "ads/AdsManager.h"
#include "platform/device/Application.h"
#include "platform/device/Device.h"

namespace {

constexpr std::size_t kAccounts = 11;  // publisher accounts, StoreName 0 to 10

// The privacy policy of each publisher account, by StoreName.
constexpr std::array<const char*, kAccounts> kPrivacyPolicies = {
    "https://lumen-games.example/privacy",   "https://corvid-play.example/privacy",
    "https://maple-studio.example/privacy",  "https://quill-apps.example/privacy",
    "https://harbor-fun.example/privacy",    "https://tandem-games.example/privacy",
    "https://saffron-play.example/privacy",  "https://pebble-apps.example/privacy",
    "https://orchid-games.example/privacy",  "https://juniper-fun.example/privacy",
    "https://cobalt-studio.example/privacy",
};
// The other games of each publisher account, by StoreName.
constexpr std::array<const char*, kAccounts> kMoreGames = {
    "https://lumen-games.example/games",   "https://corvid-play.example/games",
    "https://maple-studio.example/games",  "https://quill-apps.example/games",
    "https://harbor-fun.example/games",    "https://tandem-games.example/games",
    "https://saffron-play.example/games",  "https://pebble-apps.example/games",
    "https://orchid-games.example/games",  "https://juniper-fun.example/games",
    "https://cobalt-studio.example/games",
};

// The link of the account in force; an account outside the table opens the empty link.
std::string accountLink(const std::array<const char*, kAccounts>& table, AdsManager::StoreName account) {
  const auto i = static_cast<std::size_t>(account);
  return i < table.size() ? table[i] : "";
}

}  // namespace

void AdsManager::RateUs() {
  // Only Android has a store page to rate on.
  if (device::Application::platform() != device::RuntimePlatform::Android) return;
  device::Device::openURL(storeHost + "/store/apps/details?id=" + device::Application::identifier());
}

void AdsManager::PrivacyPolicy() { device::Device::openURL(accountLink(kPrivacyPolicies, CurrentStoreName)); }

void AdsManager::MoreGames() { device::Device::openURL(accountLink(kMoreGames, CurrentStoreName)); }

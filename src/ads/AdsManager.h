#pragma once
#include <functional>
#include <string>

#include "platform/engine/Component.h"

// The ad controller as the rest of the game reaches it: through its published instance,
// which is empty while no ad controller lives (then every caller skips the call). The ad
// controller itself (start-up chain, formats, pacing) derives from this and publishes itself.
class AdsManager : public engine::Behaviour {
public:
  static inline engine::Ref<AdsManager> instance;  // the live ad controller, if any

  // Shows the banner (and keeps it shown) when the format is allowed.
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  // Loads an interstitial ahead of a show; `needloadingpanel` shows the loading cover meanwhile.
  virtual void LoadApplovinInterstitial(bool needloadingpanel) = 0;
  // The game's interstitial request: after `waitTime` seconds of real time shows one if it
  // may, then runs `callBack` once. A request made while another runs is dropped with its callback.
  virtual void ShowInterstitialAfterBuffer(std::function<void()> callBack, float waitTime) = 0;
  // Asks for a rewarded ad paying `rewardID` ("skip_level", "resetlook", ...).
  virtual void FetchAndCheckRewardedAd(const std::string& rewardID, int rewardint) = 0;
  // Logs the analytics event `Log1` with one text parameter `Log2` = `Log3`, once the services are up.
  virtual void FirebaseLogEventInGame(const std::string& Log1, const std::string& Log2, const std::string& Log3) = 0;
};

#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

// An ad controller that records what the game asks of it and holds the buffered interstitial
// callbacks until the test lets the attempt end. With `quiet` it starts no services at all.
class RecordingAds : public AdsManager {
public:
  std::vector<std::string> calls;                // requests in order
  std::vector<std::function<void()>> callbacks;  // buffered interstitial callbacks not yet run
  std::vector<RewardRequest> requests;           // rewarded requests with what each would pay
  bool quiet = false;                            // start() sets up no services and no ads

  void awake() override {
    instance = this;
    engine::GameObject::dontDestroyOnLoad(&gameObject());
  }
  void start() override {
    if (!quiet) AdsManager::start();
  }
  void onDestroy() override {
    if (instance == this) instance.reset();
  }
  void ShowBanner() override { calls.push_back("banner"); }
  void HideBanner() override { calls.push_back("hide banner"); }
  void LoadApplovinInterstitial(bool panel) override { calls.push_back(panel ? "load with panel" : "load"); }
  void ShowInterstitialAfterBuffer(std::function<void()> callBack, float waitTime) override {
    calls.push_back("interstitial " + engine::reflect::formatNumber(waitTime));
    callbacks.push_back(std::move(callBack));
  }
  using AdsManager::FetchAndCheckRewardedAd;
  void FetchAndCheckRewardedAd(RewardRequest request) override {
    calls.push_back("rewarded " + request.kind + " " + std::to_string(request.level));
    requests.push_back(std::move(request));
  }
  void FirebaseLogEventInGame(const std::string& a, const std::string& b, const std::string& c) override {
    calls.push_back("event " + a + " " + b + "=" + c);
  }
  // Runs the oldest waiting callback, as the controller does once its attempt is over.
  void finishAttempt() {
    auto cb = std::move(callbacks.front());
    callbacks.erase(callbacks.begin());
    if (cb) cb();
  }
  // How many requests equal `call`.
  int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
};

#pragma once
#include <map>
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/RemoteConfig.h"

// The game's remote settings: registers the default of every remote key, fetches and
// activates the current values, and copies each one into the preferences store under its
// platform-neutral key, so the ad controller only ever reads the store. After every copy the
// ad controller is told to refresh. The ad controller starts it once the services are ready;
// it has no start-up work of its own.
class FirebaseRC : public engine::Behaviour {
public:
  // Prefix of every remote key but "device_model" on iOS.
  static constexpr const char* kIosPrefix = "ios_";

  std::map<std::string, services::RemoteDefault> defaultValues;  // remote key -> default, for this platform

  // Registers the defaults, fetches, and listens for real-time updates.
  void FirebaseRCInit();
  // Fills the defaults for this platform and hands them to the service; copies once they are in.
  void DefaultValues();
  // Asks for a fresh fetch (no cache); the answer goes to FetchComplete.
  void FetchDataAsync();
  // A fetch ended: on success, activates the values and copies them.
  void FetchComplete(services::FetchStatus status);
  // Copies every remote value into the preferences store, then tells the ad controller.
  void SaveKeysInPref(const services::RemoteConfig& remoteConfig);
  // The template changed: without an error, activates and copies the new values.
  void ConfigUpdateListenerEventHandler(const services::ConfigUpdate& args);

  // Stops listening for updates.
  void onDestroy() override;

private:
  services::SubscriptionId updateSubscription_ = 0;  // our update handler, 0 when none
};

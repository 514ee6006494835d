/*
 * Runs a star rating panel and the ways out of it. StarSelected fills stars and brings up the rate
 * button; from there RateUs resets the panel and passes on to AdsManager, while closeRatePanel
 * starts a timed routine that covers the panel, preloads an interstitial and then requests it.
 * Both ways go through CloseRateUs, which restores the state the next opening relies on.
 */
#include "frontend/Rating1.h"

#include <string>

#include "ads/AdsManager.h"
#include "frontend/SoundManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/UI.h"

namespace {

constexpr double kCoverWait = 0.3;    // seconds of game time behind the cover before the preload
constexpr double kPreloadWait = 6.8;  // seconds of game time for the preload to come
constexpr double kAfterRequest = 0.1; // seconds of game time the sequence lingers after the request
constexpr int kOpeningStars = 2;      // stars filled when the panel opens

void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->setActive(shown);
}

void playTap() {
  if (SoundManager::instance) SoundManager::instance->ButtonTap();
}

const bool registered = engine::reflect::type<Rating1>("Rating1")
                            .instance([] { return Rating1::instance.get(); })
                            .field("rateUs", &Rating1::rateUs)
                            .field("Stars", &Rating1::Stars)
                            .field("filled", &Rating1::filled)
                            .field("Empty", &Rating1::Empty)
                            .field("rateUsButton", &Rating1::rateUsButton)
                            .field("loadingPanelForAd", &Rating1::loadingPanelForAd)
                            .field("ratePanel", &Rating1::ratePanel)
                            .op("StarSelected", &Rating1::StarSelected)
                            .op("RateUs", &Rating1::RateUs)
                            .op("closeRatePanel", &Rating1::closeRatePanel)
                            .op("CloseRateUs", &Rating1::CloseRateUs)
                            .done();

}  // namespace

void Rating1::awake() {
  // Unlike in PopUpManager, a later copy is not destroyed here; it just stays unpublished.
  if (!instance) instance = this;
}

void Rating1::StarSelected(int i) {
  if (i < 0 || i >= kStars) {
    engine::Log::error("Rating1.StarSelected: no star " + std::to_string(i) + "; the stars stay as they are");
    return;
  }
  setShown(rateUsButton, true);
  if (rateUsButton)
    if (auto* pulse = rateUsButton->getComponent<engine::Animation>()) pulse->play();
  setPopUpAnimation(false);
  DisableAllStars();
  // All five stars were emptied first, so a lower choice also takes stars away: after star 4,
  // choosing 1 fills 0 and 1 and leaves 2 to 4 empty.
  for (int k = 0; k <= i; ++k) setStar(k, filled);
}

void Rating1::RateUs() {
  CloseRateUs();
  playTap();
  if (AdsManager::instance) AdsManager::instance->RateUs();
}

void Rating1::closeRatePanel() { startRoutine(closeSequence()); }

engine::Routine Rating1::closeSequence() {
  setShown(ratePanel, false);
  setShown(loadingPanelForAd, true);
  // The waits count game time, so a time scale of 0 holds the sequence at this point.
  co_await engine::waitForSeconds(kCoverWait);
  if (AdsManager::instance) AdsManager::instance->LoadApplovinInterstitial(false);
  co_await engine::waitForSeconds(kPreloadWait);
  // Tested again after the wait, because the manager may have gone during those 6.8 s.
  if (AdsManager::instance) {
    // The callback may run after the panel is gone, so it holds a reference it can test instead of
    // a bare this.
    const engine::Ref<Rating1> self(this);
    AdsManager::instance->ShowInterstitialAfterBuffer(
        [self] {
          if (self) self->CloseRateUs();
        },
        0.5f);
  } else {
    // Nobody would hand control back: the panel resets at once.
    CloseRateUs();
  }
  co_await engine::waitForSeconds(kAfterRequest);
}

void Rating1::CloseRateUs() {
  playTap();
  if (AdsManager* ads = AdsManager::instance.get()) {
    ads->HideMREC();
    ads->ShowBanner();
  }
  setShown(rateUs, false);
  setShown(ratePanel, false);
  setShown(loadingPanelForAd, false);
  setShown(rateUsButton, false);
  setPopUpAnimation(true);
  // Stars 0 and 1 get the filled sprite, 2 to 4 the empty one.
  for (int k = 0; k < kStars; ++k) setStar(k, k < kOpeningStars ? filled : Empty);
  // The second bound keeps the loop inside a short list: with four stars assigned, only 2 and 3
  // are visited.
  for (int k = kOpeningStars; k < kStars && k < int(Stars.size()); ++k)
    if (Stars[std::size_t(k)]) setShown(Stars[std::size_t(k)]->child(0), false);
}

void Rating1::DisableAllStars() {
  for (int k = 0; k < kStars; ++k) setStar(k, Empty);
  for (int k = kOpeningStars; k < kStars && k < int(Stars.size()); ++k)
    if (Stars[std::size_t(k)]) setShown(Stars[std::size_t(k)]->child(0), false);
}

void Rating1::setStar(int i, const std::shared_ptr<engine::Sprite>& sprite) {
  // Only the upper end is checked here; callers pass indexes from 0 upwards.
  if (i >= int(Stars.size()) || !Stars[std::size_t(i)]) return;
  if (auto* image = Stars[std::size_t(i)]->getComponent<engine::Image>()) image->sprite = sprite;
}

void Rating1::setPopUpAnimation(bool enabled) {
  if (!rateUs) return;
  if (auto* animation = rateUs->getComponent<engine::Animation>()) animation->setEnabled(enabled);
}

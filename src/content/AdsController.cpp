#include "content/AdsController.h"

#include <glm/glm.hpp>

#include "ads/AdsManager.h"
#include "content/AdRewards.h"
#include "content/UiBuilder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/UI.h"
#include "remote/FirebaseRC.h"

namespace content {

using engine::GameObject;

namespace {
const glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};          // first-run cover, banner backdrop
const glm::vec4 kCover{0.08f, 0.04f, 0.1f, 1.0f};        // loading cover, opaque: it often lies over another cover's words
const glm::vec4 kNotice{0.36f, 0.2f, 0.38f, 1.0f};       // no-ad notice
const glm::vec4 kClose{0.85f, 0.25f, 0.3f, 1.0f};        // close buttons
constexpr int kAdsCanvasOrder = 300;                     // above the loader and the frame-rate readout

// A close button in the cover's top right corner, hidden until the controller reveals it.
GameObject* closeButton(GameObject* cover, const char* name, AdsManager& ads, const char* operation) {
  engine::Button* button = ui::button(cover, name, {{1.0f, 1.0f}, {-70.0f, -70.0f}, {100.0f, 100.0f}}, "X",
                                      std::string("AdsManager.") + operation,
                                      engine::reflect::handler(ads, operation), kClose);
  button->gameObject().setActive(false);
  return &button->gameObject();
}
}  // namespace

void buildAdsController() {
  GameObject* root = GameObject::create("AdsManager");
  auto& ads = *root->addComponent<AdsManager>();
  ads.SDKKey = "salon-sdk-key";
  ads.BannerID = "salon-banner";
  ads.InterstitialID = "salon-interstitial";
  ads.RewardedID = "salon-rewarded";
  ads.AppOpenAdID = "salon-appopen";
  ads.MRECId = "salon-mrec";
  ads.usingBannerAd = true;
  ads.usingRewardedAd = true;
  ads.usingMREC = true;
  ads.bannerPosition = AdsManager::Position::Bottom;
  ads.CurrentStoreName = AdsManager::StoreName::Lumen;
  ads.FRC = GameObject::create("FirebaseRC", root)->addComponent<FirebaseRC>();
  registerAdRewards(ads);

  GameObject* canvas = ui::canvas("AdsCanvas", kAdsCanvasOrder, root);
  // The banner's backdrop lies where the banner does, along the top or the bottom edge.
  const bool top = ads.bannerPosition == AdsManager::Position::Top;
  engine::Image* backdrop = ui::panel(
      canvas, "BannerBackImage", {{0.5f, top ? 1.0f : 0.0f}, {0.0f, top ? -56.0f : 56.0f}, {720.0f, 112.0f}}, kBlack, false);
  backdrop->gameObject().setActive(false);
  ads.BannerBackImage = &backdrop->gameObject();

  engine::Image* cover = ui::panel(canvas, "LoadingAdPanel", ui::fullScreen(), kCover);
  ui::text(&cover->gameObject(), "Caption", {{0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 80.0f}}, "Loading Ad...", 56);
  ads.Rewarded_Ad_LoadingCloseBtn = closeButton(&cover->gameObject(), "Rewarded_Ad_LoadingCloseBtn", ads,
                                                "RewardedAdLoadingCloseBtn");
  ads.AppOpen_Ad_LoadingCloseBtn = closeButton(&cover->gameObject(), "AppOpen_Ad_LoadingCloseBtn", ads,
                                               "AppOpenAdLoadingCloseBtn");
  cover->gameObject().setActive(false);
  ads.LoadingAdPanel = &cover->gameObject();

  engine::Image* notice = ui::panel(canvas, "NoAdAvailablePanel", {{0.5f, 0.5f}, {0.0f, 0.0f}, {560.0f, 200.0f}}, kNotice);
  ui::text(&notice->gameObject(), "Caption", {{0.5f, 0.5f}, {0.0f, 0.0f}, {520.0f, 80.0f}}, "No Ad Available", 48);
  notice->gameObject().setActive(false);
  ads.NoAdAvailablePanel = &notice->gameObject();

  // Shown at start on a first run, until the mediation is up.
  engine::Image* black = ui::panel(canvas, "BlackImage", ui::fullScreen(), kBlack);
  black->gameObject().setActive(false);
  ads.BlackImage = &black->gameObject();
}

}  // namespace content

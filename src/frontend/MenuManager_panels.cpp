// The main menu's screens: the decor shop's way in and out and its hand-over, the quit
// dialog, the rate-us panel and the outside-link confirmation.
#include <string>

#include "ads/AdsManager.h"
#include "decor/CustomizeScript.h"
#include "decor/ShopItemsEnabled.h"
#include "frontend/MenuManager.h"
#include "frontend/Rating1.h"
#include "frontend/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"

namespace {

constexpr const char* kQuitScene = "QuitScene";  // ends the application
constexpr float kAdBuffer = 0.5f;                // real seconds the interstitial request waits

// A reference that is unset is skipped, so a scene lacking one of these objects still runs the
// rest of the sequence.
void show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->setActive(shown);
}

// The shop's records take the preview decor's objects, item by item.
void handOver(std::vector<CustomizeScript::Items>& shop, const ShopItemsEnabled::ObjectList& display,
              const char* category) {
  // The shop's list sets the count, and extra decor objects are ignored. With five shop records
  // and three decor objects, records 0 to 2 take theirs, while 3 and 4 are emptied and logged.
  for (std::size_t i = 0; i < shop.size(); ++i) {
    if (i < display.size()) {
      shop[i].item = display[i];
    } else {
      // Emptied rather than left alone, so the record cannot keep pointing at an object of an
      // earlier decor.
      shop[i].item.reset();
      engine::Log::error("MenuManager.GiveItemReference: the decor has no " + std::string(category) + " item " +
                         std::to_string(i) + " for the shop");
    }
  }
}

}  // namespace

// ---- decor shop ----

void MenuManager::GoToCustomizePanel() {
  if (manyFingers()) return;
  PlayTap();
  show(menuPanel, false);
  show(loadingPanel, true);
  startRoutine(LoadingDelay());
}

engine::Routine MenuManager::LoadingDelay() {
  // The menu is already hidden, so the cover is all that shows for these 3.8 s; the request's own
  // 0.5 s buffer comes on top.
  co_await engine::waitForSeconds(3.8);
  // The callback may run after this controller is gone, so it holds a reference and tests it
  // before the call. With no ad controller the shop opens directly; otherwise the cover would stay
  // up for good.
  if (AdsManager::instance)
    AdsManager::instance->ShowInterstitialAfterBuffer(
        [self = engine::Ref<MenuManager>(this)] {
          if (self) self->WaitForAdCall1();
        },
        kAdBuffer);
  else
    WaitForAdCall1();
}

void MenuManager::WaitForAdCall1() {
  show(loadingPanel, false);
  show(CustomizScreen, true);
}

// Unlike the main menu's way in, this one has no cover, wait or ad.
void MenuManager::GotoCustomize() {
  show(CustomizScreen, true);
  show(levelSelectionPanel, false);
  PlayTap();
}

// Both ways into the shop end here, so a player who came from the level selection also returns to
// the main menu panel.
void MenuManager::Backfromcustomize() {
  PlayTap();
  PlayTransition(2);
  show(CustomizScreen, false);
  show(menuPanel, true);
}

void MenuManager::BackFromLevelSelection() {
  PlayTap();
  PlayTransition(2);
  show(levelSelectionPanel, false);
  show(menuPanel, true);
}

void MenuManager::GiveItemReference() {
  ShopItemsEnabled* display = StoreShopSpawnObject ? StoreShopSpawnObject->getComponent<ShopItemsEnabled>() : nullptr;
  customizeScript = gameObject().getComponent<CustomizeScript>();
  // Needs the decor already spawned and the shop script on this controller's own object. If either
  // is missing, the shop's records stay as they were; if both are, the log names only the decor.
  if (!display || !customizeScript) {
    engine::Log::error(std::string("MenuManager.GiveItemReference: no ") + (display ? "decor shop" : "salon decor") +
                       " to hand over");
    return;
  }
  CustomizeScript& shop = *customizeScript;
  handOver(shop.Seatsitem, display->Seatsitem, "chairs");
  handOver(shop.Sofaitem, display->Sofaitem, "sofa");
  handOver(shop.Fanitem, display->Fanitem, "fan");
  handOver(shop.Furnitureitem, display->Furnitureitem, "furniture");
  handOver(shop.CellingLampsitem, display->CellingLampsitem, "ceiling lamp");
  shop.CustomizeCarpetMesh = display->CarpetMesh;
  shop.CustomizeCarpetMesh1 = display->CarpetMesh1;
  shop.CustomizeStickerMesh = display->StickerMesh;
  shop.CustomizeWallMesh = display->WallMesh;
  // Comes last, so the refresh runs when the records and surfaces already point at the new decor.
  shop.AfterTrialRefreshAllItem();
}

// ---- quit dialog ----

void MenuManager::ShowQuitPanel() {
  if (manyFingers()) return;
  PlayTap();
  // Both the dialog and its inner panel are switched on, because the last close left the inner one
  // hidden; with the outer alone the dialog would reopen without its buttons.
  show(QuitPanel, true);
  show(quitPanel, true);
  show(LoadingPanelForAd, false);
  if (AdsManager::instance) AdsManager::instance->HideBanner();
  ShowMREC();
}

void MenuManager::QuitApp() {
  if (manyFingers()) return;
  PlayTap();
  // The application is not closed here: the quit scene's own controller asks for that when it
  // starts.
  engine::Engine::current().scenes().loadScene(kQuitScene);
}

void MenuManager::HideQuitPanel() {
  if (manyFingers()) return;
  PlayTap();
  startRoutine(AdCallQuitPanel());
}

engine::Routine MenuManager::AdCallQuitPanel() {
  // Only the inner panel goes. The cover sits inside the dialog, so the dialog itself must stay
  // active until the ad chance is over.
  show(quitPanel, false);
  show(LoadingPanelForAd, true);
  co_await engine::waitForSeconds(0.3);
  // Asked for 6.8 s ahead of the show request to give the ad time to load. Counted from the press,
  // the load comes at 0.3 s and the show request at 7.1 s, plus the 0.5 s buffer.
  if (AdsManager::instance) AdsManager::instance->LoadApplovinInterstitial(false);
  co_await engine::waitForSeconds(6.8);
  if (AdsManager::instance)
    AdsManager::instance->ShowInterstitialAfterBuffer(
        [self = engine::Ref<MenuManager>(this)] {
          if (self) self->BufferAdCall1();
        },
        kAdBuffer);
  else
    BufferAdCall1();
  co_await engine::waitForSeconds(0.1);
}

// Undoes what opening the dialog did to the ads: the rectangle goes and the banner returns.
void MenuManager::BufferAdCall1() {
  show(LoadingPanelForAd, false);
  show(QuitPanel, false);
  HideMREC();
  if (AdsManager::instance) AdsManager::instance->ShowBanner();
}

// ---- rate-us and outside links ----

void MenuManager::Rate() {
  PlayTap();
  // The container shows the rate-us panel as the panel itself last left its parts.
  show(ratepanel, true);
  // Closing the rate-us panel hides its inner parts, so showing the container alone is not enough.
  if (Rating1* rating = Rating1::instance.get()) {
    show(rating->ratePanel, true);
    show(rating->loadingPanelForAd, false);
  }
  if (AdsManager::instance) AdsManager::instance->HideBanner();
  ShowMREC();
}

void MenuManager::Privacy() {
  PlayTap();
  // Both flags are written each time, so a choice left over from a cancelled request cannot win.
  GoToMoreGame = false;
  GoToPrivacy = true;
  show(ExternalLinkPanel, true);
}

void MenuManager::MoreGames() {
  PlayTap();
  GoToMoreGame = true;
  GoToPrivacy = false;
  show(ExternalLinkPanel, true);
}

void MenuManager::GoToLink() {
  // The choice is copied before the flags are cleared, so a second press finds neither set and
  // merely closes the panel.
  if (GoToMoreGame || GoToPrivacy) {
    // The publisher's links are settings of the ad controller and open through it.
    const bool moreGames = GoToMoreGame;
    GoToMoreGame = false;
    GoToPrivacy = false;
    if (AdsManager* ads = AdsManager::instance.get())
      moreGames ? ads->MoreGames() : ads->PrivacyPolicy();
    else
      engine::Log::info(std::string("MenuManager.GoToLink: no ad controller holds the ") +
                        (moreGames ? "more-games" : "privacy-policy") + " link; nothing opened");
  }
  CloseExternalLinkPanel();
}

// Leaves the flags as they are; the next request overwrites both before the panel shows again.
void MenuManager::CloseExternalLinkPanel() {
  PlayTap();
  show(ExternalLinkPanel, false);
}

void MenuManager::ShowMREC() const {
  if (AdsManager::instance) AdsManager::instance->ShowMREC();
}

void MenuManager::HideMREC() const {
  if (AdsManager::instance) AdsManager::instance->HideMREC();
}

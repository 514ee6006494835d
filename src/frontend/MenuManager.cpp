// The main menu's start-up, level buttons and the way into the salon, the wallet and the
// sound switches.
#include "frontend/MenuManager.h"

#include <algorithm>
#include <optional>
#include <string>

#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "core/Saturating.h"
#include "decor/CustomizeScript.h"
#include "frontend/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/UI.h"
#include "platform/packages/shine/ShineEffect.h"

namespace {
// The message returned for this reward in rewardRequest spells out 200 as text, so a new amount
// has to be changed in both places.
constexpr int kCashReward = 200;  // cash of the "get_200" reward

constexpr const char* kSalonScene = "Gameplay 1";  // where a chosen level is played
constexpr int kFirstRunCash = 500;                 // paid once, at the first menu start
constexpr double kCoverSeconds = 3.8;              // the loading cover's wait before the salon or shop
constexpr float kAdBuffer = 0.5f;                  // real seconds the interstitial request waits

engine::Prefs& prefs() { return engine::Prefs::instance(); }

// An empty reference is skipped, so a panel or sprite left unwired in the scene costs nothing but
// its own display.
void show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->setActive(shown);
}

// Child `k` of a level button shown or hidden (a button without it is left as it is).
void showChild(const engine::Ref<engine::GameObject>& button, int k, bool shown) {
  if (!button) return;
  if (engine::GameObject* child = button->child(k)) child->setActive(shown);
}

// "UnlockedLevels" as the buttons can show it: a damaged or edited store can hold a value
// outside the buttons; level 0 stays open and no index past the last button is used.
int unlockedLevels(int buttons) {
  const int stored = prefs().getInt(PrefKeys::UnlockedLevels);
  // Without buttons there is no range to hold the value to, so it goes back as stored.
  // CheckLevelLocking and SelectLevel both leave before they get here with an empty list.
  if (buttons <= 0) return stored;
  if (stored >= 0 && stored < buttons) return stored;
  // With 10 buttons, a stored 12 is read as 9 and a stored -3 as 0. Only the returned number is
  // corrected; the store keeps its value, so each later call with it logs again.
  const int fallback = stored < 0 ? 0 : buttons - 1;
  engine::Log::error("MenuManager: stored \"UnlockedLevels\" = " + std::to_string(stored) + " is outside the " +
                     std::to_string(buttons) + " level buttons; showing up to level " + std::to_string(fallback));
  return fallback;
}

}  // namespace

// ---- start-up ----

void MenuManager::start() {
  // Set before anything else and without a check for an earlier menu: the newest menu to start is
  // the one that rewardRequest's callback finds when an ad pays out.
  Instance = this;
  CheckSounds();
  CheckLevelLocking();
  MarkPassedLevels();
  prefs().setInt(PrefKeys::PlayCutScene, 1);
  // This must come before the first-run gift. With a stored -50 the wallet becomes 0 and then 500;
  // if the gift came first, the debt would eat into it and leave 450.
  if (const int cash = prefs().getInt(PrefKeys::Cash); cash < 0) {
    // An edited or damaged store can hold a debt the game never makes: the wallet is mended to 0.
    engine::Log::error("MenuManager: stored \"cash\" = " + std::to_string(cash) + " is below 0; the wallet is set to 0");
    prefs().setInt(PrefKeys::Cash, 0);
  }
  prefs().save();
  if (AdsManager::instance) AdsManager::instance->ShowBanner();
  if (prefs().getInt(PrefKeys::GiveCash1) == 0) {
    // The flag is set before the cash is added, so the save inside AmountAdd writes both together,
    // and a later menu start finds the flag and pays nothing.
    prefs().setInt(PrefKeys::GiveCash1, 1);
    AmountAdd(kFirstRunCash);
  }
  PlayTransition(2);
  // The decor copy is made before GiveItemReference is called, so StoreShopSpawnObject already
  // refers to it by then. LoadWithAd destroys this copy on the way to the salon.
  if (SpawnShop.build) StoreShopSpawnObject = engine::instantiate(SpawnShop);
  GiveItemReference();
  // Needed although AmountAdd also refreshes the text: on every start after the first no gift is
  // paid, and this call alone fills in the amount.
  UpdateCoinText();
  // Assets are shared and freed with their last user, so there is nothing left to release here.
  if (AdsManager::instance) AdsManager::instance->LoadApplovinInterstitial(false);
}

// ---- levels ----

void MenuManager::CheckLevelLocking() {
  // The net result for 5 buttons and u = 2: buttons 0 to 2 have children 1, 2 and 3 hidden, button
  // 3 has child 2 shown and child 3 hidden, and button 4 is not touched. Buttons past u + 1 keep
  // whatever state they had, so a run with a smaller u does not lock again what an earlier run
  // opened.
  const int n = int(levelButtons.size());
  if (n == 0) return;
  const int u = unlockedLevels(n);  // nothing changes it while the buttons are set
  // The upper bound is inclusive because level u itself is open. With at least one button,
  // unlockedLevels keeps u within 0..n-1, so the index stays inside the list.
  for (int i = 0; i <= u; ++i)
    for (int k = 1; k <= 3; ++k) showChild(levelButtons[std::size_t(i)], k, false);
  // The loop reaches one button past the open ones, the one SelectLevel answers with the unlock
  // ad. When u is the last button, u + 1 equals n and the second condition stops the loop in time.
  for (int i = 1; i <= u + 1 && i < n; ++i) {
    if (u < n - 1) {
      showChild(levelButtons[std::size_t(i)], 2, true);
      showChild(levelButtons[std::size_t(i)], 3, false);
    }
    // Takes back what the block above has just shown on the open buttons, so child 2 stays visible
    // on button u + 1 alone. The order of the two steps matters.
    if (i <= u) showChild(levelButtons[std::size_t(i)], 2, false);
  }
  // A copy of the reference is not needed, since the list is not changed here. An empty button, or
  // one without the effect, is passed over.
  const engine::Ref<engine::GameObject>& highest = levelButtons[std::size_t(u)];
  if (auto* glint = highest ? highest->getComponent<shine::ShineEffect>() : nullptr) glint->setEnabled(true);
}

// Level u is open but not yet passed, so u = 3 shows marks 0, 1 and 2 and hides the rest. The
// inner max keeps the upper bound at 0 when there are no buttons, because std::clamp requires the
// upper bound not to lie below the lower one.
void MenuManager::MarkPassedLevels() {
  // The lock rule has already said when the stored value lies outside the buttons.
  const int u = std::clamp(prefs().getInt(PrefKeys::UnlockedLevels), 0, std::max(int(levelButtons.size()) - 1, 0));
  for (std::size_t i = 0; i < levelDoneMarks.size(); ++i)
    if (levelDoneMarks[i]) levelDoneMarks[i]->setActive(int(i) < u);
}

// Three outcomes: a number without a button is logged and dropped, a locked level leads to a
// rewarded ad, and an open one is stored and loaded.
void MenuManager::SelectLevel(int index) {
  const int n = int(levelButtons.size());
  if (index < 0 || index >= n) {
    engine::Log::error("MenuManager.SelectLevel: there is no level button " + std::to_string(index));
    return;
  }
  const int unlocked = unlockedLevels(n);
  // With unlocked = 2, a tap on 3 asks for the ad that opens it for good, and a tap on 4 or higher
  // asks for a single trial. Nothing is stored or loaded on this path; that waits for the reward,
  // through WatchAdToUnlock or WatchAdToPlay. With no ad controller the tap has no effect.
  if (index > unlocked) {
    if (AdsManager::instance)
      AdsManager::instance->FetchAndCheckRewardedAd(
          rewardRequest(index == unlocked + 1 ? "UnlockLevelsAd" : "PlayLevelsAd", index));
    return;
  }
  prefs().setInt(PrefKeys::SelectedLevel, index);
  prefs().save();
  PlayTap();
  startRoutine(LoadWithAd());
}

// Runs when the unlock ad pays out. A stored 2 becomes 3: button 3 loses its overlays, button 4
// becomes the next one on offer, and mark 2 appears. Both redraws are needed because each reads
// the store only when called.
void MenuManager::WatchAdToUnlock() {
  prefs().setInt(PrefKeys::UnlockedLevels, prefs().getInt(PrefKeys::UnlockedLevels) + 1);
  CheckLevelLocking();
  MarkPassedLevels();
}

// UnlockedLevels is left alone, so the level is locked again at the next visit. The index is not
// checked here; SelectLevel turns away numbers without a button before it asks for the ad.
void MenuManager::WatchAdToPlay(int i) {
  prefs().setInt(PrefKeys::SelectedLevel, i);
  startRoutine(LoadWithAd());
}

// Shared by the normal choice and the trial. SelectedLevel has to be set before this starts, since
// the routine takes no level number and ends by loading the same scene for all of them.
engine::Routine MenuManager::LoadWithAd() {
  if (StoreShopSpawnObject) engine::GameObject::destroy(StoreShopSpawnObject.get(), true);
  show(loadingPanel, true);
  co_await engine::waitForSeconds(kCoverSeconds);
  // Without an ad controller nobody would run the callback: go on to the salon at once.
  if (AdsManager::instance)
    AdsManager::instance->ShowInterstitialAfterBuffer(
        [self = engine::Ref<MenuManager>(this)] {
          // The callback holds a Ref instead of the bare pointer because it runs later, when the
          // menu may be gone; in that case no scene is loaded.
          if (self) self->ADCallLevelselect();
        },
        kAdBuffer);
  else
    ADCallLevelselect();
  co_await engine::nextFrame();
}

void MenuManager::ADCallLevelselect() { engine::Engine::current().scenes().loadScene(kSalonScene); }

// Both the menu and the shop screen are hidden, so the same call works from either. The level
// panel appears only when DelayTransition has run its course.
void MenuManager::GotoLevelSelection() {
  show(menuPanel, false);
  show(CustomizScreen, false);
  PlayTransition(0);
  PlayTap();
  if (AdsManager::instance) AdsManager::instance->LoadApplovinInterstitial(false);
  startRoutine(DelayTransition());
}

// The second transition starts after 2 s and the level panel is shown 0.2 s later, 2.2 s after the
// call in all.
engine::Routine MenuManager::DelayTransition() {
  co_await engine::waitForSeconds(1.0);
  co_await engine::waitForSeconds(1.0);
  PlayTransition(1);
  co_await engine::waitForSeconds(0.2);
  show(levelSelectionPanel, true);
}

// ---- wallet ----

void MenuManager::AmountAdd(int amountad) {
  // Held at the ends of the int range, and never below nothing.
  prefs().setInt(PrefKeys::Cash, std::max(0, saturatingAdd(prefs().getInt(PrefKeys::Cash), amountad)));
  // Saved at once, so cash just granted does not depend on a later save.
  prefs().save();
  UpdateCoinText();
}

// A price equal to the wallet is accepted and leaves 0; with 300 in cash a price of 500 changes
// nothing. A negative amount is refused because subtracting it would add cash. The refusal is
// silent, so a caller that must know whether it was paid has to compare the wallet itself.
void MenuManager::AmountDeduct(int amountDeduct) {
  const int cash = prefs().getInt(PrefKeys::Cash);
  if (amountDeduct >= 0 && cash >= amountDeduct) {
    prefs().setInt(PrefKeys::Cash, cash - amountDeduct);
    prefs().save();
  }
  UpdateCoinText();
}

// Reads the store each time instead of keeping a copy, so it has to be called after a change to
// the wallet. A negative balance is shown as 0.
void MenuManager::UpdateCoinText() {
  if (CustomizeCashTxt) CustomizeCashTxt->text = std::to_string(std::max(0, prefs().getInt(PrefKeys::Cash)));
}

void MenuManager::GetCash() {
  PlayTap();
  show(WatchAdToGet200Coins, true);
}

void MenuManager::NoNeed() {
  PlayTap();
  show(WatchAdToGet200Coins, false);
}

// The offer panel stays open while the ad is requested; the reward's callback closes it through
// NoNeed. The level number 0 plays no part in this reward.
void MenuManager::WatchAdToGetCash() {
  PlayTap();
  if (AdsManager::instance) AdsManager::instance->FetchAndCheckRewardedAd(rewardRequest("get_200", 0));
}

// The menu is looked up when the reward is paid, not when the request is made, because it may have
// been replaced or removed in between. The kind is captured by value, so it outlives the caller's
// string. A returned text is the message for the player; nullopt means nothing was granted.
RewardRequest MenuManager::rewardRequest(const std::string& kind, int level) {
  return RewardRequest{kind, level, [kind](int i) -> std::optional<std::string> {
                         MenuManager* menu = Instance.get();
                         if (!menu) {
                           engine::Log::error("AdsManager.GetReward: no menu controller for \"" + kind +
                                              "\"; nothing granted");
                           return std::nullopt;
                         }
                         if (kind == "UnlockLevelsAd") {
                           menu->WatchAdToUnlock();
                           return std::string("YOU HAVE UNLOCK NEW LEVEL..!!");
                         }
                         if (kind == "PlayLevelsAd") {
                           menu->WatchAdToPlay(i);
                           return std::string("YOU CAN NOW PLAY A TRIAL OF THIS LEVEL..!!");
                         }
                         // Any kind not matched above ends here and pays cash, so a new kind needs
                         // its own branch before this line.
                         menu->AmountAdd(kCashReward);
                         menu->NoNeed();
                         return std::string("YOU HAVE EARN 200 CASH..!!");
                       }};
}

// ---- sound ----

void MenuManager::CheckSounds() {
  // Anything below full volume counts as off: a stored 0.5 shows the sprite just as 0 does. The
  // toggles follow the same rule.
  show(noSoundSprite, prefs().getFloat(PrefKeys::SoundVolume, PrefKeys::kDefaultVolume) < 1.0f);
  show(noMusicSprite, prefs().getFloat(PrefKeys::MusicVolume, PrefKeys::kDefaultVolume) < 1.0f);
}

void MenuManager::ToggleSound() {
  if (SoundManager::instance) {
    const float volume = prefs().getFloat(PrefKeys::SoundVolume, PrefKeys::kDefaultVolume);
    // Only exactly 1 switches to 0; any other value, such as 0.5, goes to full. The tap comes
    // after the change, so it is requested under the new setting.
    SoundManager::instance->SetSoundVolume(volume == 1.0f ? 0.0f : 1.0f);
    SoundManager::instance->ButtonTap();
  }
  CheckSounds();
}

// Works like ToggleSound on the music volume. CheckSounds runs even without a sound controller and
// then shows the stored state unchanged.
void MenuManager::ToggleMusic() {
  if (SoundManager::instance) {
    const float volume = prefs().getFloat(PrefKeys::MusicVolume, PrefKeys::kDefaultVolume);
    SoundManager::instance->SetMusicVolume(volume == 1.0f ? 0.0f : 1.0f);
    SoundManager::instance->ButtonTap();
  }
  CheckSounds();
}

// ---- helpers ----

void MenuManager::PlayTransition(std::size_t which) const {
  // A number past the end of the list is ignored, so a menu wired with fewer transitions still
  // runs its other steps. This code uses 0, 1 and 2.
  if (which < Transition.size()) transition::ScreenTransition::start(Transition[which]);
}

bool MenuManager::manyFingers() { return engine::Engine::current().input().touchCount() > 1; }

void MenuManager::PlayTap() {
  if (SoundManager::instance) SoundManager::instance->ButtonTap();
}

// Runs during static initialisation, before any menu exists, which is why the instance is given as
// a function that reads Instance when called. The strings are separate from the C++ names, so
// renaming a member does not rename its entry.
static const bool registered = engine::reflect::type<MenuManager>("MenuManager")
                                   .instance([] { return MenuManager::Instance.get(); })
                                   .field("levelButtons", &MenuManager::levelButtons)
                                   .field("loadingPanel", &MenuManager::loadingPanel)
                                   .field("menuPanel", &MenuManager::menuPanel)
                                   .field("levelSelectionPanel", &MenuManager::levelSelectionPanel)
                                   .field("noSoundSprite", &MenuManager::noSoundSprite)
                                   .field("noMusicSprite", &MenuManager::noMusicSprite)
                                   .field("ratepanel", &MenuManager::ratepanel)
                                   .field("QuitPanel", &MenuManager::QuitPanel)
                                   .field("ExternalLinkPanel", &MenuManager::ExternalLinkPanel)
                                   .field("CustomizScreen", &MenuManager::CustomizScreen)
                                   .field("WatchAdToGet200Coins", &MenuManager::WatchAdToGet200Coins)
                                   .field("CustomizeCashTxt", &MenuManager::CustomizeCashTxt)
                                   .field("StoreShopSpawnObject", &MenuManager::StoreShopSpawnObject)
                                   .field("quitPanel", &MenuManager::quitPanel)
                                   .field("LoadingPanelForAd", &MenuManager::LoadingPanelForAd)
                                   .field("customizeScript", &MenuManager::customizeScript)
                                   .field("GoToMoreGame", &MenuManager::GoToMoreGame)
                                   .field("GoToPrivacy", &MenuManager::GoToPrivacy)
                                   .op("CheckLevelLocking", &MenuManager::CheckLevelLocking)
                                   .op("MarkPassedLevels", &MenuManager::MarkPassedLevels)
                                   .field("levelDoneMarks", &MenuManager::levelDoneMarks)
                                   .op("SelectLevel", &MenuManager::SelectLevel)
                                   .op("WatchAdToUnlock", &MenuManager::WatchAdToUnlock)
                                   .op("WatchAdToPlay", &MenuManager::WatchAdToPlay)
                                   .op("ADCallLevelselect", &MenuManager::ADCallLevelselect)
                                   .op("GotoLevelSelection", &MenuManager::GotoLevelSelection)
                                   .op("AmountAdd", &MenuManager::AmountAdd)
                                   .op("AmountDeduct", &MenuManager::AmountDeduct)
                                   .op("UpdateCoinText", &MenuManager::UpdateCoinText)
                                   .op("GetCash", &MenuManager::GetCash)
                                   .op("NoNeed", &MenuManager::NoNeed)
                                   .op("WatchAdToGetCash", &MenuManager::WatchAdToGetCash)
                                   .op("CheckSounds", &MenuManager::CheckSounds)
                                   .op("ToggleSound", &MenuManager::ToggleSound)
                                   .op("ToggleMusic", &MenuManager::ToggleMusic)
                                   .op("GoToCustomizePanel", &MenuManager::GoToCustomizePanel)
                                   .op("WaitForAdCall1", &MenuManager::WaitForAdCall1)
                                   .op("GotoCustomize", &MenuManager::GotoCustomize)
                                   .op("Backfromcustomize", &MenuManager::Backfromcustomize)
                                   .op("BackFromLevelSelection", &MenuManager::BackFromLevelSelection)
                                   .op("GiveItemReference", &MenuManager::GiveItemReference)
                                   .op("ShowQuitPanel", &MenuManager::ShowQuitPanel)
                                   .op("QuitApp", &MenuManager::QuitApp)
                                   .op("HideQuitPanel", &MenuManager::HideQuitPanel)
                                   .op("BufferAdCall1", &MenuManager::BufferAdCall1)
                                   .op("Rate", &MenuManager::Rate)
                                   .op("Privacy", &MenuManager::Privacy)
                                   .op("MoreGames", &MenuManager::MoreGames)
                                   .op("GoToLink", &MenuManager::GoToLink)
                                   .op("CloseExternalLinkPanel", &MenuManager::CloseExternalLinkPanel)
                                   .done();

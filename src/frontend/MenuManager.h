#pragma once
#include <string>
#include <vector>

#include "ads/RewardRequest.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Template.h"
#include "platform/packages/transitions/ScreenTransition.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class CustomizeScript;

// The main menu's controller: which level buttons are open, locked, unlockable or playable
// once as a trial; the way into the salon behind a loading cover and an interstitial; the
// wallet; the sound and music switches; the decor shop screen, the quit dialog, the rate-us
// panel and the outside-link confirmation. Rewards reach it through `Instance`.
class MenuManager : public engine::Behaviour {
public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  static inline engine::Ref<MenuManager> Instance;  // the live menu controller

  std::vector<ObjectRef> levelButtons;                      // one button a level, by level index
  ObjectRef loadingPanel;                                   // full-screen loading cover
  ObjectRef menuPanel;                                      // the main menu panel
  ObjectRef levelSelectionPanel;                            // the level selection panel
  ObjectRef noSoundSprite;                                  // mark: effects are off
  ObjectRef noMusicSprite;                                  // mark: music is off
  ObjectRef ratepanel;                                      // holds the rate-us panel
  ObjectRef QuitPanel;                                      // the quit dialog as a whole
  ObjectRef ExternalLinkPanel;                              // asks before an outside link opens
  ObjectRef CustomizScreen;                                 // the decor shop screen
  ObjectRef WatchAdToGet200Coins;                           // offer: a rewarded ad for 200 cash
  engine::Ref<engine::Text> CustomizeCashTxt;               // shows the wallet
  std::vector<transition::TransitionProfile> Transition;    // 0 opens level selection, 1 follows, 2 start and shop close
  engine::Template SpawnShop;                               // the salon decor shown behind the shop
  ObjectRef StoreShopSpawnObject;                           // run time: the decor made from SpawnShop
  ObjectRef quitPanel;                                      // the quit dialog's inner panel
  ObjectRef LoadingPanelForAd;                              // cover inside the quit dialog
  engine::Ref<CustomizeScript> customizeScript;             // run time: the decor shop beside this controller
  bool GoToMoreGame = false;                                // the link panel leads to more games
  bool GoToPrivacy = false;                                 // the link panel leads to the privacy policy
  std::vector<ObjectRef> levelDoneMarks;                    // a mark on each level button, by level index, shown once passed

  // Publishes the menu, applies locks and switches, pays the first-run cash and sets up the shop.
  void start() override;

  // ---- levels ----
  // Opens, marks and shines the level buttons by the highest unlocked level.
  void CheckLevelLocking();
  // Marks the levels the player has passed: every one below the highest unlocked level.
  void MarkPassedLevels();
  // A level button: plays an open level, or asks for the ad that unlocks or lends a locked one.
  void SelectLevel(int index);
  // The unlock reward: the next level opens (saved with the next save).
  void WatchAdToUnlock();
  // The trial reward: level `i` is played once while it stays locked.
  void WatchAdToPlay(int i);
  // Cover up, a wait, an interstitial chance, then the salon.
  engine::Routine LoadWithAd();
  // The salon replaces the menu.
  void ADCallLevelselect();
  // From the main menu to the level selection, behind two transitions.
  void GotoLevelSelection();
  engine::Routine DelayTransition();

  // ---- wallet ----
  // Adds cash and saves.
  void AmountAdd(int amountad);
  // Takes cash when there is enough, and saves; the display is refreshed in any case.
  void AmountDeduct(int amountDeduct);
  // Shows the wallet.
  void UpdateCoinText();
  // Opens the 200-cash offer.
  void GetCash();
  // Closes the 200-cash offer.
  void NoNeed();
  // Asks for the rewarded ad that pays 200 cash.
  void WatchAdToGetCash();
  // The rewarded request of the menu's favour `kind` ("UnlockLevelsAd", "PlayLevelsAd" for
  // level `level`, "get_200"): what it pays finds the menu controller live when the ad pays.
  static RewardRequest rewardRequest(const std::string& kind, int level);

  // ---- sound ----
  // The off marks follow the stored volumes.
  void CheckSounds();
  // Switches the effects on or off.
  void ToggleSound();
  // Switches the music on or off.
  void ToggleMusic();

  // ---- decor shop ----
  // From the main menu into the shop, behind the cover and an interstitial chance.
  void GoToCustomizePanel();
  engine::Routine LoadingDelay();
  // The shop opens once the interstitial chance is over.
  void WaitForAdCall1();
  // From the level selection into the shop, at once.
  void GotoCustomize();
  // Back from the shop to the main menu.
  void Backfromcustomize();
  // The level selection's back button (and the Back key there): back to the main menu panel.
  void BackFromLevelSelection();
  // Hands the preview decor's objects and surfaces to the shop, and ends a trial taken before.
  void GiveItemReference();

  // ---- quit dialog, rate-us and links ----
  // Opens the quit dialog.
  void ShowQuitPanel();
  // Leaves the game.
  void QuitApp();
  // Closes the quit dialog, after an interstitial chance.
  void HideQuitPanel();
  engine::Routine AdCallQuitPanel();
  // The quit dialog goes once the interstitial chance is over.
  void BufferAdCall1();
  // Opens the rate-us panel.
  void Rate();
  // Asks before the privacy policy opens.
  void Privacy();
  // Asks before the publisher's other games open.
  void MoreGames();
  // The link panel's confirm button: opens the link it was asked for.
  void GoToLink();
  // Closes the link panel.
  void CloseExternalLinkPanel();

private:
  // Starts a screen transition with one of the three profiles.
  void PlayTransition(std::size_t which) const;
  // The medium rectangle beside the quit and rate-us dialogs.
  void ShowMREC() const;
  void HideMREC() const;
  // True while more than one finger is on the screen (the guarded buttons ignore the press).
  static bool manyFingers();
  // Plays the button tap when a sound controller lives.
  static void PlayTap();
};

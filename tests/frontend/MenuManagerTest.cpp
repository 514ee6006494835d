/*
 * Drives the loaded main menu through its public handlers and judges it by what it leaves in the
 * store, on the panels, in the log and in the list of recorded ad calls. Start-up reads the store,
 * so a test that needs special prefs or a recording ad controller prepares them before load().
 * Waits run on the fixture's manual clock: runFor() plays out the delays, finishAttempt() ends a
 * pending interstitial, and endOfFrame() lets a requested scene become the active one. Handlers
 * are called directly, so a hidden or covered button can still be exercised.
 */
#include <gmock/gmock.h>

#include <limits>
#include <vector>

#include "MenuFixture.h"
#include "frontend/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/UI.h"
#include "platform/packages/shine/ShineEffect.h"

using ::testing::ElementsAre;

namespace {

// Which of children 1, 2 and 3 a level button shows, as "123" with a dot for a hidden one.
std::string marks(const engine::Ref<engine::GameObject>& button) {
  std::string out;
  // Child 0 is skipped. The test reads each child's own flag, so a hidden parent panel does not
  // change the result: children 1 and 3 active give "1.3".
  for (int k = 1; k <= 3; ++k) out += button->child(k)->activeSelf() ? char('0' + k) : '.';
  return out;
}

bool shines(const engine::Ref<engine::GameObject>& button) {
  // The component is used unchecked, so a button passed here must carry a ShineEffect.
  return button->getComponent<shine::ShineEffect>()->enabled();
}

}  // namespace

TEST_F(MenuTest, AFreshStartOpensLevelZeroAndPaysTheFirstCashOnce) {
  MenuManager& m = load();
  ASSERT_EQ(m.levelButtons.size(), 20u);
  EXPECT_EQ(marks(m.levelButtons[0]), "...");
  EXPECT_EQ(marks(m.levelButtons[1]), "12.");  // locked, unlockable with an ad
  for (std::size_t i = 2; i < 20; ++i) EXPECT_EQ(marks(m.levelButtons[i]), "1.3") << i;  // the scene's own state
  EXPECT_TRUE(shines(m.levelButtons[0]));
  EXPECT_FALSE(shines(m.levelButtons[1]));
  EXPECT_EQ(pref(PrefKeys::Cash), 500);
  EXPECT_EQ(m.CustomizeCashTxt->text, "500");
  EXPECT_EQ(pref(PrefKeys::PlayCutScene), 1);
  // The next start pays nothing more.
  load();
  // A second payment would show here as 1000.
  EXPECT_EQ(pref(PrefKeys::Cash), 500);
}

TEST_F(MenuTest, AWatchAdUnlockOpensTheNextButtonAndMovesTheShine) {
  MenuManager& m = load();
  m.WatchAdToUnlock();
  EXPECT_EQ(pref(PrefKeys::UnlockedLevels), 1);
  EXPECT_EQ(marks(m.levelButtons[1]), "...");
  EXPECT_EQ(marks(m.levelButtons[2]), "12.");
  EXPECT_TRUE(shines(m.levelButtons[1]));
  EXPECT_TRUE(shines(m.levelButtons[0]));  // until the scene reloads
  load();
  // The reload builds the menu again, so the buttons are reached through Instance and not through
  // the earlier m.
  EXPECT_FALSE(shines(MenuManager::Instance->levelButtons[0]));
}

TEST_F(MenuTest, WithEveryLevelOpenNoButtonOffersAnUnlock) {
  // Twenty buttons are numbered 0 to 19, so 19 opens the last one and leaves no next button to
  // mark "12.".
  setPref(PrefKeys::UnlockedLevels, 19);
  MenuManager& m = load();
  for (const auto& b : m.levelButtons) EXPECT_EQ(marks(b), "...");
  EXPECT_TRUE(shines(m.levelButtons[19]));
}

TEST_F(MenuTest, AStoredUnlockOutsideTheButtonsShowsWhatTheButtonsCanHoldWithALogLine) {
  struct Case {
    int stored;
    int highestOpen;
  };
  // Stored values are held to the range 0 to 19 for display: 57 opens up to button 19, and -4
  // still leaves button 0 open.
  for (const Case c : {Case{57, 19}, Case{-4, 0}}) {
    setPref(PrefKeys::UnlockedLevels, c.stored);
    // Taken anew on each pass and before load(), so that only this start's log lines are counted.
    const std::size_t since = engine::Log::nextSerial();
    MenuManager& m = load();
    EXPECT_EQ(logCount("\"UnlockedLevels\" = " + std::to_string(c.stored), since), 1) << c.stored;
    EXPECT_EQ(marks(m.levelButtons[std::size_t(c.highestOpen)]), "...") << c.stored;
    EXPECT_TRUE(shines(m.levelButtons[std::size_t(c.highestOpen)])) << c.stored;
    m.SelectLevel(c.highestOpen);  // playable, not an ad request
    EXPECT_EQ(pref(PrefKeys::SelectedLevel), c.highestOpen);
  }
}

TEST_F(MenuTest, ALockedButtonAsksForTheUnlockAdOnlyWhenItIsTheNextLevel) {
  withAds();
  // Levels 0 to 2 are open, which makes 3 the next one: it asks for the unlock ad, while 7 lies
  // further on and gets the ad for a single play.
  setPref(PrefKeys::UnlockedLevels, 2);
  setPref(PrefKeys::SelectedLevel, 1);
  MenuManager& m = load();
  // Drops whatever start-up recorded, so the exact list below holds only the calls made by the
  // buttons.
  ads->calls.clear();
  m.SelectLevel(3);
  m.SelectLevel(7);
  EXPECT_THAT(ads->calls, ElementsAre("rewarded UnlockLevelsAd 3", "rewarded PlayLevelsAd 7"));
  EXPECT_EQ(pref(PrefKeys::SelectedLevel), 1);
  EXPECT_FALSE(on(m.loadingPanel));
}

TEST_F(MenuTest, AnOpenLevelGoesToTheSalonAfterTheCoverAndTheInterstitialChance) {
  withAds();
  MenuManager& m = load();
  ads->calls.clear();
  m.SelectLevel(0);
  EXPECT_TRUE(on(m.loadingPanel));
  EXPECT_FALSE(m.StoreShopSpawnObject);  // the preview decor goes before the salon loads
  // The two runs bracket the delay: nothing is asked by 3.7 seconds, and the interstitial has been
  // asked by 3.9.
  runFor(3.7);
  EXPECT_TRUE(ads->calls.empty());
  runFor(0.2);
  EXPECT_THAT(ads->calls, ElementsAre("interstitial 0.5"));
  EXPECT_EQ(activeScene(), "MainMenu");  // waits for the attempt, however long it takes
  runFor(5);
  ads->finishAttempt();
  engine.scenes().endOfFrame();
  EXPECT_EQ(activeScene(), "Gameplay 1");
}

TEST_F(MenuTest, ATrialWaitsBehindTheRewardPopUpThenPlaysTheLockedLevel) {
  withAds();
  MenuManager& m = load();
  ads->calls.clear();
  // The reward's pop-up holds game time while it is open.
  m.WatchAdToPlay(6);
  // With game time stopped, twenty seconds of running use up none of the wait. The full delay is
  // still due once the scale returns to 1.
  engine.time().timeScale = 0.0f;
  EXPECT_TRUE(on(m.loadingPanel));
  runFor(20);
  EXPECT_TRUE(ads->calls.empty());
  engine.time().timeScale = 1.0f;
  runFor(3.7);
  EXPECT_TRUE(ads->calls.empty());
  runFor(0.2);
  ASSERT_THAT(ads->calls, ElementsAre("interstitial 0.5"));
  ads->finishAttempt();
  engine.scenes().endOfFrame();
  EXPECT_EQ(activeScene(), "Gameplay 1");
  EXPECT_EQ(pref(PrefKeys::SelectedLevel), 6);
  // The trial selects level 6 but opens nothing: the unlock count stays at 0.
  EXPECT_EQ(pref(PrefKeys::UnlockedLevels), 0);
}

TEST_F(MenuTest, WithoutAnAdControllerTheMenuStillReachesTheSalonAndTheShop) {
  MenuManager& m = load();
  m.GoToCustomizePanel();
  // No controller means no attempt to wait for, so the delay alone brings up the shop.
  runFor(3.9);
  EXPECT_TRUE(on(m.CustomizScreen));
  EXPECT_FALSE(on(m.loadingPanel));
  m.SelectLevel(0);
  runFor(3.9);
  engine.scenes().endOfFrame();
  EXPECT_EQ(activeScene(), "Gameplay 1");
}

TEST_F(MenuTest, TheWalletRefusesADeductionItCannotPayAndOnlyRefreshes) {
  MenuManager& m = load();
  // A planted text shows that the refused deduction still rewrites the label.
  m.CustomizeCashTxt->text = "stale";
  m.AmountDeduct(600);
  EXPECT_EQ(pref(PrefKeys::Cash), 500);
  EXPECT_EQ(m.CustomizeCashTxt->text, "500");
  // A deduction equal to the balance is allowed and ends at exactly 0.
  m.AmountDeduct(500);
  EXPECT_EQ(pref(PrefKeys::Cash), 0);
  // The 200-cash reward: the wallet grows and the offer closes.
  m.GetCash();
  EXPECT_TRUE(on(m.WatchAdToGet200Coins));
  m.AmountAdd(200);
  m.NoNeed();
  EXPECT_EQ(m.CustomizeCashTxt->text, "200");
  EXPECT_FALSE(on(m.WatchAdToGet200Coins));
}

TEST_F(MenuTest, TheWalletHoldsAtTheEndsOfItsRangeAndNeverGoesBelowZero) {
  MenuManager& m = load();
  struct Case {
    int stored;  // what an edited or damaged store holds
    int add;     // the menu's add (positive) or deduction (negative: AmountDeduct of its size)
    int after;
  };
  // The sum 2147483600 + 500 passes the int maximum and is held there; -50 + 20 gives -30 and is
  // raised to 0. The last row would pass the int minimum if subtracted, but is refused, so even a
  // negative wallet stays as stored.
  const std::vector<Case> cases = {
      {2147483600, 500, std::numeric_limits<int>::max()},
      {-50, 20, 0},
      {100, -150, 100},  // a deduction it cannot pay leaves the wallet
      {-2147483000, -1000, -2147483000},
  };
  for (const Case& c : cases) {
    // Written after load(), because start-up would mend a negative wallet before the handler saw
    // it.
    engine::Prefs::instance().setInt(PrefKeys::Cash, c.stored);
    if (c.add >= 0) m.AmountAdd(c.add);
    else m.AmountDeduct(-c.add);
    EXPECT_EQ(pref(PrefKeys::Cash), c.after) << c.stored << " + " << c.add;
  }
  // A negative deduction pays nothing out.
  engine::Prefs::instance().setInt(PrefKeys::Cash, std::numeric_limits<int>::max());
  m.AmountDeduct(-10);
  EXPECT_EQ(pref(PrefKeys::Cash), std::numeric_limits<int>::max());
}

TEST_F(MenuTest, ANegativeStoredWalletShowsZeroAndIsMendedWithALine) {
  // With this set the 500 of a fresh start is not paid, so the wallet ends at the mended 0.
  engine::Prefs::instance().setInt(PrefKeys::GiveCash1, 1);
  engine::Prefs::instance().setInt(PrefKeys::Cash, -300);
  const std::size_t since = engine::Log::nextSerial();
  MenuManager& m = load();
  EXPECT_EQ(pref(PrefKeys::Cash), 0);
  EXPECT_EQ(m.CustomizeCashTxt->text, "0");
  EXPECT_EQ(logCount("stored \"cash\" = -300 is below 0", since), 1);
}

TEST_F(MenuTest, TheSwitchesTurnOffOnlyFromFullVolume) {
  struct Case {
    float stored;
    float after;
    bool markShown;
  };
  // Anything below full counts as off: 0.5 shows the mark on loading, and the switch raises it to
  // 1 instead of muting.
  for (const Case c : {Case{1.0f, 0.0f, true}, Case{0.0f, 1.0f, false}, Case{0.5f, 1.0f, false}}) {
    engine::Prefs::instance().setFloat(PrefKeys::SoundVolume, c.stored);
    engine::Prefs::instance().setFloat(PrefKeys::MusicVolume, c.stored);
    MenuManager& m = load();
    EXPECT_EQ(on(m.noSoundSprite), c.stored < 1.0f);
    m.ToggleSound();
    m.ToggleMusic();
    EXPECT_EQ(engine::Prefs::instance().getFloat(PrefKeys::SoundVolume), c.after) << c.stored;
    EXPECT_EQ(engine::Prefs::instance().getFloat(PrefKeys::MusicVolume), c.after) << c.stored;
    EXPECT_EQ(on(m.noSoundSprite), c.markShown) << c.stored;
    EXPECT_EQ(on(m.noMusicSprite), c.markShown) << c.stored;
  }
}

TEST_F(MenuTest, TwoFingersMakeTheGuardedButtonsDoNothing) {
  MenuManager& m = load();
  engine.input().touch(0, engine::TouchPhase::Began, {100, 100});
  engine.input().touch(1, engine::TouchPhase::Began, {300, 300});
  step();
  // The refusals below prove nothing unless both fingers are registered, so the test stops here
  // otherwise.
  ASSERT_EQ(engine.input().touchCount(), 2);
  m.ShowQuitPanel();
  EXPECT_FALSE(on(m.QuitPanel));
  m.GoToCustomizePanel();
  EXPECT_TRUE(on(m.menuPanel));
  EXPECT_FALSE(on(m.loadingPanel));
  m.QuitApp();
  engine.scenes().endOfFrame();
  EXPECT_EQ(activeScene(), "MainMenu");
  // Opened by hand, since ShowQuitPanel() is refused while two fingers are down.
  m.QuitPanel->setActive(true);
  m.HideQuitPanel();
  // Longer than the 7.2 seconds in which the accepted press below closes the dialog, so a press
  // that got through would show.
  runFor(8);
  EXPECT_TRUE(on(m.quitPanel));
  // One finger: the same buttons work.
  engine.input().touch(1, engine::TouchPhase::Ended, {300, 300});
  step(2);
  m.HideQuitPanel();
  EXPECT_TRUE(on(m.LoadingPanelForAd));
  runFor(7.2);
  EXPECT_FALSE(on(m.QuitPanel));
}

TEST_F(MenuTest, TheQuitDialogClosesOnlyWhenItsInterstitialChanceIsOver) {
  withAds();
  MenuManager& m = load();
  ads->calls.clear();
  m.ShowQuitPanel();
  EXPECT_TRUE(on(m.QuitPanel));
  // QuitPanel and quitPanel are separate members that differ only in case; both are checked.
  EXPECT_TRUE(on(m.quitPanel));
  EXPECT_THAT(ads->calls, ElementsAre("hide banner"));
  m.HideQuitPanel();
  runFor(0.35);
  EXPECT_EQ(ads->calls.back(), "load");
  // That makes 7.15 seconds since the press: the ad load was asked within the first 0.35, the
  // interstitial by now.
  runFor(6.8);
  EXPECT_EQ(ads->calls.back(), "interstitial 0.5");
  EXPECT_TRUE(on(m.QuitPanel));
  ads->finishAttempt();
  // The dialog closes inside finishAttempt() itself, with no further frame, and the banner
  // returns.
  EXPECT_FALSE(on(m.QuitPanel));
  EXPECT_EQ(ads->calls.back(), "banner");
}

TEST_F(MenuTest, TheLinkPanelRemembersWhichLinkItLeadsTo) {
  MenuManager& m = load();
  m.Privacy();
  // Each opener sets its own flag and clears the other, so the shared panel has one destination at
  // a time; GoToLink() clears both.
  EXPECT_TRUE(m.GoToPrivacy);
  EXPECT_FALSE(m.GoToMoreGame);
  m.MoreGames();
  EXPECT_TRUE(m.GoToMoreGame);
  EXPECT_FALSE(m.GoToPrivacy);
  EXPECT_TRUE(on(m.ExternalLinkPanel));
  m.GoToLink();
  EXPECT_FALSE(m.GoToMoreGame || m.GoToPrivacy);
  EXPECT_FALSE(on(m.ExternalLinkPanel));
}

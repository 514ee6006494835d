// The message pop-up: its two button forms, the time it stops, its single instance.
#include <gtest/gtest.h>

#include "../ads/AdsFixture.h"
#include "content/MessagePopUp.h"
#include "frontend/PopUpManager.h"
#include "platform/engine/UI.h"

class PopUpManagerTest : public AdsTest {
protected:
  PopUpManager& popUp() { return *PopUpManager::instance; }
  bool shown(const engine::Ref<engine::GameObject>& o) const { return on(o); }
};

// The two flags of OpenPopup show separate controls: the third argument drives nobtn, the fourth
// drives NoNeedBtn and WatchAdToGet200CoinsBtn as a pair.
TEST_F(PopUpManagerTest, TheOfferPairGivesWayToTheCloseButtonAndClosingAlwaysLeavesFullSpeed) {
  boot();
  step();
  // Half speed matches neither value checked below, so the 0 after opening and the 1 after closing
  // must both be written by the pop-up. Closing does not bring back the 0.5.
  engine.time().timeScale = 0.5f;  // the game was slowed or paused by other means
  popUp().OpenPopup("YOU DON'T HAVE ENOUGH CASH..!!", "SORRY.!!", false, true);
  EXPECT_TRUE(shown(popUp().popUpPanel));
  EXPECT_EQ(popUp().heading->text, "SORRY.!!");
  EXPECT_EQ(popUp().message->text, "YOU DON'T HAVE ENOUGH CASH..!!");
  EXPECT_TRUE(shown(popUp().WatchAdToGet200CoinsBtn));
  EXPECT_TRUE(shown(popUp().NoNeedBtn));
  EXPECT_FALSE(shown(popUp().nobtn));
  EXPECT_EQ(engine.time().timeScale, 0.0f);

  // Declining the offer only swaps the buttons. The panel stays open until nobtn is tapped.
  tapButton(popUp().NoNeedBtn);
  EXPECT_TRUE(shown(popUp().popUpPanel));
  EXPECT_FALSE(shown(popUp().WatchAdToGet200CoinsBtn));
  EXPECT_FALSE(shown(popUp().NoNeedBtn));
  EXPECT_TRUE(shown(popUp().nobtn));

  tapButton(popUp().nobtn);
  EXPECT_FALSE(shown(popUp().popUpPanel));
  EXPECT_EQ(engine.time().timeScale, 1.0f);

  // The flags are independent: both on shows all three, both off none.
  popUp().OpenPopup("m", "h", true, true);
  EXPECT_TRUE(shown(popUp().nobtn) && shown(popUp().NoNeedBtn) && shown(popUp().WatchAdToGet200CoinsBtn));
  popUp().OpenPopup("m", "h", false, false);
  EXPECT_FALSE(shown(popUp().nobtn) || shown(popUp().NoNeedBtn) || shown(popUp().WatchAdToGet200CoinsBtn));
}

TEST_F(PopUpManagerTest, TheWatchButtonAsksForTheCashRewardAndAnUnservedRequestLeavesThePopUpAsItWas) {
  AdsManager& ads = bootAndSettle();
  popUp().OpenPopup("YOU DON'T HAVE ENOUGH CASH..!!", "SORRY.!!", false, true);
  // The network goes away after start-up has settled, so only the reward request meets it.
  device::Network::setReachability(device::Reachability::NotReachable);
  tapButton(popUp().WatchAdToGet200CoinsBtn);
  EXPECT_EQ(ads.sName, "");
  EXPECT_TRUE(on(ads.NoAdAvailablePanel));
  EXPECT_TRUE(shown(popUp().popUpPanel));
  EXPECT_TRUE(shown(popUp().WatchAdToGet200CoinsBtn));

  device::Network::reset();
  // OpenPopup is not called again: the failed request left the panel and its button up, so the
  // same button can be tapped once the network is back.
  tapButton(popUp().WatchAdToGet200CoinsBtn);
  EXPECT_EQ(ads.sName, "get_200");
}

TEST_F(PopUpManagerTest, ACopyInALaterSceneRemovesItself) {
  boot();
  step();
  PopUpManager* first = PopUpManager::instance.get();
  addScene("Later", [] { content::buildPopUpManager(); });
  engine.scenes().loadScene("Later");
  // These frames give the copy time to remove itself before the managers are counted.
  step(2);
  EXPECT_EQ(PopUpManager::instance.get(), first);
  int managers = 0;
  // The instance check alone would miss a copy that lingers without becoming the instance, so the
  // managers on root objects are counted too.
  for (const auto& root : engine.roots())
    if (root->getComponent<PopUpManager>()) ++managers;
  EXPECT_EQ(managers, 1);
}

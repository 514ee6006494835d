// The banner and the medium rectangle: what the game asks for against what has loaded, the
// banner's retries and the click limit.
#include <gtest/gtest.h>

#include <vector>

#include "AdFormatsFixture.h"

namespace {

using BannerTest = AdFormatsTest;

// `IsbannerShowing` records what the game asked for, not what is on screen. The backdrop needs
// both the wish and a loaded banner, or an empty strip would stand at the bottom.
TEST_F(BannerTest, ShowBeforeLoadKeepsTheBackdropDownUntilTheBannerArrives) {
  boot();
  ASSERT_TRUE(AdsManager::IsBannerCallBacksInitialize);
  EXPECT_EQ(mediation->viewPosition(AdFormat::Banner, ads().BannerID), services::AdViewPosition::BottomCenter);
  EXPECT_EQ(mediation->viewExtra(AdFormat::Banner, ads().BannerID, "adaptive_banner"), "true");

  ads().ShowBanner();
  EXPECT_TRUE(ads().IsbannerShowing);
  EXPECT_FALSE(backdrop()) << "a backdrop with no banner on it";

  // The load asked for during boot() is still open; the fill answers it, and the frames after it
  // deliver the loaded event.
  mediation->setFill(AdFormat::Banner, true);
  step(2);
  EXPECT_TRUE(ads().isBannerLoaded);
  EXPECT_TRUE(on(AdFormat::Banner));
  EXPECT_TRUE(backdrop());

  // Hiding keeps the loaded banner, so the next show brings it and its backdrop back at once, with
  // no frame in between.
  ads().HideBanner();
  EXPECT_FALSE(on(AdFormat::Banner));
  EXPECT_FALSE(backdrop());
  ads().ShowBanner();
  EXPECT_TRUE(on(AdFormat::Banner));
  EXPECT_TRUE(backdrop());
}

TEST_F(BannerTest, HideWhileLoadingHidesTheBannerTheMomentItLoads) {
  boot();
  ads().ShowBanner();
  // The wish is withdrawn while the load is still open, so the loaded event has to look at the
  // latest wish and not at the one in force when the load began.
  ads().HideBanner();
  mediation->setFill(AdFormat::Banner, true);
  step(2);
  EXPECT_TRUE(ads().isBannerLoaded);
  EXPECT_FALSE(on(AdFormat::Banner));
  EXPECT_FALSE(backdrop());
  // Wanted again later, it shows without another load.
  ads().ShowBanner();
  EXPECT_TRUE(on(AdFormat::Banner));
  EXPECT_EQ(mediation->loadsRequested(AdFormat::Banner), 1u);
}

TEST_F(BannerTest, FailedLoadsAreRetriedThreeTimesTwentyFiveSecondsApartThenNoMore) {
  boot();
  ASSERT_EQ(mediation->loadsRequested(AdFormat::Banner), 1u);
  // The first load was asked for during boot() and fails only from here on. The first 25 s gap
  // therefore runs from this moment, which is the first entry of the list.
  mediation->setFill(AdFormat::Banner, false);
  // When each load was asked for, in game time, over three minutes of failures.
  std::vector<double> loadTimes = {engine.time().time};
  // The retries fall at about 25, 50 and 75 s, which leaves more than 100 s of the three minutes
  // in which a fourth one would be noticed.
  for (int frame = 0; frame < 180 * 60; ++frame) {
    step();
    // The list holds one entry per load seen so far, so a larger request count means that a load
    // was asked for in this frame.
    if (mediation->loadsRequested(AdFormat::Banner) > loadTimes.size()) loadTimes.push_back(engine.time().time);
  }
  ASSERT_EQ(loadTimes.size(), 4u) << "three retries, none after the fourth failure";
  // Each failure answers a frame after its load; the retry follows it by 5 + 20 s.
  for (std::size_t i = 1; i < loadTimes.size(); ++i) EXPECT_NEAR(loadTimes[i] - loadTimes[i - 1], 25.0, 0.05);
  EXPECT_EQ(ads().bannerRetryAttempt, 3);
  EXPECT_FALSE(ads().isBannerLoaded);
  EXPECT_TRUE(ads().isBannerAllowedToLoadAd);
}

TEST_F(BannerTest, BannerRevenueAndClicksAreReported) {
  boot();
  // Network and revenue are set before the fill, so the ad that arrives already carries them.
  mediation->setNetwork(AdFormat::Banner, "Google AdMob");
  mediation->setRevenue(AdFormat::Banner, 0.0123456789);
  mediation->setFill(AdFormat::Banner, true);
  ads().ShowBanner();
  step(3);
  ASSERT_EQ(eventCount("ad_impression"), 1);
  // This refers to an element of the event list, so it is read before the click below adds more
  // events, which may move the list's elements.
  const services::LoggedEvent& impression = analytics->events().back();
  ASSERT_NE(impression.parameter("value"), nullptr);
  EXPECT_EQ(std::get<double>(impression.parameter("value")->value), 0.0123456789);
  EXPECT_EQ(std::get<std::string>(impression.parameter("ad_format")->value), "banner");

  ASSERT_TRUE(mediation->click(AdFormat::Banner));
  step();
  EXPECT_EQ(eventCount("ad_banner_clicked"), 1);
  EXPECT_EQ(eventCount("user_clicked_ad"), 1);
  EXPECT_EQ(ads().clickcounter, 1);
}

using MrecTest = AdFormatsTest;

// With its switch off the format stops at its gate: no view is created, no callback is registered,
// and a later show neither loads nor records a wish.
TEST_F(MrecTest, IsNeverMadeWithItsRemoteSwitchAtTheDefault) {
  boot();
  EXPECT_FALSE(ads().show_mrec_ad);
  EXPECT_FALSE(AdsManager::IsMrecCallBacksInitialize);
  ads().ShowMREC();
  mediation->setFill(AdFormat::Mrec, true);
  step(2);
  EXPECT_FALSE(mediation->viewPosition(AdFormat::Mrec, ads().MRECId).has_value());
  EXPECT_EQ(mediation->loadsRequested(AdFormat::Mrec), 0u);
  EXPECT_FALSE(ads().isMRECShowing);
}

TEST_F(MrecTest, ShowWithNothingLoadedLoadsAndShowsOnArrival) {
  // Set before boot(), so that the fetched value is in force when the rectangle's start looks at
  // it, 1.5 s after the mediation is up.
  remoteConfig->setRemote("show_mrec_ad", "true");
  boot();
  ASSERT_TRUE(AdsManager::IsMrecCallBacksInitialize);
  EXPECT_EQ(mediation->viewPosition(AdFormat::Mrec, ads().MRECId), services::AdViewPosition::BottomLeft);
  EXPECT_EQ(mediation->loadsRequested(AdFormat::Mrec), 0u) << "the box ad loads only when first wanted";

  // Unlike the banner, which loads as it starts, the rectangle makes its first request here; the
  // wish stays recorded until the ad arrives.
  ads().ShowMREC();
  EXPECT_TRUE(ads().isMRECShowing);
  EXPECT_EQ(mediation->loadsRequested(AdFormat::Mrec), 1u);
  mediation->setFill(AdFormat::Mrec, true);
  step(2);
  EXPECT_TRUE(ads().isMrecAlreadyLoaded());
  EXPECT_TRUE(on(AdFormat::Mrec));

  ads().HideMREC();
  EXPECT_FALSE(on(AdFormat::Mrec));
}

// The rectangle has no timed retry. The 300 s wait is far longer than the banner's whole series of
// retries, and only another ShowMREC() asks again.
TEST_F(MrecTest, AFailedLoadIsTriedAgainByTheNextShowOnly) {
  remoteConfig->setRemote("show_mrec_ad", "true");
  boot();
  mediation->setFill(AdFormat::Mrec, false);
  ads().ShowMREC();
  step(2);
  EXPECT_FALSE(ads().mrecAdLoaded);
  runFor(300.0);
  EXPECT_EQ(mediation->loadsRequested(AdFormat::Mrec), 1u);
  ads().ShowMREC();
  EXPECT_EQ(mediation->loadsRequested(AdFormat::Mrec), 2u);
}

TEST_F(MrecTest, TheClickLimitHidesBannerAndMediumRectangleAtOnce) {
  remoteConfig->setRemote("show_mrec_ad", "true");
  boot();
  for (const AdFormat f : {AdFormat::Banner, AdFormat::Mrec}) {
    // Only clicks on this network count towards the limit; with another name the ten clicks below
    // would change nothing.
    mediation->setNetwork(f, "Google AdMob");
    mediation->setFill(f, true);
  }
  ads().ShowBanner();
  ads().ShowMREC();
  step(2);
  ASSERT_TRUE(on(AdFormat::Banner));
  ASSERT_TRUE(on(AdFormat::Mrec));

  // Both formats share one counter: nine clicks on the banner and one on the rectangle make ten,
  // and the tenth takes both down, whichever of them it fell on.
  for (int click = 0; click < 9; ++click) {
    mediation->click(AdFormat::Banner);
    step();
  }
  EXPECT_TRUE(on(AdFormat::Banner)) << "nine clicks are below the limit";
  mediation->click(AdFormat::Mrec);
  step();
  EXPECT_FALSE(on(AdFormat::Banner));
  EXPECT_FALSE(on(AdFormat::Mrec));
  EXPECT_FALSE(backdrop());
  EXPECT_FALSE(ads().IsbannerShowing);
  EXPECT_FALSE(ads().isMRECShowing);

  // While the pause lasts, asking again shows nothing.
  ads().ShowBanner();
  ads().ShowMREC();
  EXPECT_FALSE(on(AdFormat::Banner));
  EXPECT_FALSE(on(AdFormat::Mrec));
  EXPECT_FALSE(backdrop());
}

}  // namespace

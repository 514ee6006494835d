// The rate-us panel: stars, the rate button's store link, and the close through an
// interstitial chance.
#include <gtest/gtest.h>

#include <memory>

#include "../ads/AdsFixture.h"
#include "frontend/Rating1.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Texture.h"
#include "platform/engine/UI.h"

using engine::GameObject;

class Rating1Test : public AdsTest {
protected:
  void SetUp() override {
    AdsTest::SetUp();
    // The builder runs when the scene loads, so `rating` is null before openRate() and points to a
    // new panel after each load.
    addScene("Rate", [this] {
      GameObject* root = GameObject::create("RateUs");
      rating = root->addComponent<Rating1>();
      rating->rateUs = root;
      root->addComponent<engine::Animation>();
      rating->ratePanel = GameObject::create("ratePanel", root);
      rating->loadingPanelForAd = GameObject::create("loadingPanelForAd", root);
      rating->rateUsButton = GameObject::create("rateUsButton", root);
      // The sprites carry no picture. They only need to be two distinct objects, because stars()
      // tells filled from empty by comparing pointers.
      rating->filled = std::make_shared<engine::Sprite>();
      rating->Empty = std::make_shared<engine::Sprite>();
      for (int s = 0; s < Rating1::kStars; ++s) {
        GameObject* star = GameObject::create("Star" + std::to_string(s), rating->ratePanel.get());
        star->addComponent<engine::Image>();
        // Glow has to be the star's first child, since the test reads it back as child(0).
        GameObject::create("Glow", star);
        rating->Stars.push_back(star);
      }
    });
  }
  // Which stars show the filled sprite, as a row of 1s and 0s.
  std::string stars() const {
    std::string row;
    for (const auto& s : rating->Stars) row += s->getComponent<engine::Image>()->sprite == rating->filled ? '1' : '0';
    return row;
  }
  // Completes the scene load before running a frame, so `rating` is set and the panel has had its
  // first frame when this returns.
  void openRate() {
    engine.scenes().loadScene("Rate");
    engine.scenes().endOfFrame();
    step();
  }

  Rating1* rating = nullptr;  // the panel under test
};

TEST_F(Rating1Test, StarsFillUpToTheOneSelected) {
  openRate();
  // Star indexes start at 0, so selecting 4 fills five stars and selecting 0 fills one.
  rating->StarSelected(4);
  EXPECT_EQ(stars(), "11111");
  EXPECT_TRUE(on(rating->rateUsButton));
  EXPECT_FALSE(rating->rateUs->getComponent<engine::Animation>()->enabled());
  rating->StarSelected(0);
  EXPECT_EQ(stars(), "10000");
  rating->StarSelected(4);
  // Going down from 4 to 1 must empty stars 2 to 4 again and switch off their glow, not just fill
  // stars 0 and 1.
  rating->StarSelected(1);
  EXPECT_EQ(stars(), "11000");
  EXPECT_FALSE(on(rating->Stars[3]->child(0)));
  rating->StarSelected(7);  // no such star
  EXPECT_EQ(stars(), "11000");
}

TEST_F(Rating1Test, TheRateButtonOpensTheStorePageOnAndroidOnlyAndAlwaysClosesThePanel) {
  for (const auto platform : {device::RuntimePlatform::Desktop, device::RuntimePlatform::IPhonePlayer,
                              device::RuntimePlatform::Android}) {
    // Each pass starts the game afresh and sets the platform and identifier before booting, so the
    // links counted below belong to one platform.
    restart();
    device::Device::reset();
    device::Application::setPlatform(platform);
    device::Application::setIdentifier("com.studio.salon");
    bootAndSettle();
    openRate();
    // Selecting 3 gives the row 11110. The 11000 seen after RateUs() therefore shows that the
    // button also puts the row back to two stars, whether or not a link was opened.
    rating->StarSelected(3);
    rating->RateUs();
    EXPECT_FALSE(on(rating->rateUs));
    EXPECT_EQ(stars(), "11000");
    const auto& links = device::Device::openedLinks();
    if (platform == device::RuntimePlatform::Android) {
      ASSERT_EQ(links.size(), 1u);
      EXPECT_EQ(links[0], "https://play.google.com/store/apps/details?id=com.studio.salon");
    } else {
      EXPECT_TRUE(links.empty());
    }
  }
}

TEST_F(Rating1Test, WithoutNetworkThePanelClosesSevenPointOneSecondsOfGameTimeAfterTheCloseButton) {
  bootAndSettle();
  openRate();
  device::Network::setReachability(device::Reachability::NotReachable);
  rating->closeRatePanel();
  EXPECT_FALSE(on(rating->ratePanel));
  EXPECT_TRUE(on(rating->loadingPanelForAd));
  // The two runs bracket the 7.1 second wait: at 7.05 seconds the loading panel must still be up,
  // and at 7.15 it must be gone.
  runFor(7.05);
  EXPECT_TRUE(on(rating->loadingPanelForAd));
  runFor(0.1);
  EXPECT_FALSE(on(rating->loadingPanelForAd));
  EXPECT_FALSE(on(rating->rateUs));
}

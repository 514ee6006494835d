// The message pop-up and the rate-us panel as the window game draws them, under Xvfb: the
// game is played with scripted mouse presses where the buttons are drawn, writes a
// screenshot, and the picture is looked at where each part of the prompt belongs.
#include <string>
#include <vector>

#include "WindowShot.h"

namespace {

#ifdef SALON_DESKTOP_EXE

using windowshot::Shot;

// A fresh player's game in a 360 x 640 window under Xvfb, pressed at `taps`, photographed
// after `frames`; an empty picture (and a skip) when the machine has no way to open a window.
Shot play(const std::string& name, int frames, const std::vector<std::string>& taps) {
  std::string args = "--size 360x640 --frames " + std::to_string(frames);
  for (const std::string& tap : taps) args += " --tap " + tap;
  return windowshot::play("salon-prompts", name, args);
}

// The game's colours as drawn.
bool gold(const unsigned char* c) { return c[0] > 230 && c[1] > 170 && c[1] < 225 && c[2] < 110; }
bool blue(const unsigned char* c) { return c[0] < 130 && c[1] > 130 && c[1] < 185 && c[2] > 200; }
bool green(const unsigned char* c) { return c[0] < 120 && c[1] > 170 && c[2] < 140; }
bool white(const unsigned char* c) { return c[0] > 235 && c[1] > 235 && c[2] > 235; }
bool plum(const unsigned char* c) { return c[0] > 80 && c[0] < 105 && c[1] > 40 && c[1] < 62 && c[2] > 85 && c[2] < 110; }
bool greyStar(const unsigned char* c) { return c[0] > 100 && c[0] < 130 && c[1] > 95 && c[1] < 125 && c[2] > 115 && c[2] < 145; }

// The taps of the splash and of the menu's first screen (window pixels, a 720 x 1280 layout at half size).
const std::string kSplash = "40:180,320";
const std::string kPlay = "560:180,290";
const std::string kRate = "560:285,475";

TEST(DesktopPrompts, BuyingTheWhiteChairWithTooLittleCashOpensThePopUpWithItsOfferPairAndNoClose) {
  // Level selection's own shop button (no ad on the way, right of its Back), Chairs, the 900 chair, Buy.
  const Shot shot = play("sorry", 860, {kSplash, kPlay, "720:255,540", "760:51,440", "790:317,440", "820:100,505"});
  if (shot.width == 0) GTEST_SKIP() << "no window to play in: " << shot.output;
  ASSERT_EQ(shot.width, 360);
  ASSERT_EQ(shot.height, 640);
  EXPECT_GT(shot.share(40, 250, 320, 270, plum), 0.9) << "no pop-up box in the middle";
  EXPECT_GT(shot.share(110, 215, 250, 245, white), 0.08) << "no heading on the box";
  EXPECT_GT(shot.share(60, 340, 150, 375, gold), 0.6) << "no watch-ad button";
  EXPECT_GT(shot.share(210, 340, 300, 375, blue), 0.6) << "no no-need button";
  // The single close button's place is bare box.
  EXPECT_GT(shot.share(125, 405, 235, 435, plum), 0.9) << "the close button shows in the offer form";
}

TEST(DesktopPrompts, TheRateUsPanelFillsTheStarsUpToTheChosenOneAndBringsTheRateButton) {
  // Rate, then the middle star. The panel stands high, clear of the medium rectangle below it.
  const Shot shot = play("rate", 640, {kSplash, kRate, "600:180,190"});
  if (shot.width == 0) GTEST_SKIP() << "no window to play in: " << shot.output;
  ASSERT_EQ(shot.width, 360);
  for (int star = 0; star < 5; ++star) {
    const int x = 75 + star * 53;  // the stars' middles, 105 layout points apart
    const double filled = shot.share(x - 6, 185, x + 6, 197, gold);
    const double empty = shot.share(x - 6, 185, x + 6, 197, greyStar);
    if (star <= 2) {
      EXPECT_GT(filled, 0.8) << "star " << star << " is not filled";
    } else {
      EXPECT_GT(empty, 0.8) << "star " << star << " is not empty";
    }
  }
  EXPECT_GT(shot.share(110, 235, 250, 250, green), 0.6) << "no rate button";
  EXPECT_GT(shot.share(110, 300, 250, 310, blue), 0.6) << "no close button";
  EXPECT_GT(shot.share(110, 120, 250, 150, white), 0.15) << "no heading on the panel";
}

#endif

}  // namespace

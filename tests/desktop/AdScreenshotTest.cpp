// The ads as the window game draws them, under Xvfb: the game plays on the simulated ad
// network, writes a screenshot, and the picture is looked at where each ad belongs.
#include <string>

#include "WindowShot.h"

namespace {

#ifdef SALON_DESKTOP_EXE

using windowshot::Shot;

// Plays salon in a window under Xvfb with `args` and reads its screenshot; an empty picture
// (and a skip) when the machine has no way to open a window.
Shot play(const std::string& name, const std::string& args) { return windowshot::play("salon-ads", name, args); }

bool black(const unsigned char* c) { return c[0] < 16 && c[1] < 16 && c[2] < 16; }
// The light paper of a test ad's picture.
bool paper(const unsigned char* c) { return c[0] > 235 && c[1] > 235 && c[2] > 225; }

TEST(DesktopAds, TheMenusBannerSitsOnItsBlackStripAtTheBottom) {
  // A small phone-shaped window: a phone point is one pixel, so the strip is 56 pixels high
  // and the banner's picture 320 x 50 in its middle.
  const Shot shot = play("banner", "--size 360x640 --frames 900");
  if (shot.width == 0) GTEST_SKIP() << "no window to play in: " << shot.output;
  ASSERT_EQ(shot.width, 360);
  ASSERT_EQ(shot.height, 640);
  const int top = 640 - 56;
  EXPECT_GT(shot.share(0, top + 2, 16, 640, black), 0.95) << "the strip's ends are not black";
  EXPECT_GT(shot.share(344, top + 2, 360, 640, black), 0.95);
  EXPECT_GT(shot.share(24, top + 6, 336, 640 - 6, paper), 0.5) << "no banner picture on the strip";
  // Above the strip is the menu, not the ad.
  EXPECT_LT(shot.share(0, top - 40, 360, top - 4, black), 0.5);
  EXPECT_LT(shot.share(0, 0, 360, top - 4, paper), 0.05);
}

TEST(DesktopAds, ComingBackToTheGameShowsAFullScreenAppOpenAdWithItsCloseControl) {
  // The player steps away in the menu and comes back: the ad loads behind the cover and fills
  // the screen, the banner out of its way.
  const Shot shot = play("appopen", "--size 360x640 --away-at 900 --frames 1080");
  if (shot.width == 0) GTEST_SKIP() << "no window to play in: " << shot.output;
  ASSERT_EQ(shot.width, 360);
  const auto teal = [](const unsigned char* c) { return c[0] < 40 && c[1] > 55 && c[1] < 95 && c[2] > 70 && c[2] < 105; };
  const auto white = [](const unsigned char* c) { return c[0] > 230 && c[1] > 230 && c[2] > 230; };
  EXPECT_GT(shot.share(0, 0, 360, 640, teal), 0.5) << "no full-screen ad";
  EXPECT_GT(shot.share(60, 240, 300, 400, paper), 0.6) << "no ad picture in the middle";
  // The close control, 44 points wide, 14 from the top left corner, where no game button lies
  // beneath it (the top right holds the salon's Pause button).
  EXPECT_GT(shot.share(14, 14, 58, 58, white), 0.05) << "no close control";
  EXPECT_LT(shot.share(302, 14, 346, 58, white), 0.05) << "a close control over the Pause button's place";
  EXPECT_LT(shot.share(0, 600, 360, 640, black), 0.05) << "the banner's strip shows through";
}

#endif

}  // namespace

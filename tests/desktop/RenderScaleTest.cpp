// The 3D picture's share of the window's pixels, following the frame times.
#include <gtest/gtest.h>

#include "desktop/RenderScale.h"

namespace {

constexpr double kBudget = 1.0 / 60.0;  // seconds a frame may take

// Records `frames` frames of `seconds` each.
void play(RenderScale& scale, int frames, double seconds) {
  for (int i = 0; i < frames; ++i) scale.record(seconds);
}

}  // namespace

TEST(RenderScale, StepsDownWhileFramesAreSlowAndBackUpOnceTheFinerPictureFits) {
  RenderScale scale(kBudget);
  EXPECT_EQ(scale.value(), 1.0f);
  // Far too slow: one step each window of frames, never below the last step.
  play(scale, int(RenderScale::kWindow) - 1, 0.040);
  EXPECT_EQ(scale.value(), 1.0f) << "stepped before a whole window of frames";
  play(scale, 1, 0.040);
  EXPECT_EQ(scale.value(), RenderScale::kSteps[1]);
  play(scale, int(RenderScale::kWindow * RenderScale::kSteps.size()) * 2, 0.040);
  EXPECT_EQ(scale.value(), RenderScale::kSteps.back());
  // Frames that would still fit a step finer bring it back up, a step a window.
  play(scale, int(RenderScale::kWindow), 0.005);
  EXPECT_EQ(scale.value(), RenderScale::kSteps[RenderScale::kSteps.size() - 2]);
  play(scale, int(RenderScale::kWindow * RenderScale::kSteps.size()), 0.005);
  EXPECT_EQ(scale.value(), 1.0f);
}

TEST(RenderScale, HoldsBetweenTheThresholdsAndIgnoresAFewSlowFrames) {
  RenderScale scale(kBudget);
  play(scale, int(RenderScale::kWindow), 0.040);
  ASSERT_EQ(scale.value(), RenderScale::kSteps[1]);
  // Within the budget but too close to it for a finer picture: it stays.
  play(scale, int(RenderScale::kWindow) * 4, 0.012);
  EXPECT_EQ(scale.value(), RenderScale::kSteps[1]);
  // Two hitches in a window are not the slow tenth of it.
  for (int window = 0; window < 4; ++window) {
    play(scale, int(RenderScale::kWindow) - 2, 0.012);
    play(scale, 2, 0.050);
  }
  EXPECT_EQ(scale.value(), RenderScale::kSteps[1]);
  // Quick frames with one that would run late drawn finer: no step up until a window fits whole.
  for (int window = 0; window < 4; ++window) {
    play(scale, int(RenderScale::kWindow) - 1, 0.004);
    play(scale, 1, 0.010);
  }
  EXPECT_EQ(scale.value(), RenderScale::kSteps[1]);
  play(scale, int(RenderScale::kWindow), 0.004);
  EXPECT_EQ(scale.value(), 1.0f);
}

TEST(RenderScale, AHeldShareNeverMovesAndStaysInRange) {
  struct Case {
    float asked;     // share held
    float expected;  // share drawn
  };
  for (const Case c : {Case{1.0f, 1.0f}, Case{0.75f, 0.75f}, Case{0.1f, 0.5f}, Case{3.0f, 1.0f}}) {
    RenderScale scale(kBudget);
    scale.hold(c.asked);
    EXPECT_FALSE(scale.adapting());
    play(scale, int(RenderScale::kWindow) * 4, 0.040);
    EXPECT_EQ(scale.value(), c.expected) << "held at " << c.asked;
  }
}

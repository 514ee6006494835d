// What each tool does to what it touches, and when a touch counts.
#include <gmock/gmock.h>

#include "ToolFixture.h"
#include "platform/device/Device.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/packages/painting/ChangeCounter.h"
#include "tools/ToolPainter.h"
#include "tools/TrimmerScript.h"

using engine::GameObject;

namespace {

constexpr int kCut = 1;     // HairCutting: the top of the head to cut, the back kept
constexpr int kMask = 2;    // Masking: forehead and cheeks, the nose kept
constexpr int kColour = 3;  // Colour: the top of the head
constexpr int kTattoo = 4;  // Tattoo, not the first level
constexpr int kWisps = 12;  // HairCutting with "Light Hair" wisps to cut

// What a touch should come to.
enum class Effect { Ignored, Hidden, Shown, Coloured };

// One touch: on a level, a tool, the piece the level lists at `list`[`index`].
struct Touch {
  const char* name;
  int level;
  int tool;
  const char* list;  // "cut", "keep" or "colour"
  int index;
  const char* wantTag;  // the piece's tag, checked so the case means what it says
  Effect effect;
  float scoreChange;
};

const std::vector<engine::Ref<GameObject>>& listOf(const core::Level& lvl, const std::string& list) {
  if (list == "cut") return lvl.shouldBeDisabled;
  if (list == "keep") return lvl.shouldBeKeptEnabled;
  return lvl.ColouredHair;
}

}  // namespace

TEST_F(ToolTest, EachToolTakesOnlyThePiecesItWorksOn) {
  const std::vector<Touch> cases = {
      {"trimmer cuts hair", kCut, core::ToolSlot::Trimmer, "cut", 0, "TrimmerHair", Effect::Hidden, 10.0f},
      {"trimmer cutting a kept piece costs", kCut, core::ToolSlot::Trimmer, "keep", 0, "TrimmerHair", Effect::Hidden,
       -12.5f},
      {"trimmer passes over light hair", kWisps, core::ToolSlot::Trimmer, "cut", 25, "Light Hair", Effect::Ignored, 0},
      {"razor takes light hair", kWisps, core::ToolSlot::Razor, "cut", 25, "Light Hair", Effect::Hidden, 100.0f / 29},
      {"razor takes hair", kWisps, core::ToolSlot::Razor, "cut", 0, "TrimmerHair", Effect::Hidden, 100.0f / 29},
      {"mask paste shows a patch", kMask, core::ToolSlot::MaskPaste, "cut", 0, "Finish", Effect::Shown, 10.0f},
      {"mask paste ignores hair", kCut, core::ToolSlot::MaskPaste, "cut", 0, "TrimmerHair", Effect::Ignored, 0},
      {"brush colours listed hair", kColour, core::ToolSlot::ColourBrush, "colour", 0, "TrimmerHair",
       Effect::Coloured, 10.0f},
      {"brush leaves hair not listed", kCut, core::ToolSlot::ColourBrush, "cut", 0, "TrimmerHair", Effect::Ignored, 0},
      {"tattoo tool touches nothing", kCut, core::ToolSlot::TattooTool, "cut", 0, "TrimmerHair", Effect::Ignored, 0},
  };
  for (const Touch& c : cases) {
    SCOPED_TRACE(c.name);
    GameManager& gm = play(c.level);
    gm.SelectTool(c.tool);
    const auto& list = listOf(gm.level(), c.list);
    ASSERT_LT(std::size_t(c.index), list.size());
    GameObject& piece = *list[std::size_t(c.index)];
    ASSERT_EQ(piece.tag(), c.wantTag);
    auto* contacts = gm.tools[std::size_t(c.tool)].toolObject->getComponent<TrimmerScript>();
    ASSERT_TRUE(contacts);
    auto* box = piece.getComponent<engine::BoxCollider>();
    auto* look = piece.getComponent<engine::MeshRenderer>();
    const bool shownBefore = look->enabled();
    const auto materialBefore = look->material();
    const float scoreBefore = gm.currentScore;

    // Until the gauge has started the tool, a touch changes nothing.
    contacts->onTriggerEnter(*box);
    EXPECT_TRUE(piece.activeSelf());
    EXPECT_EQ(gm.currentScore, scoreBefore);

    contacts->toolCanvas->toolStarted = true;
    contacts->onTriggerEnter(*box);
    EXPECT_NEAR(gm.currentScore - scoreBefore, c.scoreChange, 1e-4f);
    EXPECT_EQ(piece.activeSelf(), c.effect != Effect::Hidden);
    EXPECT_EQ(look->enabled(), c.effect == Effect::Shown ? true : shownBefore);
    EXPECT_EQ(box->enabled(), c.effect != Effect::Shown && c.effect != Effect::Coloured);
    EXPECT_EQ(look->material(), c.effect == Effect::Coloured ? gm.level().RequiredColor : materialBefore);
    if (c.effect == Effect::Coloured) {
      EXPECT_TRUE(gm.IsColour);
    }
    if (c.tool == core::ToolSlot::Razor) {
      EXPECT_FLOAT_EQ(mover().timeLeftForCut, 3.0f);
    }
  }
}

TEST_F(ToolTest, AMaskPatchIsRevealedOnceThoughTheToolPassesAgain) {
  GameManager& gm = play(kMask);
  gm.SelectMaskPaste();
  runFor(1.0);
  startOnFace();
  const engine::Ref<GameObject> patch = gm.level().shouldBeDisabled[0];
  const glm::vec3 at = patch->transform().position();
  const glm::vec3 aside = head().transform().transformPoint(glm::vec3(0.0f, 0.2f, -0.1f));  // the bare crown
  toolTo(aside);
  toolTo(at);
  runFor(0.2);
  ASSERT_TRUE(patch->getComponent<engine::MeshRenderer>()->enabled());
  const float once = gm.currentScore;
  EXPECT_GT(once, 0.0f);
  for (int pass = 0; pass < 2; ++pass) {
    toolTo(aside);
    toolTo(at);
  }
  runFor(0.2);
  EXPECT_FALSE(patch->getComponent<engine::BoxCollider>()->enabled());
  EXPECT_EQ(gm.currentScore, once);
}

TEST_F(ToolTest, PiecesTouchedWhileTheGaugeRunsCountOnlyWhenTheyTouchAgain) {
  GameManager& gm = play(kCut);
  gm.SelectTrimmer();
  runFor(1.0);
  const engine::Ref<GameObject> piece = gm.level().shouldBeDisabled[5];
  const engine::BoxCollider* box = gm.tools[0].toolObject->getComponent<TrimmerScript>()->boxCollider.get();
  EXPECT_FALSE(box->enabled());
  grab();
  EXPECT_TRUE(box->enabled());
  toolTo(piece->transform().position());
  ASSERT_TRUE(mover().withinRange);
  runFor(1.5);
  EXPECT_TRUE(gauge().toolStarted);
  EXPECT_TRUE(piece->activeSelf());  // it has touched the tool since before the start
  EXPECT_EQ(gm.currentScore, 0.0f);
  toolTo(head().transform().position());  // off onto the bare face
  toolTo(piece->transform().position());
  runFor(0.1);
  EXPECT_FALSE(piece->activeSelf());
  EXPECT_GT(gm.currentScore, 0.0f);
  // The cut hair flies.
  EXPECT_GT(gm.tools[0].toolObject->getComponent<TrimmerScript>()->hairParticle_1->playCount(), 0);
  lift();
  EXPECT_FALSE(box->enabled());
}

TEST_F(ToolTest, ThePaintingObjectPaintsOnlyWhileTheStartedToolIsHeldAndReadsTheShareAsItGoes) {
  GameManager& gm = play(kTattoo);
  runFor(2.2);
  gm.SelectTattoo(0);
  gm.SelectTattooTool();
  runFor(1.0);
  auto* needle = gm.tools[core::ToolSlot::TattooTool].toolObject->getComponent<TrimmerScript>();
  ASSERT_TRUE(needle && needle->PaintGO);
  auto* painter = needle->PaintGO->getComponent<ToolPainter>();
  ASSERT_TRUE(painter);
  grab();
  toolTo(head().transform().position());
  runFor(0.5);
  EXPECT_FALSE(needle->PaintGO->activeSelf());  // gauge still running
  runFor(0.5);
  EXPECT_TRUE(needle->PaintGO->activeSelf());

  // While it paints, the share is read five times a second, each read a buzz of the phone.
  const int buzzes = device::Device::vibrations();
  for (int i = 0; i < 60; ++i) slide(input().mousePosition() + glm::vec2(i % 20 < 10 ? 6.0f : -6.0f, 0.0f), 1);
  EXPECT_NEAR(device::Device::vibrations() - buzzes, 5, 1);
  EXPECT_FLOAT_EQ(gm.currentScore, paintedShare());

  // Let go: hidden in the next frame, with a last read of what the stroke painted since the
  // last timed read (none now: the reads are held off).
  painter->reportInterval = 100.0f;
  slide(input().mousePosition() + glm::vec2(30.0f, 0.0f), 3);
  const int beforeRelease = device::Device::vibrations();
  lift();
  EXPECT_FALSE(needle->PaintGO->activeSelf());
  EXPECT_EQ(device::Device::vibrations(), beforeRelease + 1);
  EXPECT_FLOAT_EQ(gm.currentScore, paintedShare());
  runFor(1.0);
  EXPECT_EQ(device::Device::vibrations(), beforeRelease + 1);
}

#include "content/SalonUi.h"

#include "content/UiBuilder.h"
#include "content/assets/Palette.h"
#include "content/assets/Sprites.h"
#include "level/GameManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/UI.h"
#include "platform/packages/painting/ChangeCounterText.h"

namespace salon {
namespace {

using engine::reflect::Arg;
using ui::Place;

const glm::vec4 kPanel{0.12f, 0.1f, 0.2f, 0.92f};     // pop-up backdrop
const glm::vec4 kSolidPanel{0.12f, 0.1f, 0.2f, 1.0f}; // the result's panels: the loading cover under them never shows through
const glm::vec4 kCover{0.05f, 0.05f, 0.08f, 1.0f};    // full-screen cover
const glm::vec4 kGreen{0.3f, 0.78f, 0.42f, 1.0f};     // go buttons
const glm::vec4 kBlue{0.28f, 0.55f, 0.95f, 1.0f};     // secondary buttons
const glm::vec4 kRed{0.92f, 0.32f, 0.35f, 1.0f};      // warnings
const glm::vec4 kDim{0.03f, 0.02f, 0.06f, 0.6f};      // behind the result

// The result screen, top to bottom on the 1280-unit-high layout: the play screen's top bar,
// which stays on behind a tattoo or a failed result, then the score card, then the complete
// or fail panel, gaps between them so that none covers another.
constexpr float kCardY = 348.0f;         // score card centre (290 high: 203 to 493, the bar from 500), over the stencil hint
constexpr float kOutcomeY = -150.0f;     // outcome panel centre
constexpr float kOutcomeHeight = 600.0f; // outcome panel height (-450 to 150)

// The play screen's bottom row, from the bottom edge: the banner's strip takes the lowest 112
// units, so the row sits clear above it, below the customer's chin, where a portrait phone
// has the only room the face leaves. The tool tabs keep to the left (two at most show:
// trimmer and razor), then Finish; the right is the resting tool's (from 185 units out).
constexpr float kBottomRowY = 205.0f;  // tool tabs and Finish, centre height
constexpr float kTabX[core::ToolSlot::Count] = {-290.0f, -160.0f, -290.0f, -290.0f, -290.0f};  // each tool's tab, by slot
constexpr float kFinishX = 5.0f;       // Finish, centre offset (200 wide: clear of the razor's tab)

Arg number(int v) {
  Arg a;
  a.kind = Arg::Kind::Number;
  a.number = v;
  return a;
}

// A button running `op` of the level controller.
engine::Button* control(GameManager& gm, engine::GameObject* parent, const std::string& name, const Place& place,
                        const std::string& label, const std::string& op, const glm::vec4& colour,
                        std::vector<Arg> args = {}) {
  return ui::button(parent, name, place, label, "GameManager." + op, engine::reflect::handler(gm, op, std::move(args)),
                    colour);
}

// A full-screen cover with a heading.
engine::GameObject* fullCover(engine::GameObject* parent, const std::string& name, const std::string& heading) {
  engine::GameObject* go = &ui::panel(parent, name, ui::fullScreen(), kCover)->gameObject();
  if (!heading.empty()) ui::text(go, "Heading", Place{{0.5f, 0.5f}, {0, 0}, {700, 120}}, heading, 52);
  go->setActive(false);
  return go;
}

// A pop-up with a heading, centred `y` layout units above the screen's middle; returns its
// object (inactive).
engine::GameObject* popup(engine::GameObject* parent, const std::string& name, const std::string& heading,
                          float y = 0.0f, float height = 760.0f, const glm::vec4& colour = kPanel) {
  engine::GameObject* go = &ui::panel(parent, name, Place{{0.5f, 0.5f}, {0, y}, {620, height}}, colour)->gameObject();
  ui::text(go, "Heading", Place{{0.5f, 0.5f}, {0, y + height * 0.5f - 80.0f}, {560, 90}}, heading, 60)->bold = true;
  go->setActive(false);
  return go;
}

// A pop-up that holds the game while it shows: a dimming cover over the whole screen, drawn
// over the pop-up's backdrop and under its buttons, takes every press that misses them. The
// heading rides the cover, so the buttons keep their places among the pop-up's children.
engine::GameObject* modalPopup(engine::GameObject* parent, const std::string& name, const std::string& heading) {
  constexpr float kHeight = 760.0f;  // as tall as the other pop-ups
  engine::GameObject* go = &ui::panel(parent, name, Place{{0.5f, 0.5f}, {0, 0}, {620, kHeight}}, kPanel)->gameObject();
  engine::GameObject* cover = &ui::panel(go, "Cover", ui::fullScreen(), kDim)->gameObject();
  ui::text(cover, "Heading", Place{{0.5f, 0.5f}, {0, kHeight * 0.5f - 80.0f}, {560, 90}}, heading, 60)->bold = true;
  go->setActive(false);
  return go;
}

}  // namespace

void buildUi(GameManager& gm, int tattooChoices, int paletteSize) {
  engine::GameObject* root = ui::canvas("SalonCanvas", 0);

  // ---- play interface ----
  engine::GameObject* play = ui::group(root, "gameCanvas");
  gm.gameCanvas = play;
  ui::panel(play, "TopBar", Place{{0.5f, 1.0f}, {0, -70}, {720, 140}}, glm::vec4(0.1f, 0.08f, 0.18f, 0.75f), false);
  gm.LevelObjectiveImg = ui::panel(play, "LevelObjectiveImg", Place{{0.0f, 1.0f}, {75, -70}, {120, 120}},
                                   glm::vec4(1.0f), false);
  gm.HairDemandImg = ui::panel(play, "HairDemandImg", Place{{0.0f, 1.0f}, {200, -70}, {100, 100}}, glm::vec4(1.0f), false);
  // The bar sits between the two pictures on the left and Pause on the right, also on a
  // portrait screen only 720 units wide.
  gm.progress = ui::slider(play, "progress", Place{{0.5f, 1.0f}, {65, -50}, {280, 36}}, 100.0f);
  ui::text(play, "RequiredLabel", Place{{0.5f, 1.0f}, {-40, -105}, {180, 40}}, "Target", 28);
  gm.requiredAccuracyText = ui::text(play, "requiredAccuracyText", Place{{0.5f, 1.0f}, {60, -105}, {90, 40}}, "0", 32);
  gm.currentAccuracyText = ui::text(play, "currentAccuracyText", Place{{0.5f, 1.0f}, {170, -105}, {110, 40}}, "0%", 32);
  gm.CurrentTattoText = ui::text(play, "CurrentTattoText", Place{{0.5f, 1.0f}, {170, -105}, {110, 40}}, "0", 32);
  gm.CurrentTattoText->gameObject().addComponent<paint::ChangeCounterText>()->format = "{0}%";
  gm.CurrentTattoText->gameObject().setActive(false);
  control(gm, play, "PauseButton", Place{{1.0f, 1.0f}, {-70, -70}, {100, 100}}, "II", "LevelPause", kBlue);
  gm.finishButton = &control(gm, play, "finishButton", Place{{0.5f, 0.0f}, {kFinishX, kBottomRowY}, {200, 110}},
                             "Finish", "Finish", kGreen)->gameObject();
  gm.finishButton->setActive(false);
  // Reset and Look in the top left corner under the bar, Skip in the top right one, above the
  // hair at the sides: on a portrait phone the face fills the width at eye height.
  gm.ResetlookBtn = &control(gm, play, "ResetlookBtn", Place{{0.0f, 1.0f}, {72, -205}, {120, 75}}, "Reset",
                             "WatchAdToGetReset", kBlue)->gameObject();
  gm.RequiredLookButton = &control(gm, play, "RequiredLookButton", Place{{0.0f, 1.0f}, {72, -290}, {120, 75}}, "Look",
                                   "ShowRequiredLook1", kBlue)->gameObject();
  gm.Skip_btn = &control(gm, play, "Skip_btn", Place{{1.0f, 1.0f}, {-64, -205}, {110, 75}}, "Skip",
                         "WatchAdToSkipLevel", kRed)->gameObject();
  gm.Skip_btn->setActive(false);

  // The tool bar: one button a slot, each with a small bounce clip.
  engine::GameObject* bar = ui::group(play, "Tools", Place{{0.5f, 0.0f}, {0, kBottomRowY}, {700, 170}});
  gm.Tools = bar;
  static const char* const kToolNames[] = {"Trimmer", "Razor", "Mask", "Colour", "Tattoo"};
  static const char* const kToolOps[] = {"SelectTrimmer", "SelectRazor", "SelectMaskPaste", "SelectBrushTool",
                                         "SelectTattooTool"};
  gm.tools.resize(std::size_t(core::ToolSlot::Count));
  for (int s = 0; s < core::ToolSlot::Count; ++s) {
    engine::Button* b = control(gm, bar, std::string(kToolNames[s]) + "Button",
                                Place{{0.5f, 0.0f}, {kTabX[s], kBottomRowY}, {125, 125}}, kToolNames[s],
                                kToolOps[s], glm::vec4(0.95f, 0.9f, 1.0f, 1.0f));
    b->gameObject().getComponentInChildren<engine::Text>()->color = glm::vec4(0.2f, 0.15f, 0.3f, 1.0f);
    auto* bounce = b->gameObject().addComponent<engine::Animation>();
    engine::Animation::Clip clip;
    clip.name = "Select";
    clip.length = 0.25f;
    bounce->addClip(clip);
    gm.tools[std::size_t(s)].toolButton = b;
  }

  // ---- tattoo tutorial: the first child of its first child is held back for 10 s ----
  // Made before the covers and panels, so that pause, the result and the loading covers all
  // draw over it and take the presses while it is open.
  engine::GameObject* tutorial =
      &ui::panel(root, "TattooTutorial", Place{{0.5f, 0.5f}, {0, 0}, {620, 900}}, kPanel)->gameObject();
  gm.TattooTutorial = tutorial;
  engine::GameObject* body = ui::group(tutorial, "Body", Place{{0.5f, 0.5f}, {0, 0}, {600, 880}});
  engine::GameObject* late = ui::group(body, "CloseHint", Place{{0.5f, 0.5f}, {0, -330}, {400, 100}});
  control(gm, late, "CloseButton", Place{{0.5f, 0.5f}, {0, -330}, {300, 100}}, "Got it", "TutorialComplete", kGreen);
  late->setActive(false);
  ui::text(body, "Heading", Place{{0.5f, 0.5f}, {0, 370}, {560, 90}}, "Paint the tattoo", 56)->bold = true;
  engine::GameObject* video = ui::group(body, "TutorialRawImg", Place{{0.5f, 0.5f}, {0, 40}, {540, 400}});
  gm.TutorialRawImg = video->addComponent<engine::RawImage>();
  tutorial->setActive(false);

  // ---- choice panels ----
  // Under the covers and the result: a level skipped while a choice is open shows its result
  // over it, and pause over it.
  engine::GameObject* tattoos = popup(root, "TattooSelectionPanel", "Pick a tattoo");
  gm.TattooSelectionPanel = tattoos;
  for (int k = 0; k < tattooChoices; ++k) {
    engine::Button* b = control(gm, tattoos, "Tattoo" + std::to_string(k),
                                Place{{0.5f, 0.5f}, {float(k - 1) * 190.0f, 0}, {170, 170}}, "", "SelectTattoo",
                                glm::vec4(1.0f), {number(k)});
    gm.ChooseTattooImg.push_back(b->gameObject().getComponent<engine::Image>());
  }
  engine::GameObject* colours = popup(root, "ColorSelection", "Pick a colour");
  gm.ColorSelection = colours;
  // Four swatches a row.
  for (int i = 0; i < paletteSize; ++i) {
    engine::Button* swatch =
        control(gm, colours, "Colour" + std::to_string(i),
                Place{{0.5f, 0.5f}, {(float(i % 4) - 1.5f) * 140.0f, 60.0f - float(i / 4) * 160.0f}, {125, 125}}, "",
                "SelectColour", assets::hairColour(i), {number(i)});
    swatch->gameObject().getComponent<engine::Image>()->sprite = assets::hairSwatchSprite(i);
  }

  // ---- covers and panels ----
  gm.loadingPanel = fullCover(root, "loadingPanel", "Loading...");
  gm.LoadingScenedataIamge = fullCover(root, "LoadingScenedataIamge", "Getting the salon ready...");
  gm.PauseGO = fullCover(root, "PauseGO", "");

  gm.noAdPanel = popup(root, "noAdPanel", "No video right now");
  control(gm, gm.noAdPanel.get(), "Close", Place{{0.5f, 0.5f}, {0, -250}, {260, 100}}, "OK", "HideNoAdPanel", kBlue);

  // The result: a dimmed screen with the score card at the top and, below it, the complete
  // or fail panel with its buttons. The backdrop goes first so that both panels draw over it
  // and take their presses; the play interface behind it takes none.
  gm.finishPanel = &ui::panel(root, "finishPanel", ui::fullScreen(), kDim)->gameObject();
  engine::GameObject* card = &ui::panel(gm.finishPanel.get(), "ResultCard", Place{{0.5f, 0.5f}, {0, kCardY}, {620, 290}},
                                        kSolidPanel)->gameObject();
  ui::text(card, "Heading", Place{{0.5f, 0.5f}, {0, kCardY + 95}, {560, 80}}, "Result", 56)->bold = true;
  ui::text(card, "YouLabel", Place{{0.5f, 0.5f}, {-120, kCardY + 20}, {200, 50}}, "You", 38);
  ui::text(card, "GoalLabel", Place{{0.5f, 0.5f}, {120, kCardY + 20}, {200, 50}}, "Goal", 38);
  gm.currentAccuracyFinishText =
      ui::text(card, "currentAccuracyFinishText", Place{{0.5f, 0.5f}, {-120, kCardY - 60}, {200, 80}}, "", 60);
  gm.requiredAccuracyFinishText =
      ui::text(card, "requiredAccuracyFinishText", Place{{0.5f, 0.5f}, {120, kCardY - 60}, {200, 80}}, "", 60);
  gm.finishPanel->setActive(false);

  gm.completePanel = popup(root, "completePanel", "Well done!", kOutcomeY, kOutcomeHeight, kSolidPanel);
  ui::text(gm.completePanel.get(), "Reward", Place{{0.5f, 0.5f}, {0, kOutcomeY + 130}, {500, 80}}, "+500", 64);
  control(gm, gm.completePanel.get(), "NextButton", Place{{0.5f, 0.5f}, {0, kOutcomeY}, {320, 110}}, "Next",
          "NextLevel", kGreen);
  control(gm, gm.completePanel.get(), "RestartButton", Place{{0.5f, 0.5f}, {-130, kOutcomeY - 170}, {220, 100}},
          "Again", "RestartLevel", kBlue);
  control(gm, gm.completePanel.get(), "MenuButton", Place{{0.5f, 0.5f}, {130, kOutcomeY - 170}, {220, 100}}, "Menu",
          "GotoMenu", kBlue);

  gm.failPanel = popup(root, "failPanel", "Oh no!", kOutcomeY, kOutcomeHeight, kSolidPanel);
  control(gm, gm.failPanel.get(), "RestartButton", Place{{0.5f, 0.5f}, {0, kOutcomeY + 40}, {320, 110}}, "Try again",
          "RestartLevel", kGreen);
  control(gm, gm.failPanel.get(), "MenuButton", Place{{0.5f, 0.5f}, {0, kOutcomeY - 130}, {320, 100}}, "Menu",
          "GotoMenu", kBlue);

  gm.pausePanel = modalPopup(root, "pausePanel", "Paused");
  control(gm, gm.pausePanel.get(), "ResumeButton", Place{{0.5f, 0.5f}, {0, 80}, {320, 110}}, "Resume", "LevelResume",
          kGreen);
  control(gm, gm.pausePanel.get(), "RestartButton", Place{{0.5f, 0.5f}, {0, -60}, {320, 100}}, "Restart",
          "RestartLevel", kBlue);
  control(gm, gm.pausePanel.get(), "MenuButton", Place{{0.5f, 0.5f}, {0, -190}, {320, 100}}, "Menu", "GotoMenu", kBlue);

}

}  // namespace salon

/*
 * Assembles the message pop-up as one object tree: the manager on the root, then a canvas, a
 * full-screen shade, and a box holding two texts and three buttons. Each button is bound to a
 * manager operation by its name, and the manager receives pointers to the widgets. The shade is
 * the parent of the whole box, so switching that one panel shows or hides the lot.
 */
#include "content/MessagePopUp.h"

#include <glm/glm.hpp>

#include "content/UiBuilder.h"
#include "frontend/PopUpManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/UI.h"

namespace content {

using engine::GameObject;

namespace {
const glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};           // shade over the game
const glm::vec4 kBox{0.36f, 0.2f, 0.38f, 1.0f};         // the pop-up's box
const glm::vec4 kGold{0.98f, 0.75f, 0.2f, 1.0f};        // the watch button
const glm::vec4 kBlue{0.3f, 0.55f, 0.9f, 1.0f};         // decline and close
constexpr int kPopUpCanvasOrder = 250;                  // above the scenes' canvases, below the ad covers

// A pop-up button wired to the manager's operation of that name.
GameObject* popUpButton(PopUpManager& popUp, GameObject* box, const char* name, const ui::Place& place,
                        const char* label, const char* operation, const glm::vec4& colour) {
  // The same string forms the handler's label and looks up the operation on the manager, so it has
  // to match a name that reflection knows there.
  return &ui::button(box, name, place, label, std::string("PopUpManager.") + operation,
                     engine::reflect::handler(popUp, operation), colour)
              ->gameObject();
}
}  // namespace

void buildPopUpManager() {
  GameObject* root = GameObject::create("PopUpManager");
  auto& popUp = *root->addComponent<PopUpManager>();
  GameObject* canvas = ui::canvas("PopUpCanvas", kPopUpCanvasOrder, root);
  GameObject* panel = &ui::panel(canvas, "popUpPanel", ui::fullScreen(), kDim)->gameObject();
  GameObject* box = &ui::panel(panel, "Box", {{0.5f, 0.5f}, {0.0f, 0.0f}, {620.0f, 520.0f}}, kBox)->gameObject();
  // Both texts start blank and need filling before the panel is shown.
  popUp.heading = ui::text(box, "heading", {{0.5f, 0.5f}, {0.0f, 180.0f}, {580.0f, 80.0f}}, "", 50);
  popUp.heading->bold = true;
  popUp.message = ui::text(box, "message", {{0.5f, 0.5f}, {0.0f, 60.0f}, {580.0f, 120.0f}}, "", 34);
  // The two upper buttons share a row: 260 wide and centred at -150 and 150, they span -280 to -20
  // and 20 to 280, inside the box's half-width of 310.
  popUp.WatchAdToGet200CoinsBtn = popUpButton(popUp, box, "WatchAdToGet200CoinsBtn",
                                              {{0.5f, 0.5f}, {-150.0f, -80.0f}, {260.0f, 100.0f}}, "Watch ad",
                                              "WatchAdToGetCash", kGold);
  popUp.NoNeedBtn = popUpButton(popUp, box, "NoNeedBtn", {{0.5f, 0.5f}, {150.0f, -80.0f}, {260.0f, 100.0f}},
                                "No need", "NoNeed", kBlue);
  popUp.nobtn = popUpButton(popUp, box, "nobtn", {{0.5f, 0.5f}, {0.0f, -200.0f}, {260.0f, 90.0f}}, "OK",
                            "BackFromPopUp", kBlue);
  // Only the panel is switched off; the root that carries the manager stays active.
  panel->setActive(false);
  popUp.popUpPanel = panel;
}

}  // namespace content

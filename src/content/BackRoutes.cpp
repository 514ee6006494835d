/*
 * Appends routes to a BackNavigation's list, in the order the calls are made, and looks up objects
 * by name in a scene tree. Controllers that do not exist, and panels that are null, simply add no
 * route.
 */
#include "content/BackRoutes.h"

#include "ads/AdsManager.h"
#include "frontend/BackNavigation.h"
#include "frontend/PopUpManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UI.h"

namespace backroutes {

void add(BackNavigation& back, engine::GameObject* panel, engine::GameObject* button) {
  if (!panel) return;
  BackNavigation::Route route;
  route.panel = panel;
  if (button) route.button = button->getComponent<engine::Button>();
  back.routes.push_back(route);
}

void addSurvivors(BackNavigation& back) {
  if (PopUpManager* popUp = PopUpManager::instance.get()) {
    // The single close button, else the offer's decline; the pop-up stays until one is pressed.
    add(back, popUp->popUpPanel.get(), popUp->nobtn.get());
    // The same panel is listed once for each button it may be showing, so the order of these three
    // calls matters.
    add(back, popUp->popUpPanel.get(), popUp->NoNeedBtn.get());
    // The route without a button comes last: placed earlier, it would stand ahead of the buttons
    // for the same panel.
    add(back, popUp->popUpPanel.get());
  }
  if (AdsManager* ads = AdsManager::instance.get()) {
    add(back, ads->LoadingAdPanel.get(), ads->Rewarded_Ad_LoadingCloseBtn.get());
    add(back, ads->LoadingAdPanel.get(), ads->AppOpen_Ad_LoadingCloseBtn.get());
    add(back, ads->LoadingAdPanel.get());
  }
}

engine::GameObject* find(engine::GameObject* root, std::string_view name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  // Depth first, in child order: a match deep under the first child wins over a direct second
  // child.
  for (int i = 0; i < root->childCount(); ++i)
    if (engine::GameObject* found = find(root->child(i), name)) return found;
  return nullptr;
}

}  // namespace backroutes

#include "frontend/BackNavigation.h"

#include "platform/device/BackKey.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/UI.h"

void BackNavigation::awake() { device::BackKey::reset(); }

void BackNavigation::update() {
  while (device::BackKey::take()) Back();
}

bool BackNavigation::Back() {
  for (const Route& route : routes) {
    const engine::GameObject* panel = route.panel.get();
    if (!panel || !panel->activeInHierarchy()) continue;
    if (!route.button) return false;  // nothing leaves this panel by Back
    // A way out that cannot be pressed now (hidden) leaves it to the panel's next route.
    if (route.button->click()) return true;
  }
  return false;
}

static const bool registered =
    engine::reflect::type<BackNavigation>("BackNavigation").op("Back", &BackNavigation::Back).done();

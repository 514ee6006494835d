#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// What the Back key does on a scene: it closes the top-most panel or pop-up by pressing that
// panel's own way out (its close, back, stay or resume button), so the tap sound, the ads and
// the handlers run as for a finger. The routes are scene wiring, the top-most first; a panel
// may have several (the first whose button can be pressed is taken); a route without a button
// swallows the press while its panel shows (a loading cover, a choice that must be made). A
// press that meets no showing panel does nothing.
class BackNavigation : public engine::Behaviour {
public:
  // One panel and its way out.
  struct Route {
    engine::Ref<engine::GameObject> panel;  // showing: active in the hierarchy
    engine::Ref<engine::Button> button;     // pressed on Back; empty: Back does nothing here
  };
  std::vector<Route> routes;  // the top-most first

  // A screen opens with no Back press of an earlier screen pending.
  void awake() override;
  // Handles the Back presses since the last frame.
  void update() override;
  // One press of Back: the first showing route's button is pressed; false when none was.
  bool Back();
};

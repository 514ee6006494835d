#pragma once
#include <string_view>

class BackNavigation;
namespace engine {
class GameObject;
}

// The Back key's wiring on a scene: which panel's button it presses.
namespace backroutes {

// Back presses `button` (an object carrying a button) while `panel` shows; with no button it
// does nothing at all while `panel` shows.
void add(BackNavigation& back, engine::GameObject* panel, engine::GameObject* button = nullptr);
// The panels of the controllers that outlive scenes and lie over every screen: the message
// pop-up and the ad's loading cover, the top-most first.
void addSurvivors(BackNavigation& back);
// The first object named `name` under `root` (or `root` itself), active or not; null when none.
engine::GameObject* find(engine::GameObject* root, std::string_view name);

}  // namespace backroutes

#pragma once

namespace engine {
class SceneManager;
}

// The main menu (build index 1): the salon room with the decor shop's preview of the decor,
// the menu's and the shop's controllers, and the menu's widgets.
namespace content {

inline constexpr const char* kMenuScene = "MainMenu";  // registered name
inline constexpr int kMenuBuildIndex = 1;              // after the splash, before the salon

// Adds the main menu to the build.
void registerMenuScene(engine::SceneManager& scenes);

}  // namespace content

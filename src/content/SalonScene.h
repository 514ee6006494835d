#pragma once

namespace engine {
class SceneManager;
}

namespace content {

inline constexpr const char* kSalonScene = "Gameplay 1";  // the salon, build index 2
inline constexpr int kSalonBuildIndex = 2;

// Registers the salon scene, built from data/levels.json.
void registerSalonScene(engine::SceneManager& scenes);

}  // namespace content

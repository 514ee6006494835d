#pragma once
#include <functional>
#include <memory>
#include <string>
#include <deque>
#include <vector>

namespace engine {

// A scene loading in the background. Loading stops at 0.9 until activation is allowed.
struct AsyncOperation {
  float progress = 0.0f;            // 0..0.9 while loading, 1 once active
  bool isDone = false;              // the scene is active
  bool allowSceneActivation = true; // when false, the load holds at 0.9
};

// Builds a scene's objects and components.
using SceneBuilder = std::function<void()>;

// The registered scenes, by name and build index, and the scene loads in flight.
class SceneManager {
public:
  // Registers a scene; `buildIndex` < 0 for one that is loaded only by name.
  void registerScene(const std::string& name, int buildIndex, SceneBuilder builder);
  bool hasScene(const std::string& name) const;
  bool hasScene(int buildIndex) const { return find(buildIndex) != nullptr; }
  int sceneCount() const;

  // Loads at the end of this frame; the new scene runs from the next frame on.
  void loadScene(const std::string& name);
  void loadScene(int buildIndex);
  // Loads over the next frames, reporting progress; activation waits for allowSceneActivation.
  std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);

  const std::string& activeSceneName() const { return activeName_; }
  int activeSceneBuildIndex() const { return activeIndex_; }
  // Number of scenes made active so far.
  int loadsCompleted() const { return loadsCompleted_; }

  // Applies a pending load: clears the scene (survivors stay) and builds the new one.
  void endOfFrame();

private:
  struct Entry {
    std::string name;     // scene name
    int buildIndex = -1;  // position in the build order, or -1
    SceneBuilder builder; // makes the objects
  };
  const Entry* find(const std::string& name) const;
  const Entry* find(int buildIndex) const;
  void activate(const Entry& entry);

  std::deque<Entry> entries_;                           // registered scenes
  const Entry* pending_ = nullptr;                      // scene to load at the end of the frame
  const Entry* asyncEntry_ = nullptr;                   // scene loading in the background
  std::shared_ptr<AsyncOperation> async_;               // its progress
  std::string activeName_;                              // active scene's name
  int activeIndex_ = -1;                                // active scene's build index
  int loadsCompleted_ = 0;                              // scenes made active so far
};

}  // namespace engine

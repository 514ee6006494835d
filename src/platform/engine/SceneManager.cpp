/*
 * Keeps the registered scenes and switches between them at the end of a frame. Load calls only
 * record the chosen entry; endOfFrame() later activates it, so running code never loses its scene
 * midway. An immediate load takes precedence over a background one, which stays in place for a
 * later call.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

void SceneManager::registerScene(const std::string& name, int buildIndex, SceneBuilder builder) {
  // Growing a deque at the end leaves existing entries in place, so pending_ and asyncEntry_ stay
  // valid.
  entries_.push_back(Entry{name, buildIndex, std::move(builder)});
}

bool SceneManager::hasScene(const std::string& name) const { return find(name) != nullptr; }

int SceneManager::sceneCount() const { return int(entries_.size()); }

const SceneManager::Entry* SceneManager::find(const std::string& name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

const SceneManager::Entry* SceneManager::find(int buildIndex) const {
  // Scenes loaded only by name hold a negative index, so -1 must not match them.
  if (buildIndex < 0) return nullptr;
  for (const Entry& e : entries_)
    if (e.buildIndex == buildIndex) return &e;
  return nullptr;
}

void SceneManager::loadScene(const std::string& name) {
  const Entry* e = find(name);
  if (!e) {
    Log::error("Scene \"" + name + "\" cannot be loaded: it is not in the build");
    return;
  }
  // A later request in the same frame replaces this one.
  pending_ = e;
}

void SceneManager::loadScene(int buildIndex) {
  const Entry* e = find(buildIndex);
  if (!e) {
    Log::error("Scene with build index " + std::to_string(buildIndex) + " cannot be loaded: it is not in the build");
    return;
  }
  pending_ = e;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name) {
  const Entry* e = find(name);
  if (!e) {
    Log::error("Scene \"" + name + "\" cannot be loaded: it is not in the build");
    return nullptr;
  }
  asyncEntry_ = e;
  async_ = std::make_shared<AsyncOperation>();
  return async_;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
  const Entry* e = find(buildIndex);
  if (!e) {
    Log::error("Scene with build index " + std::to_string(buildIndex) + " cannot be loaded: it is not in the build");
    return nullptr;
  }
  asyncEntry_ = e;
  async_ = std::make_shared<AsyncOperation>();
  return async_;
}

void SceneManager::endOfFrame() {
  if (pending_) {
    const Entry* e = pending_;
    // Cleared before activation because the builder may request another load, which clearing
    // afterwards would discard.
    pending_ = nullptr;
    activate(*e);
    return;
  }
  if (!async_) return;
  // The background load reaches 0.9 in its first frame; activation completes it.
  if (async_->progress < 0.9f) {
    async_->progress = 0.9f;
    return;
  }
  if (!async_->allowSceneActivation) return;
  const Entry* e = asyncEntry_;
  // Keeps the operation alive after async_ is released, so its holders still see it finish.
  const std::shared_ptr<AsyncOperation> op = async_;
  async_.reset();
  asyncEntry_ = nullptr;
  activate(*e);
  op->progress = 1.0f;
  op->isDone = true;
}

void SceneManager::activate(const Entry& entry) {
  Engine& engine = Engine::current();
  engine.clearScene();
  // Set before the builder runs, so it already sees the new scene as active.
  activeName_ = entry.name;
  activeIndex_ = entry.buildIndex;
  ++loadsCompleted_;
  engine.beginBuild();
  if (entry.builder) entry.builder();
  engine.endBuild();
}

}  // namespace engine

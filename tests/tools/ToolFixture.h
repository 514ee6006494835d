#pragma once
#include "../level/SalonFixture.h"
#include "content/assets/Sounds.h"
#include "frontend/SoundManager.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics.h"
#include "platform/packages/painting/ChangeCounter.h"
#include "platform/packages/painting/PaintableTexture.h"
#include "tools/MoverScript.h"
#include "tools/ToolCanvas.h"

// The salon with the sound controller the game brings from its first scene, and a finger
// that works the tool through the real pointer and the real camera.
class ToolTest : public SalonTest {
protected:
  // Loads the salon on `levelIndex` with a sound controller beside it.
  GameManager& play(int levelIndex) {
    engine::GameObject* root = engine::GameObject::create("SoundManager");
    auto* sound = root->addComponent<SoundManager>();
    sound->soundSource = engine::GameObject::create("Effects", root)->addComponent<engine::AudioSource>();
    sound->buttonTap = assets::buttonTapSound();
    sound->trimmer = assets::trimmerSound();
    sound->hurtClips = assets::hurtSounds();
    GameManager& gm = load(levelIndex);
    return gm;
  }

  MoverScript& mover() { return *GameManager::instance->moverScript; }
  ToolCanvas& gauge() { return *mover().toolCanvasScript; }
  engine::Input& input() { return engine.input(); }
  engine::GameObject& head() { return GameManager::instance->level().paintableTexture->gameObject(); }
  // The painted share of the skin, as the change counter has it.
  float paintedShare() { return head().getComponent<paint::ChangeCounter>()->percentage(); }

  // Where the camera shows a world point, in pixels.
  glm::vec2 screenOf(const glm::vec3& world) const {
    return glm::vec2(GameManager::instance->gameCamera->worldToScreenPoint(world));
  }
  // The collider a press at screen point `p` reaches, as the pointer sees them (the layer
  // that never takes a press left out).
  const engine::Collider* colliderUnder(const glm::vec2& p) {
    const engine::Ray ray = GameManager::instance->gameCamera->screenPointToRay(p);
    const auto hit = engine.physics().raycast(ray.origin, ray.direction, 100.0f, engine::kAllLayers & ~(1u << 2));
    return hit ? hit->collider : nullptr;
  }
  // The pointer position that puts the tool in hand on `world`.
  glm::vec2 fingerFor(const glm::vec3& world) { return screenOf(world) - glm::vec2(mover().pointOffset); }

  // The press box over the drawn tool in hand.
  engine::GameObject* grip() const {
    engine::GameObject* swing = GameManager::instance->ToolStore->findChild("Swing");
    engine::GameObject* model = swing ? swing->findChild("Model") : nullptr;
    return model ? model->findChild("Grip") : nullptr;
  }
  // Presses on the drag handle.
  void grab() {
    input().pointerDown(screenOf(GameManager::instance->ObjectDraggerGO->transform().position()));
    step();
  }
  // Moves the finger to `to` over `frames` frames.
  void slide(const glm::vec2& to, int frames = 12) {
    const glm::vec2 from = input().mousePosition();
    for (int i = 1; i <= frames; ++i) {
      input().pointerMove(from + (to - from) * (float(i) / float(frames)));
      step();
    }
  }
  // Moves the tool in hand onto a world point.
  void toolTo(const glm::vec3& world, int frames = 12) { slide(fingerFor(world), frames); }
  // Lifts the finger.
  void lift() {
    input().pointerUp();
    step();
  }
  // Takes the tool and holds it on the face until its gauge has started.
  void startOnFace() {
    grab();
    toolTo(head().transform().position());
    runFor(1.0);
  }
};

#include "SandboxScene.h"

#include <string>

#include <glm/glm.hpp>

#include "SandboxProbe.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/UI.h"

using engine::GameObject;

namespace {

// A widget object on the canvas: hung from `anchor` (0..1 of the screen), `size` layout units.
GameObject* widgetObject(const std::string& name, GameObject* parent, const glm::vec2& anchor, const glm::vec2& size) {
  GameObject* go = GameObject::create(name, parent);
  auto* rect = go->addComponent<engine::RectTransform>();
  rect->anchor = anchor;
  rect->size = size;
  return go;
}

// A line of text on the canvas.
engine::Text* label(const std::string& name, GameObject* parent, const glm::vec2& anchor, const std::string& text) {
  auto* t = widgetObject(name, parent, anchor, {400.0f, 80.0f})->addComponent<engine::Text>();
  t->text = text;
  return t;
}

// A pressable block with a caption.
engine::Button* button(const std::string& name, GameObject* parent, const glm::vec2& anchor, const std::string& caption) {
  GameObject* go = widgetObject(name, parent, anchor, {300.0f, 120.0f});
  go->addComponent<engine::Image>()->rounded = true;
  auto* b = go->addComponent<engine::Button>();
  label("Label", go, anchor, caption);
  return b;
}

}  // namespace

void SandboxScene::build() {
  // The camera stands back from the sphere and looks straight at it: the screen's centre is the sphere's.
  GameObject* cameraObject = GameObject::create("Main Camera");
  cameraObject->setTag("MainCamera");
  cameraObject->transform().setPosition({0.0f, 0.0f, -10.0f});
  cameraObject->addComponent<engine::Camera>();

  GameObject* sphere = GameObject::create("Sphere");
  sphere->addComponent<engine::SphereCollider>()->setRadius(1.0f);
  sphere->addComponent<engine::MeshRenderer>();
  auto* probe = sphere->addComponent<SandboxProbe>();

  // Three chair slots: one in use, one put away, one never filled.
  GameObject* chairs = GameObject::create("Chairs");
  chairs->transform().setPosition({0.0f, -3.0f, 0.0f});
  GameObject* chair1 = GameObject::create("Chair 1", chairs);
  GameObject* chair2 = GameObject::create("Chair 2", chairs);
  chair2->setActive(false);
  probe->chairs = {chair1, chair2, nullptr};
  probe->booking.seat = chair1;

  GameObject* canvas = GameObject::create("Canvas");
  canvas->addComponent<engine::Canvas>();
  probe->clockText = label("Clock", canvas, {0.5f, 0.9f}, "0 s");

  probe->tapButton = button("TapButton", canvas, {0.5f, 0.15f}, "Tap me");
  const engine::Ref<SandboxProbe> self = probe;
  probe->tapButton->addListener("SandboxProbe.Tap", [self] {
    if (self) self->Tap();
  });
  probe->lockedButton = button("LockedButton", canvas, {0.5f, 0.05f}, "Locked");
  probe->lockedButton->interactable = false;

  auto* slider = widgetObject("SpeedSlider", canvas, {0.5f, 0.3f}, {500.0f, 40.0f})->addComponent<engine::Slider>();
  slider->maxValue = 3.0f;
  slider->setValue(probe->speed);
  slider->onValueChanged.push_back([self](float v) {
    if (self) self->speed = v;
  });
  probe->speedSlider = slider;

  // A panel kept hidden: its children are there but inactive with it.
  GameObject* panel = widgetObject("Panel", canvas, {0.5f, 0.6f}, {600.0f, 400.0f});
  label("Title", panel, {0.5f, 0.7f}, "Sandbox");
  label("Body", panel, {0.5f, 0.6f}, "A place to try scripts");
  button("Close", panel, {0.5f, 0.5f}, "Close");
  panel->setActive(false);
  probe->panel = panel;
}

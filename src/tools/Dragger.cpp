/*
 * Turns a press and release on the handle into state that MoverScript reads on its physics step.
 * The press stores a grab offset and raises isHolding, and the release lowers it again. Trigger
 * contact with the player-tagged collider sets withinRange, which decides whether a held tool
 * looks for the surface or just follows the finger. A refused press changes none of this, and its
 * release is swallowed as well.
 */
#include "tools/Dragger.h"

#include "core/Level.h"
#include "frontend/SoundManager.h"
#include "level/GameManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/UI.h"
#include "tools/CameraLookPanel.h"
#include "tools/MoverScript.h"

void Dragger::onMouseDown() {
  // A press on anything drawn over the tool (Finish, the tool bar, the pause panel's cover)
  // belongs to it; only the look panel, under the whole play screen, lets the tool have it.
  const engine::Input& input = engine::Engine::current().input();
  const engine::Widget* over = input.widgetAt(input.mousePosition());
  // With no look panel set, a widget of any kind under the pointer refuses the press.
  pressRefused_ = over && (!cRotator || &over->gameObject() != &cRotator->gameObject());
  MoverScript* mover = mscript.get();
  if (!mover || pressRefused_) return;
  if (const engine::Camera* main = engine::Camera::main())
    startMousePos = main->screenToWorldPoint(glm::vec3(mover->toolScreenPoint(), mover->distance));
  // Taken at the same screen point and depth that MovementFunction uses, so the two fit together:
  // a handle at x 1.5 with the finger at 1.0 stores 0.5, and the carrier then goes to the finger's
  // x plus 0.5.
  mover->touchpos = transform().position() - startMousePos;
  mover->isHolding = true;
  if (cRotator) cRotator->canRotate = false;
  playRazorClip("RazorAnimationOpen");
}

void Dragger::onMouseUp() {
  // A refused press never raised isHolding or locked the look panel, so there is nothing to undo
  // here.
  if (pressRefused_) {
    pressRefused_ = false;
    return;
  }
  playRazorClip("RazorAnimationClose");
  if (MoverScript* mover = mscript.get()) mover->isHolding = false;
  if (cRotator) cRotator->canRotate = true;
  if (SoundManager::instance) SoundManager::instance->StopSound();
}

void Dragger::onTriggerEnter(engine::Collider& other) {
  if (other.compareTag(core::PieceTag::Player) && mscript) mscript->withinRange = true;
}

void Dragger::onTriggerExit(engine::Collider& other) {
  if (other.compareTag(core::PieceTag::Player) && mscript) mscript->withinRange = false;
}

void Dragger::playRazorClip(const char* clip) {
  const GameManager* gm = GameManager::instance.get();
  // The slot doubles as an index into tools, so the list must be longer than the slot's value
  // before it is read.
  if (!gm || gm->selectedTool != core::ToolSlot::Razor || gm->tools.size() <= std::size_t(core::ToolSlot::Razor)) return;
  const engine::Ref<engine::GameObject>& razor = gm->tools[std::size_t(core::ToolSlot::Razor)].toolObject;
  if (!razor) return;
  if (auto* animation = razor->getComponent<engine::Animation>()) animation->play(clip);
}

static const bool registered = engine::reflect::type<Dragger>("Dragger")
                                   .field("mscript", &Dragger::mscript)
                                   .field("cRotator", &Dragger::cRotator)
                                   .field("startMousePos", &Dragger::startMousePos)
                                   .done();

/*
 * Turns tool contacts into changes on the touched piece and reports them to GameManager. The
 * selected tool picks which tags count and what happens to the piece, and nothing counts until the
 * gauge has started. update ties the contact collider and the painting object to the hold state,
 * and PlayParticle is the separate route by which ToolPainter has painted work scored.
 */
#include "tools/TrimmerScript.h"

#include <algorithm>

#include "core/Level.h"
#include "level/GameManager.h"
#include "platform/device/Device.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Renderer.h"
#include "platform/packages/painting/PaintSphere.h"
#include "tools/MoverScript.h"
#include "tools/ToolCanvas.h"

namespace {

// Compares by identity, so a different object with the same tag or look does not match.
bool listed(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* piece) {
  return std::any_of(list.begin(), list.end(), [piece](const auto& r) { return r.get() == piece; });
}

}  // namespace

void TrimmerScript::onTriggerEnter(engine::Collider& other) {
  // A contact that begins while the gauge is still counting down is dropped here and not
  // remembered for when the tool starts.
  if (!toolCanvas || !toolCanvas->toolStarted) return;
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  engine::GameObject& piece = other.gameObject();
  switch (gm->selectedTool) {
    case core::ToolSlot::Trimmer:
      if (!piece.compareTag(core::PieceTag::TrimmerHair)) return;
      gm->IsColour = false;
      piece.setActive(false);
      burst();
      gm->ObjectFound(&piece);
      break;
    case core::ToolSlot::Razor:
      // The razor takes both hair tags, while the trimmer above leaves LightHair alone.
      if (!piece.compareTag(core::PieceTag::TrimmerHair) && !piece.compareTag(core::PieceTag::LightHair)) return;
      piece.setActive(false);
      gm->IsColour = false;
      burst();
      // Puts the mover's countdown back to the full 3 s, so a razor that keeps removing hair
      // within that time does not nick.
      if (mscript) mscript->timeLeftForCut = kRazorRestart;
      gm->ObjectFound(&piece);
      break;
    case core::ToolSlot::MaskPaste:
      if (!piece.compareTag(core::PieceTag::Finish)) return;
      if (auto* shown = piece.getComponent<engine::MeshRenderer>()) shown->setEnabled(true);
      // Its collider goes, so a patch counts once.
      if (auto* box = piece.getComponent<engine::BoxCollider>()) box->setEnabled(false);
      gm->ObjectFound(&piece);
      break;
    case core::ToolSlot::ColourBrush: {
      if (!piece.compareTag(core::PieceTag::TrimmerHair)) return;
      const GameManager::Level& lvl = gm->level();
      // Hair outside the level's ColouredHair list keeps its material and its collider, and is not
      // reported.
      if (!listed(lvl.ColouredHair, &piece)) return;
      // The coloured hair stays visible, so its collider is switched off to keep a second stroke
      // from reporting it again.
      if (auto* box = piece.getComponent<engine::BoxCollider>()) box->setEnabled(false);
      // Set before ObjectFound, as in the cutting cases, so the controller already holds the right
      // mode when the piece arrives.
      gm->IsColour = true;
      if (auto* look = piece.getComponent<engine::MeshRenderer>()) look->setMaterial(lvl.RequiredColor);
      gm->ObjectFound(&piece);
      break;
    }
    default:
      // The tattoo tool scores by the painted share, not by contacts.
      break;
  }
}

void TrimmerScript::update() {
  const MoverScript* mover = mscript.get();
  const bool holding = mover && mover->isHolding;
  // With the collider off, a tool gliding home or resting makes no contacts.
  if (boxCollider) boxCollider->setEnabled(holding);
  // Shown while the started tool is held. A release is read before the frame's physics step
  // resets the gauge, so the gauge may already read stopped: a tool let go hides it anyway.
  if (!PaintGO) return;
  // Three outcomes: started and held shows the object, not held hides it, and held but not yet
  // started leaves it as it was.
  if (toolCanvas && toolCanvas->toolStarted)
    PaintGO->setActive(holding);
  else if (!holding)
    PaintGO->setActive(false);
}

// ToolPainter calls this when something was painted since its last read, both at its regular
// interval and when the painting object is hidden. The burst and the vibration happen even without
// a GameManager; only the score update needs one.
void TrimmerScript::PlayParticle() {
  burst();
  device::Device::vibrate();
  if (GameManager::instance) GameManager::instance->UpdateScore();
}

void TrimmerScript::burst() const {
  if (hairParticle_1) hairParticle_1->play();
}

static const bool registered = engine::reflect::type<TrimmerScript>("TrimmerScript")
                                   .field("hairParticle_1", &TrimmerScript::hairParticle_1)
                                   .field("PaintGO", &TrimmerScript::PaintGO)
                                   .field("mscript", &TrimmerScript::mscript)
                                   .field("toolCanvas", &TrimmerScript::toolCanvas)
                                   .field("boxCollider", &TrimmerScript::boxCollider)
                                   .field("paintsphere", &TrimmerScript::paintsphere)
                                   .op("PlayParticle", &TrimmerScript::PlayParticle)
                                   .done();

#pragma once
#include "platform/engine/Component.h"

namespace engine {
class BoxCollider;
class GameObject;
class ParticleSystem;
}  // namespace engine
namespace paint {
class PaintSphere;
}
class MoverScript;
class ToolCanvas;

// What a tool does to the piece of the customer it touches: the trimmer and razor cut hair
// away, the mask paste reveals mask patches, the colour brush colours the level's hair. Each
// changed piece is reported to the level controller, which scores it.
class TrimmerScript : public engine::Behaviour {
public:
  static constexpr float kRazorRestart = 3.0f;  // a razor that removes hair starts its nick countdown again

  engine::Ref<engine::ParticleSystem> hairParticle_1;  // cut-hair burst on every trimmer and razor contact
  engine::Ref<engine::GameObject> PaintGO;             // painting object, shown while the started tool is held
  engine::Ref<MoverScript> mscript;                    // the tool mover
  engine::Ref<ToolCanvas> toolCanvas;                  // the gauge whose start gates every contact
  engine::Ref<engine::BoxCollider> boxCollider;        // the contact collider, on while the tool is held
  engine::Ref<paint::PaintSphere> paintsphere;         // the tool's paint sphere, painting while PaintGO shows

  // A piece starts touching the tool.
  void onTriggerEnter(engine::Collider& other) override;
  // Keeps the contact collider and the painting object on only while the tool is held.
  void update() override;
  // The burst, a buzz of the phone and a fresh read of the score; bound to an event.
  void PlayParticle();

private:
  // Plays the cut-hair burst.
  void burst() const;
};

#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

namespace engine {
class GameObject;
}

// Two scene-authoring commands for placing hair pieces; does nothing while the game runs.
class Instantiatescript : public engine::Behaviour {
public:
  engine::Template Hair;                          // a hair piece
  engine::Ref<engine::GameObject> Ref_Parent;     // children mark where pieces go
  engine::Ref<engine::GameObject> ActualParent;   // parent of the placed pieces

  // "ChaloBhai": a piece at every marker of Ref_Parent, in order.
  void ChaloShuruHojao();
  // "ChaloBhai2": removes every other placed piece, starting with the first.
  void ChaloShuruHojao2();
};

/*
 * Places copies of a hair template at marker positions and thins them out again, as two commands
 * registered by name with the reflection system.
 */
#include "level/Instantiatescript.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

void Instantiatescript::ChaloShuruHojao() {
  if (!Ref_Parent || !ActualParent) return;
  // The two parents must be different objects: the child count is read again on every pass, so
  // pieces added under the markers' own parent would keep extending the loop. Running the command
  // twice places a second set over the first.
  for (int i = 0; i < Ref_Parent->childCount(); ++i) {
    const engine::Transform& marker = Ref_Parent->child(i)->transform();
    engine::instantiate(Hair, marker.position(), marker.rotation(), ActualParent.get());
  }
}

void Instantiatescript::ChaloShuruHojao2() {
  if (!ActualParent) return;
  // Each removal shifts the later pieces down before the next index is taken.
  for (int i = 0; i < ActualParent->childCount(); i += 2) engine::GameObject::destroy(ActualParent->child(i), true);
}

static const bool registered = engine::reflect::type<Instantiatescript>("Instantiatescript")
                                   .field("Ref_Parent", &Instantiatescript::Ref_Parent)
                                   .field("ActualParent", &Instantiatescript::ActualParent)
                                   .op("ChaloShuruHojao", &Instantiatescript::ChaloShuruHojao)
                                   .op("ChaloShuruHojao2", &Instantiatescript::ChaloShuruHojao2)
                                   .done();

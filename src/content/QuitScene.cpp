/*
 * Creates a single object that carries the quit component.
 */
#include "content/QuitScene.h"

#include "frontend/QuitManager.h"
#include "platform/engine/GameObject.h"

void QuitScene::build() { engine::GameObject::create("QuitManager")->addComponent<QuitManager>(); }

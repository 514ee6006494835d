/*
 * Each update copies the mouse position into the object's x and y and sets its z to 0.
 */
#include "frontend/Try.h"

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

void Try::update() {
  const glm::vec2 pointer = engine::Engine::current().input().mousePosition();
  transform().setPosition(glm::vec3(pointer, 0.0f));
}

static const bool registered = engine::reflect::type<Try>("Try").done();

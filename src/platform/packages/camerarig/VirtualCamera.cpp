/*
 * Keeps one list of enabled virtual cameras, filled and emptied by onEnable() and onDisable(),
 * from which live() picks a winner on each call.
 */
#include "platform/packages/camerarig/VirtualCamera.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Reflection.h"

namespace rig {
namespace {
std::vector<VirtualCamera*>& enabledCameras() {
  static std::vector<VirtualCamera*> cameras;  // in the order they were enabled
  return cameras;
}
}  // namespace

void VirtualCamera::onEnable() { enabledCameras().push_back(this); }

void VirtualCamera::onDisable() { std::erase(enabledCameras(), this); }

VirtualCamera* VirtualCamera::live() {
  VirtualCamera* best = nullptr;
  // With priorities 10, 20, 20 in the list, >= moves the choice on to the third; an empty list
  // gives null.
  for (VirtualCamera* v : enabledCameras())
    if (!best || v->priority >= best->priority) best = v;
  return best;
}

static const bool registered =
    engine::reflect::type<VirtualCamera>("VirtualCamera").field("priority", &VirtualCamera::priority).done();

}  // namespace rig

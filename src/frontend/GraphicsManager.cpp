/*
 * Compares the reported system memory with the limit once at start: 3200 lowers the resolution,
 * 3201 leaves it alone.
 */
#include "frontend/GraphicsManager.h"

#include "platform/device/Device.h"
#include "platform/engine/Reflection.h"

void GraphicsManager::start() {
  if (device::Device::systemMemorySize() <= kLowMemoryMegabytes)
    device::Device::setResolution(kLowWidth, kLowHeight, true);
}

static const bool registered = engine::reflect::type<GraphicsManager>("GraphicsManager").done();

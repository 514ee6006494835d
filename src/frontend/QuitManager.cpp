/*
 * Logs a line and then asks the application to quit, as soon as the behaviour starts.
 */
#include "frontend/QuitManager.h"

#include "platform/device/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"

void QuitManager::start() {
  engine::Log::info("QuitManager: closing the application");
  device::Application::quit();
}

static const bool registered = engine::reflect::type<QuitManager>("QuitManager").done();

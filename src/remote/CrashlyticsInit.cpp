/*
 * Turns crash collection on once the dependency check reports Available; any other status is
 * logged and leaves app, crash collection and InitializeCode untouched.
 */
#include "remote/CrashlyticsInit.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/DependencyCheck.h"

namespace {
const bool registered = engine::reflect::type<CrashlyticsInit>("CrashlyticsInit")
                            .field("InitializeCode", &CrashlyticsInit::InitializeCode)
                            .op("AnalyticsInitialize", &CrashlyticsInit::AnalyticsInitialize)
                            .done();
}  // namespace

void CrashlyticsInit::AnalyticsInitialize() {
  // The answer may come after this component is gone; the Ref lets the callback notice that, where
  // a plain this would dangle.
  const engine::Ref<CrashlyticsInit> self(this);
  services::DependencyCheck::instance().checkAndFixDependencies([self](services::DependencyStatus status) {
    if (self) self->afterDependencyCheck(status);
  });
}

void CrashlyticsInit::afterDependencyCheck(services::DependencyStatus status) {
  if (status != services::DependencyStatus::Available) {
    engine::Log::error("Could not resolve all Firebase dependencies: " + std::string(services::statusName(status)));
    return;
  }
  app = &services::DependencyCheck::instance().defaultApp();
  services::CrashReporter::instance().setCrashCollection(true);
  // Activated last, so whatever it starts finds app set and crash collection on.
  if (InitializeCode) InitializeCode->setActive(true);
}

#pragma once
#include "platform/engine/Component.h"

namespace engine {
class GameObject;
}
namespace services {
class App;
enum class DependencyStatus;
}  // namespace services

// Brings crash reporting up on its own, for a scene that wants it without the ad controller:
// once the services pass their dependency check, uncaught errors are reported as fatal and
// a scene object is switched on. Nothing happens at start; a scene binds AnalyticsInitialize
// to whatever should start it.
class CrashlyticsInit : public engine::Behaviour {
public:
  services::App* app = nullptr;                     // the services' application, once they are ready
  engine::Ref<engine::GameObject> InitializeCode;   // switched on once crash reporting is up

  // Checks the services' dependencies; when they are available, switches crash reporting on.
  void AnalyticsInitialize();

private:
  // The dependency check's answer, on the main thread.
  void afterDependencyCheck(services::DependencyStatus status);
};

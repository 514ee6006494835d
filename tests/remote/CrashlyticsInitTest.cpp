// Crash reporting brought up on its own, once the services pass their check.
#include <gtest/gtest.h>

#include "../ads/AdsFixture.h"
#include "remote/CrashlyticsInit.h"

// Runs the component once per dependency status, Outdated then Available, restarting in between,
// and expects the crash reporter, the InitializeCode object and the app pointer to change together
// or not at all.
TEST_F(AdsTest, CrashlyticsInitSwitchesReportingOnOnlyWhenTheServicesAreAvailable) {
  for (const auto status : {services::DependencyStatus::Outdated, services::DependencyStatus::Available}) {
    restart();
    deps().setStatus(status);
    CrashlyticsInit* init = nullptr;
    open("Crash", [&init] {
      init = engine::GameObject::create("Crashlytics")->addComponent<CrashlyticsInit>();
      engine::GameObject* code = engine::GameObject::create("InitializeCode");
      // Starts inactive, so finding it on later shows that AnalyticsInitialize() took the
      // successful path.
      code->setActive(false);
      init->InitializeCode = code;
    });
    step(3);  // nothing at start
    EXPECT_FALSE(on(init->InitializeCode));
    // Taken just before the call, so the log count covers this attempt and not the earlier status
    // or the boot.
    const std::size_t since = engine::Log::nextSerial();
    init->AnalyticsInitialize();
    step();
    const bool available = status == services::DependencyStatus::Available;
    const auto& reporter = dynamic_cast<const services::MemoryCrashReporter&>(services::CrashReporter::instance());
    EXPECT_EQ(reporter.collecting(), available);
    EXPECT_EQ(on(init->InitializeCode), available);
    EXPECT_EQ(init->app != nullptr, available);
    EXPECT_EQ(logCount("Could not resolve all Firebase dependencies: Outdated", since), available ? 0 : 1);
  }
}

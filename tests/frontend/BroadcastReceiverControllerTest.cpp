#include "../TempFolder.h"
#include <filesystem>
#include <fstream>
#include <string>

#include "FrontendFixture.h"
#include "frontend/BroadcastReceiverController.h"
#include "platform/device/BatteryLevelIndicator.h"
#include "platform/device/Toast.h"
#include "platform/engine/GameObject.h"

namespace fs = std::filesystem;
using device::RuntimePlatform;

// The battery notice at scene start, on a phone whose power supplies the test lays out.
class BroadcastReceiverControllerTest : public FrontendTest {
protected:
  void SetUp() override {
    FrontendTest::SetUp();
    supplies = uniqueTempFolder("salon-power");
    fs::remove_all(supplies);
    fs::create_directories(supplies);
    device::BatteryLevelIndicator::setPowerSupplyFolder(supplies.string());
  }
  void TearDown() override {
    FrontendTest::TearDown();
    device::BatteryLevelIndicator::setPowerSupplyFolder("");
    fs::remove_all(supplies);
  }
  // Adds a battery reporting `capacity` percent.
  void addBattery(const std::string& name, int capacity) {
    fs::create_directories(supplies / name);
    std::ofstream(supplies / name / "type") << "Battery\n";
    std::ofstream(supplies / name / "capacity") << capacity << "\n";
  }
  // Opens a scene with the controller and runs its first frame.
  BroadcastReceiverController& start() {
    BroadcastReceiverController* made = nullptr;
    open("Scene " + std::to_string(++scenes),
         [&] { made = engine::GameObject::create("Battery")->addComponent<BroadcastReceiverController>(); });
    step();
    return *made;
  }

  fs::path supplies;  // stands in for the kernel's power-supply folder
  int scenes = 0;     // scenes opened so far
};

TEST_F(BroadcastReceiverControllerTest, OnAndroidTheNoticeShowsTheChargeInPercent) {
  struct Case {
    int capacity;         // battery percent, or -1 for a phone with no battery listed
    const char* notice;   // what the notice says
  };
  for (const Case& c : {Case{100, "Battery Level: 100%"}, Case{-1, "Battery Level: 100%"},
                        Case{57, "Battery Level: 57%"}, Case{0, "Battery Level: 0%"}}) {
    fs::remove_all(supplies);
    fs::create_directories(supplies);
    if (c.capacity >= 0) addBattery("BAT0", c.capacity);
    const auto before = device::Toast::serial();
    start();
    EXPECT_EQ(device::Toast::serial(), before + 1) << c.notice;
    EXPECT_EQ(device::Toast::latest(), c.notice);
  }
}

TEST_F(BroadcastReceiverControllerTest, ElsewhereNothingIsShownAndTheLevelIsMinusOne) {
  addBattery("BAT0", 40);
  for (const RuntimePlatform platform : {RuntimePlatform::Desktop, RuntimePlatform::IPhonePlayer}) {
    device::Application::setPlatform(platform);
    const auto before = device::Toast::serial();
    const std::size_t since = engine::Log::nextSerial();
    BroadcastReceiverController& controller = start();
    EXPECT_EQ(controller.GetBatteryLevel(), -1.0f);
    controller.ShowToast("hello");
    EXPECT_EQ(device::Toast::serial(), before);
    // The plug-in was never asked.
    EXPECT_EQ(logCount("Android bridge", since), 0);
  }
}

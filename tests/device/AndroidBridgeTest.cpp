/*
 * Exercises the Java-style bridge from an ordinary host process. Tests build object or class
 * handles by name, call methods with typed arguments, then check the result, the log or the toast
 * record. Platform, power-supply folder and log echo are process-wide settings, so the fixture
 * sets them before a test and changes them back afterwards. Battery readings come from small text
 * files written into a scratch folder, which makes the expected charge easy to work out by hand.
 */
#include "../TempFolder.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/device/AndroidJavaClass.h"
#include "platform/device/AndroidJavaObject.h"
#include "platform/device/AndroidRuntime.h"
#include "platform/device/Application.h"
#include "platform/device/BatteryLevelIndicator.h"
#include "platform/device/Toast.h"
#include "platform/engine/Log.h"

namespace fs = std::filesystem;
using device::AndroidJavaClass;
using device::AndroidJavaObject;

namespace {
// Looked up as text at run time, so a misspelt name gives a logged "not found" and an empty
// object, not a compile error.
constexpr const char* kBattery = "com.vellicor.mylibrary.BatteryLevelIndicator";
constexpr const char* kAlert = "com.vellicor.mylibrary.Alert";

// True when a log line since `since` holds `needle`.
bool logged(const std::string& needle, std::size_t since) { return engine::Log::contains(needle, since); }
}  // namespace

class AndroidBridgeTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    device::Application::setPlatform(device::RuntimePlatform::Android);
    supplies = uniqueTempFolder("salon-bridge-power");
    // Removed before it is created, so a test starts with no supplies even when the folder already
    // exists.
    fs::remove_all(supplies);
    fs::create_directories(supplies);
    device::BatteryLevelIndicator::setPowerSupplyFolder(supplies.string());
  }
  void TearDown() override {
    device::BatteryLevelIndicator::setPowerSupplyFolder("");
    // The off-Android test leaves Desktop set; restoring it here also covers a test that a failed
    // ASSERT ends early.
    device::Application::setPlatform(device::RuntimePlatform::Android);
    fs::remove_all(supplies);
    engine::Log::setEcho(true);
  }
  // Writes one file of a supply.
  void write(const std::string& supply, const std::string& file, const std::string& text) {
    fs::create_directories(supplies / supply);
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the battery code reads it.
    std::ofstream(supplies / supply / file) << text;
  }
  // Fetched anew on each call, so the result follows the platform set at that moment: off Android
  // it is an invalid object.
  AndroidJavaObject activity() const {
    return AndroidJavaClass(std::string(device::AndroidRuntime::kPlayerClass)).getStatic<AndroidJavaObject>("currentActivity");
  }

  fs::path supplies;  // stands in for the kernel's power-supply folder
};

TEST_F(AndroidBridgeTest, ThePluginIsReachedThroughTheActivityWithTypedResults) {
  const AndroidJavaObject act = activity();
  ASSERT_TRUE(act.valid());
  EXPECT_EQ(act.className(), "android.app.Activity");
  write("BAT0", "type", "Battery\n");
  write("BAT0", "capacity", "64\n");
  const AndroidJavaObject battery(kBattery);
  EXPECT_FLOAT_EQ(battery.call<float>("GetBatteryPct", act), 0.64f);

  // The serial is static and may already have counted toasts, so the test compares against a saved
  // value.
  const auto before = device::Toast::serial();
  AndroidJavaObject(kAlert).call("PrintString", act, std::string("Battery Level: 64%"));
  EXPECT_EQ(device::Toast::serial(), before + 1);
  EXPECT_EQ(device::Toast::latest(), "Battery Level: 64%");
}

TEST_F(AndroidBridgeTest, CallsThatFitNothingAreLoggedAndGiveEmptyValues) {
  const AndroidJavaObject act = activity();
  struct Case {
    // Wrapping the call delays it until the loop has noted the log position, so a row cannot pass
    // on an earlier row's message.
    std::function<float()> call;  // the call, read as a float where it has a result
    const char* logLine;          // what the log says
  };
  const Case cases[] = {
      {[&] { return AndroidJavaObject("com.vellicor.mylibrary.Missing").call<float>("GetBatteryPct", act); },
       "class com.vellicor.mylibrary.Missing not found"},
      {[&] { return AndroidJavaObject(kBattery).call<float>("GetBatteryPct"); }, "no method"},
      {[&] { return AndroidJavaObject(kBattery).call<float>("GetBatteryPct", 3); }, "GetBatteryPct(int)"},
      {[&] { return AndroidJavaObject(kBattery, 1).call<float>("GetBatteryPct", act); }, "no constructor"},
      {[&] { return float(AndroidJavaObject(kBattery).call<int>("GetBatteryPct", act)); }, "not the kind asked for"},
      {[&] { return AndroidJavaObject(kAlert).call<float>("PrintString", act, std::string("x")); }, "gave a void"},
      {[&] { return AndroidJavaObject().call<float>("PrintString"); }, "empty object"},
      {[&] { return float(AndroidJavaClass("no.such.Player").getStatic<int>("currentActivity")); }, "not found"},
      {[&] { return float(AndroidJavaClass(std::string(device::AndroidRuntime::kPlayerClass)).getStatic<int>("nothing")); },
       "no static field"},
  };
  for (const Case& c : cases) {
    const std::size_t since = engine::Log::nextSerial();
    EXPECT_EQ(c.call(), 0.0f) << c.logLine;
    EXPECT_TRUE(logged(c.logLine, since)) << c.logLine;
  }
  // A notice call without its text shows nothing.
  const auto before = device::Toast::serial();
  AndroidJavaObject(kAlert).call("PrintString", act);
  EXPECT_EQ(device::Toast::serial(), before);
}

TEST_F(AndroidBridgeTest, OffAndroidTheBridgeRefusesEverything) {
  device::Application::setPlatform(device::RuntimePlatform::Desktop);
  const std::size_t since = engine::Log::nextSerial();
  const AndroidJavaObject battery(kBattery);
  EXPECT_FALSE(battery.valid());
  // The invalid handle doubles as the argument. The call must still return 0 without throwing.
  EXPECT_EQ(battery.call<float>("GetBatteryPct", battery), 0.0f);
  EXPECT_FALSE(activity().valid());
  EXPECT_TRUE(logged("no Android side on this platform", since));
}

TEST_F(AndroidBridgeTest, TheChargeIsReadFromEveryBatteryTheHostLists) {
  struct Supply {
    const char* name;
    const char* type;
    const char* file;
    const char* value;
  };
  struct Case {
    std::vector<Supply> supplies;  // what the folder holds
    float charge;                  // what the plug-in reports
  };
  // No battery, or only a mains supply, counts as full. Charges of 40 and 80 average to 0.6, and
  // 30000 of 60000 gives 0.5 when there is no capacity file. 150 is capped at 1.0, and the
  // unreadable "lots" is left out, so 20 alone gives 0.2.
  const Case cases[] = {
      {{}, 1.0f},
      {{{"AC", "Mains", "capacity", "10"}}, 1.0f},
      {{{"BAT0", "Battery", "capacity", "40"}, {"BAT1", "Battery", "capacity", "80"}}, 0.6f},
      {{{"BAT0", "Battery", "energy_now", "30000"}, {"BAT0", "Battery", "energy_full", "60000"}}, 0.5f},
      {{{"BAT0", "Battery", "capacity", "150"}}, 1.0f},
      {{{"BAT0", "Battery", "capacity", "lots"}, {"BAT1", "Battery", "capacity", "20"}}, 0.2f},
  };
  for (const Case& c : cases) {
    // The bare name is the fixture's folder, while c.supplies is the row's list. Without the wipe,
    // BAT1 at 80 from the third row would still be there in the fourth.
    fs::remove_all(supplies);
    fs::create_directories(supplies);
    for (const Supply& s : c.supplies) {
      write(s.name, "type", std::string(s.type) + "\n");
      write(s.name, s.file, std::string(s.value) + "\n");
    }
    EXPECT_FLOAT_EQ(device::BatteryLevelIndicator::GetBatteryPct(), c.charge) << c.supplies.size();
  }
  device::BatteryLevelIndicator::setPowerSupplyFolder((supplies / "missing").string());
  EXPECT_FLOAT_EQ(device::BatteryLevelIndicator::GetBatteryPct(), 1.0f);
}

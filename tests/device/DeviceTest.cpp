/*
 * Checks the static Device interface: which links reach the opener, which sizes reach the engine's
 * screen, and which host facts can be replaced. Because that state outlives a test, the fixture
 * resets it on both sides.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

using device::Device;

class DeviceTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    Device::reset();
    // Records the link in place of starting a browser. The lambda holds this fixture's address, so
    // it must not be called once the fixture is gone.
    Device::setLinkOpener([this](const std::string& url) { opened.push_back(url); });
  }
  void TearDown() override {
    Device::reset();
    engine::Log::setEcho(true);
  }
  std::vector<std::string> opened;  // links handed to the browser
};

TEST_F(DeviceTest, OnlyHttpAndHttpsLinksAreOpened) {
  const std::vector<std::string> accepted = {
      "https://play.example.com/store/apps/details?id=com.vellicor.hairsalon",
      "http://example.com",
      "HTTPS://Example.com/privacy#top",
      "https://user@example.com:8443/games",
  };
  // Covers other schemes, a missing scheme, a missing host, and a space or line break inside the
  // link.
  const std::vector<std::string> refused = {
      "",
      "mailto:someone@example.com",
      "javascript:alert(1)",
      "file:///etc/passwd",
      "intent://scan/#Intent;scheme=zxing;end",
      "market://details?id=com.vellicor.hairsalon",
      "ftp://example.com/file",
      "http://",
      "https:///path-without-host",
      "https://exa mple.com",
      "https://example.com/\nrm -rf ~",
      "example.com",
  };
  for (const std::string& url : accepted) EXPECT_TRUE(Device::openURL(url)) << url;
  // Comparing whole strings shows that links are passed on unchanged, upper-case scheme included.
  EXPECT_EQ(opened, accepted);
  EXPECT_EQ(Device::openedLinks(), accepted);
  for (const std::string& url : refused) {
    const std::size_t since = engine::Log::nextSerial();
    EXPECT_FALSE(Device::openURL(url)) << url;
    EXPECT_TRUE(engine::Log::contains("link refused", since)) << url;
  }
  EXPECT_EQ(opened.size(), accepted.size());
  // A refused link is logged without its control characters.
  for (const engine::LogLine& line : engine::Log::lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);
}

TEST_F(DeviceTest, TheScreenTakesOnlyAPositiveSize) {
  engine::ManualClock clock;
  engine::Engine engine(clock);
  Device::setResolution(800, 480, true);
  EXPECT_EQ(engine.screen().width, 800);
  EXPECT_EQ(engine.screen().height, 480);
  // One side is bad in each pair, yet the whole size is refused: 800 x 480 stays and the change
  // count remains 1.
  for (const auto& [w, h] : {std::pair{0, 480}, std::pair{800, -1}}) {
    const std::size_t since = engine::Log::nextSerial();
    Device::setResolution(w, h, true);
    EXPECT_TRUE(engine::Log::contains("refused", since));
  }
  EXPECT_EQ(Device::resolution().width, 800);
  EXPECT_EQ(Device::resolution().height, 480);
  EXPECT_EQ(Device::resolutionChanges(), 1);
}

TEST_F(DeviceTest, FactsStartAsTheHostsAndMaySet) {
  EXPECT_GT(Device::systemMemorySize(), 0);
  // 4096 is the fallback when the host's memory size cannot be told.
  EXPECT_EQ(Device::systemMemorySize(), Device::hostMemorySize() > 0 ? Device::hostMemorySize() : 4096);
  EXPECT_FALSE(Device::deviceModel().empty());
  Device::setSystemMemorySize(2048);
  Device::setDeviceModel("Pixel Test");
  EXPECT_EQ(Device::systemMemorySize(), 2048);
  EXPECT_EQ(Device::deviceModel(), "Pixel Test");
}

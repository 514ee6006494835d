#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "../engine/EngineFixture.h"
#include "platform/device/Application.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"

// An engine on a manual clock with the process-wide facts of a new start: an empty store, an
// Android phone with the host's facts, a seeded random stream and a quiet log.
class FrontendTest : public EngineTest {
protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::Prefs::instance().resetForTests();
    device::Device::reset();
    device::Application::setPlatform(device::RuntimePlatform::Android);
    device::Application::clearQuitRequest();
    engine::Random::seed(1);
  }
  void TearDown() override {
    engine.clearAll();
    engine::Prefs::instance().resetForTests();
    device::Device::reset();
    device::Application::setPlatform(device::RuntimePlatform::Android);
    device::Application::clearQuitRequest();
    engine::Log::setEcho(true);
  }

  // Registers a scene and makes it the active one at once, as a scene load does.
  void open(const std::string& name, std::function<void()> builder, int buildIndex = -1) {
    addScene(name, std::move(builder), buildIndex);
    engine.scenes().loadScene(name);
    engine.scenes().endOfFrame();
  }
  // Registers a scene without loading it.
  void addScene(const std::string& name, std::function<void()> builder, int buildIndex = -1) {
    engine.scenes().registerScene(name, buildIndex, std::move(builder));
  }
  // Log lines holding `needle` written since serial `since`.
  static int logCount(std::string_view needle, std::size_t since) {
    int n = 0;
    for (const engine::LogLine& line : engine::Log::lines())
      if (line.serial >= since && line.text.find(needle) != std::string::npos) ++n;
    return n;
  }
  const std::string& activeScene() { return engine.scenes().activeSceneName(); }
};

#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

// An engine on a manual clock; step() runs frames of 1/60 s.
class EngineTest : public ::testing::Test {
protected:
  void step(int frames = 1, double dt = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) {
      clock.advance(dt);
      engine.frame();
    }
  }
  // Runs frames until `seconds` of real time have passed.
  void runFor(double seconds, double dt = 1.0 / 60.0) { step(int(seconds / dt + 0.5), dt); }

  std::vector<std::string> journal;  // outlives the engine, so teardown hooks can write
  engine::ManualClock clock;
  engine::Engine engine{clock};
};

// Writes every hook it hears into a shared journal as "name:hook".
class Recorder : public engine::Behaviour {
public:
  Recorder(std::vector<std::string>& journal, std::string id) : journal_(&journal), id_(std::move(id)) {}
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void note(const std::string& hook) { journal_->push_back(id_ + ":" + hook); }

private:
  std::vector<std::string>* journal_;  // where hooks are written
  std::string id_;                     // name in the journal
};

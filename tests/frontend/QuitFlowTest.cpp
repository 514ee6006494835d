#include "../TempFolder.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/device/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "sim/SimOptions.h"
#include "sim/SimRunner.h"

namespace fs = std::filesystem;

// Two starts of the game over one data folder, the first closed by the quit scene or by the
// player, the second reading what the first left.
class QuitFlowTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    dataDir = uniqueTempFolder("salon-quit-flow");
    fs::remove_all(dataDir);
    engine::Prefs::instance().resetForTests();
  }
  void TearDown() override {
    engine::Prefs::instance().resetForTests();
    device::Application::clearQuitRequest();
    fs::remove_all(dataDir);
    engine::Log::setEcho(true);
  }
  // Plays `script` as one start of the game; returns its exit code, with what it printed in `said`.
  int play(const std::string& script, std::string& said) {
    std::string error;
    const auto options = SimOptions::parse({"--data-dir", dataDir.string()}, error);
    EXPECT_TRUE(options) << error;
    SimRunner runner(*options);
    std::istringstream in(script);
    std::ostringstream out, err;
    const int code = runner.run(in, out, err);
    engine::Prefs::instance().resetForTests();  // the process ends
    said = out.str() + err.str();
    return code;
  }

  fs::path dataDir;  // what the game keeps between starts
};

TEST_F(QuitFlowTest, ClosingFlushesTheVolumesThatNoOperationSaves) {
  struct Case {
    const char* close;  // how the first start ends
  };
  for (const Case& c : {Case{"scene QuitScene\nframes 1\nframes 1\n"}, Case{"quit\n"}}) {
    fs::remove_all(dataDir);
    std::string said;
    const int first = play(std::string("boot\nrun 0.5\ncall SoundManager.SetMusicVolume 0\n") + c.close, said);
    // After the quit scene's frame the application is closed: a further line is refused.
    if (std::string(c.close).rfind("scene", 0) == 0) {
      EXPECT_EQ(first, 2) << said;
      EXPECT_NE(said.find("the application closed at line 5"), std::string::npos) << said;
    } else {
      EXPECT_EQ(first, 0) << said;
    }
    EXPECT_EQ(play("expect pref MusicVolume 0\nboot\nframes 1\nexpect SoundManager.musicSource.volume 0\n", said), 0)
        << c.close << said;
  }
}

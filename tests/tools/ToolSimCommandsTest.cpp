// The simulator's finger commands say clearly why they cannot act.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "sim/SimOptions.h"
#include "sim/SimRunner.h"
#include "../TempFolder.h"

namespace fs = std::filesystem;

// Runs each script through a new SimRunner and checks both its exit code and its message. In these
// cases 1 means the game was not in the state the command needed, such as the finger being up, and
// 2 means the path was out of range or named something that is not an object.
TEST(ToolSimCommands, FingerCommandsFailWithWhatTheyNeeded) {
  engine::Log::setEcho(false);
  const fs::path data = uniqueTempFolder("salon-sim-tool-commands");
  // Must end in a newline, because each case's script is appended straight after it.
  const std::string salon = "boot\nframes 2\npref set SelectedLevel int 1\nscene \"Gameplay 1\"\nrun 3.1\n";
  struct Case {
    std::string script;  // lines after the salon opens
    int code;            // exit code
    std::string text;    // in the printed failure or error
  };
  const std::vector<Case> cases = {
      {"grab\n", 1, "expected an active drag handle, got inactive"},
      {"call GameManager.SelectTrimmer\nrun 1\nsweep level.paintableTexture\n", 1, "expected the tool held, got the finger up"},
      {"hover GameManager.Currentplayer.child[9]\n", 2, "out of range"},
      {"hover GameManager.ToolStore\n", 1, "expected an object, got none"},
      {"call GameManager.SelectTrimmer\nrun 1\ngrab\nsweep GameManager.levels\n", 2, "not an object"},
      {"call GameManager.SelectTrimmer\nrun 1\ngrab\nhover level.paintableTexture\nrelease\nexpect MoverScript.isHolding false\n", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The preferences are one shared instance and the salon script writes SelectedLevel, so they
    // are cleared before each case.
    engine::Prefs::instance().resetForTests();
    std::string why;
    const auto options = SimOptions::parse({"--fresh", "--data-dir", data.string()}, why);
    ASSERT_TRUE(options) << why;
    SimRunner runner(*options);
    std::istringstream in(salon + c.script);
    std::ostringstream out, err;
    EXPECT_EQ(runner.run(in, out, err), c.code) << out.str() << err.str();
    // Code 2 is explained on the error stream, the other codes on the normal output.
    EXPECT_NE((c.code == 2 ? err : out).str().find(c.text), std::string::npos) << out.str() << err.str();
  }
  engine::Prefs::instance().resetForTests();
  fs::remove_all(data);
  engine::Log::setEcho(true);
}

/*
 * Plays short text scripts through SimRunner inside the test process and compares the exit code,
 * printed text and error text with what each script should give. The fixture owns a temporary data
 * folder and a list of scenes; play() turns both into one run, and playAll() repeats that for a
 * table of cases. The preference store, the log and the application settings are shared by the
 * whole process, so they outlive a run, and tests that stand for a restart must call newProcess()
 * between plays. Plain tests at the end cover the random numbers, the command line and the real
 * program.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SandboxScene.h"
#include "level/GameManager.h"
#include "platform/device/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "../TempFolder.h"
#include "sim/SimOptions.h"
#include "sim/SimRunner.h"

namespace fs = std::filesystem;

namespace {

// What one run of a script came to.
struct Played {
  // Starts at a value that differs from 0, 1 and 2, the codes the tests expect, so an unfilled
  // result cannot pass for a real one.
  int code = -1;    // exit code
  std::string out;  // prints and the failure line
  std::string err;  // script errors
};

// One script and what it must come to; `text` must appear in out (code 1) or err (code 2).
struct Case {
  std::string script;  // lines to play
  // 0 is a script that played through, 1 a check that failed, 2 a script that could not be carried
  // out.
  int code = 0;        // exit code
  // Matched as a substring. Left empty it is found in any output, so such a case checks the exit
  // code alone.
  std::string text;    // expected in the output
};

}  // namespace

// Each test plays scripts in-process over its own data folder, as new starts of the game.
class SimRunnerTest : public ::testing::Test {
protected:
  // Order matters: the folder is emptied before the store is reset, so a test begins with neither
  // files nor remembered values from earlier tests in the same process.
  void SetUp() override {
    engine::Log::setEcho(false);
    dataDir = uniqueTempFolder("salon-sim");
    fs::remove_all(dataDir);
    newProcess();
    // The test scene lives with the tests; the game itself never ships it.
    scenes.emplace_back(SandboxScene::kName, &SandboxScene::build);
  }
  // Resets the store as well as deleting the folder, because the store is one object for the whole
  // process and would otherwise carry this test's values into the next. Echo goes back on for
  // tests outside this fixture.
  void TearDown() override {
    newProcess();
    fs::remove_all(dataDir);
    engine::Log::setEcho(true);
  }

  // Forgets the store's memory, as a new process would.
  static void newProcess() { engine::Prefs::instance().resetForTests(); }

  // Plays `script` with the data folder and `extra` options.
  Played play(const std::string& script, std::vector<std::string> extra = {}) {
    // The folder comes first and the extras after it, so a test passes just the options it cares
    // about, such as {"--fps", "10"}.
    std::vector<std::string> args = {"--data-dir", dataDir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string error;
    const std::optional<SimOptions> options = SimOptions::parse(args, error);
    EXPECT_TRUE(options) << error;
    // The runner lives for this one call. What a later play can still see is the data folder and
    // process-wide state such as Prefs, Log and Application.
    SimRunner runner(*options);
    // Scenes must be added before run(), since a script may name one on its first line.
    for (const auto& [name, builder] : scenes) runner.addScene(name, builder);
    // The script is read as a stream, line by line, and messages count those lines from 1.
    std::istringstream in(script);
    std::ostringstream out, err;
    const int code = runner.run(in, out, err);
    return Played{code, out.str(), err.str()};
  }

  // Plays every case and checks its exit code and message.
  void playAll(const std::vector<Case>& cases) {
    // Cases play in order over the same folder with no newProcess() between them, so a preference
    // stored by one case can be seen by the next. Keep cases independent of each other's stored
    // values.
    for (const Case& c : cases) {
      const Played p = play(c.script);
      EXPECT_EQ(p.code, c.code) << c.script << "\nout: " << p.out << "\nerr: " << p.err;
      // Script errors go to err and failed checks to out, so the code a case expects also decides
      // which text is searched.
      const std::string& where = c.code == 2 ? p.err : p.out;
      EXPECT_NE(where.find(c.text), std::string::npos) << c.script << "\nwanted: " << c.text << "\ngot: " << where;
    }
  }

  // Shared by every play in one test, which is what lets a second play find what the first one
  // saved.
  fs::path dataDir;                                                    // this test's data folder
  // A test may append its own scene before calling play(), as LevelIsTheLevelBeingPlayed does.
  std::vector<std::pair<std::string, std::function<void()>>> scenes;  // fixture scenes added to each run
};

TEST_F(SimRunnerTest, SandboxRoadPlaysThrough) {
  std::ifstream in(SALON_TESTS_DIR "/sim/sandbox_road.sim");
  // Stops here if the file cannot be opened; otherwise an empty script would be played instead of
  // the road.
  ASSERT_TRUE(in);
  std::ostringstream road;
  road << in.rdbuf();
  const Played p = play(road.str());
  EXPECT_EQ(p.code, 0) << p.out << p.err;
}

TEST_F(SimRunnerTest, FirstFailedExpectStopsTheRunWithItsLine) {
  const Played p = play("scene Sandbox\n\n# a comment\nexpect SandboxProbe.taps 3\nprint SandboxProbe.taps\n");
  EXPECT_EQ(p.code, 1);
  EXPECT_EQ(p.out, "FAIL line 4: expect SandboxProbe.taps 3: expected 3, got 0\n");
  EXPECT_EQ(p.err, "");
  // The counterpart with the right value, so the failure above is due to the 3 and not to the
  // address.
  EXPECT_EQ(play("scene Sandbox\nexpect SandboxProbe.taps 0\n").code, 0);
}

// Each case must end with code 2 and its message in err. Some expect the whole message, others
// just the part that tells the reason. Cases without a scene line show that the command is refused
// even before a scene is loaded.
TEST_F(SimRunnerTest, ScriptErrorsExitTwoNamingTheLine) {
  // The numeric cases sit just past a limit or far beyond it: 2147483648 is one more than a 32-bit
  // int holds, and 1e39 is above the largest float, about 3.4e38. A number too long even for 64
  // bits, such as 99999999999999999999, gets "not a whole number" from pref set instead of the
  // range message.
  playAll({
      {"scene Sandbox\nfrobnicate 1\n", 2, "ERROR line 2: frobnicate 1: unknown command \"frobnicate\""},
      {"pref frob x\n", 2, "unknown command \"pref frob\""},
      {"scene Sandbox\nprint Nobody.field\n", 2, "line 2: print Nobody.field: unknown type \"Nobody\""},
      {"scene Sandbox\nexpect SandboxProbe.nothing 1\n", 2, "line 2"},
      {"scene Sandbox\nprint SandboxProbe.chairs[5]\n", 2, "out of range"},
      {"scene Sandbox\nprint SandboxProbe.taps.size\n", 2, "not a list"},
      {"scene Nowhere\n", 2, "no scene \"Nowhere\""},
      {"run\n", 2, "bad arguments; write run SECONDS"},
      {"run -1\n", 2, "line 1"},
      {"frames 1.5\n", 2, "whole number"},
      {"scene Sandbox\nexpect SandboxProbe.greeting \"Welcome\n", 2, "unterminated"},
      {"scene Sandbox\nset SandboxProbe.taps \"three\"\n", 2, "cannot set SandboxProbe.taps"},
      {"scene Sandbox\nset SandboxProbe.clockText 3\n", 2, "cannot set"},
      {"scene Sandbox\ncall SandboxProbe.Add 1\n", 2, "takes 2 argument(s)"},
      {"scene Sandbox\ncall SandboxProbe.Add 1 \"two\"\n", 2, "arguments do not fit"},
      {"scene Sandbox\ncall SandboxProbe.After 1 Nobody.Thing\n", 2, "arguments do not fit"},
      {"scene Sandbox\ncall SandboxProbe.Juggle\n", 2, "no operation \"Juggle\""},
      {"expect result 1\n", 2, "no call has run yet"},
      {"scene Sandbox\ncall SandboxProbe.Ping\nexpect result 1\n", 2, "SandboxProbe.Ping returns no value"},
      {"scene Sandbox\ntap SandboxProbe.taps\n", 2, "not an object"},
      {"expect pref cash ~x\n", 2, "needs a number after ~"},
      {"pref set cash int 1.5\n", 2, "not a whole number"},
      // Values too large for what they go into are refused, never wrapped or made infinite.
      {"run 1e300\n", 2, "line 1: run 1e300: run needs a number of seconds from 0 to 86400"},
      {"frames 99999999999999\n", 2, "frames needs a whole number from 0 to"},
      {"frames 99999999999999999999\n", 2, "frames needs a whole number"},
      {"pref set cash int 2147483648\n", 2, "out of the range of an int"},
      {"pref set cash int 99999999999999999999\n", 2, "not a whole number"},
      {"pref set volume float 1e39\n", 2, "out of the range of a float"},
      {"pointer down 1e39 0\n", 2, "pointer down needs X and Y"},
      {"scene Sandbox\nset SandboxProbe.taps 99999999999\n", 2, "line 2: set SandboxProbe.taps 99999999999: cannot set"},
      {"scene Sandbox\nset SandboxProbe.taps 2147483648\n", 2, "cannot set"},
      {"scene Sandbox\nset SandboxProbe.taps 1.5\n", 2, "cannot set"},
      {"scene Sandbox\nset SandboxProbe.speed 1e39\n", 2, "cannot set SandboxProbe.speed"},
      {"scene Sandbox\ncall SandboxProbe.Add 1 1e300\n", 2, "arguments do not fit"},
      {"pref set cash bool 1\n", 2, "int, float or text"},
      {"quit\n# the end\nrun 1\n", 2, "line 3: run 1: the application closed at line 1"},
      {"scene Sandbox\nprint level.requiredPercentage\n", 2, "line 2: print level.requiredPercentage: level:"},
      // The services' commands.
      {"net maybe\n", 2, "net takes on or off"},
      {"deps fine\n", 2, "deps takes ok or a status"},
      {"ads fill banner maybe\n", 2, "ads fill takes yes or no"},
      {"ads fill poster yes\n", 2, "the format is banner, interstitial"},
      {"ads latency rewarded -1\n", 2, "ads latency needs a number"},
      {"ads dance\n", 2, "unknown command \"ads dance\""},
      {"ads close now\n", 2, "write ads close"},
      {"expect ad banner visible\n", 2, "expect ad takes showing or none"},
      {"remote set show_banner_ad\n", 2, "write remote set KEY VALUE"},
      {"remote pull\n", 2, "unknown command \"remote pull\""},
      {"expect event ad_impression value\n", 2, "PARAM VALUE pairs"},
  });
}

// These scripts are well formed but find the services in another state, so they end with 1, not 2.
// Compare "ads close" with nothing on screen here with "ads close now" among the script errors.
TEST_F(SimRunnerTest, ServiceChecksFailWithWhatTheServicesShow) {
  // The event case logs A with p set to x and then asks for y. Since an event named A exists, the
  // message shows what it carried; for a name that was not logged it says none.
  playAll({
      {"ads close\n", 1, "expected a full-screen ad on screen, got none"},
      {"expect ad interstitial showing\n", 1, "expected interstitial showing, got none"},
      {"boot\nrun 0.5\ncall AdsManager.FirebaseLogEventInGame \"A\" \"p\" \"x\"\nexpect event A p y\n", 1,
       "expected an event A p y, got A with p x"},
      {"expect event LevelProgression\n", 1, "expected an event LevelProgression, got none"},
      {"expect crumb UpdateScore_1\n", 1, "expected a breadcrumb UpdateScore_1, got none"},
  });
}

// Covers plain fields, nested records, list indexes and sizes, children, components and the active
// and enabled switches. Object references print as active, inactive or none, while a text or
// slider prints its content or value.
TEST_F(SimRunnerTest, PrintsEveryKindOfValueByEveryAddressForm) {
  // Some addresses are printed before and after the set lines. The panel's third child is not
  // switched on itself: it turns active because the panel was the only thing keeping it inactive.
  const Played p = play(R"(scene Sandbox
print SandboxProbe.taps
print SandboxProbe.speed
print SandboxProbe.open
print SandboxProbe.greeting
print SandboxProbe.mood
print SandboxProbe.booking.customer
print SandboxProbe.booking.price
print SandboxProbe.booking.seat
print SandboxProbe.chairs.size
print SandboxProbe.chairs[0]
print SandboxProbe.chairs[1]
print SandboxProbe.chairs[2]
print SandboxProbe.panel
print SandboxProbe.panel.child.size
print SandboxProbe.panel.child[0].Text
print SandboxProbe.panel.child[2].active
print SandboxProbe.clockText
print SandboxProbe.speedSlider
print SandboxProbe.active
print SandboxProbe.enabled
print SandboxProbe.collider.enabled
print SandboxProbe.renderer.enabled
set SandboxProbe.panel.active true
set SandboxProbe.renderer.enabled false
set SandboxProbe.enabled false
print SandboxProbe.panel.child[2].active
print SandboxProbe.renderer.enabled
print SandboxProbe.enabled
)");
  EXPECT_EQ(p.code, 0) << p.err;
  // Compared whole, so the order of lines counts and the set lines must print nothing. The clock
  // still reads "0 s" because the script has no run or frames line.
  EXPECT_EQ(p.out, R"(SandboxProbe.taps = 0
SandboxProbe.speed = 1.5
SandboxProbe.open = true
SandboxProbe.greeting = Welcome
SandboxProbe.mood = Calm
SandboxProbe.booking.customer = Ada
SandboxProbe.booking.price = 12.5
SandboxProbe.booking.seat = active
SandboxProbe.chairs.size = 3
SandboxProbe.chairs[0] = active
SandboxProbe.chairs[1] = inactive
SandboxProbe.chairs[2] = none
SandboxProbe.panel = inactive
SandboxProbe.panel.child.size = 3
SandboxProbe.panel.child[0].Text = Sandbox
SandboxProbe.panel.child[2].active = inactive
SandboxProbe.clockText = 0 s
SandboxProbe.speedSlider = 1.5
SandboxProbe.active = active
SandboxProbe.enabled = true
SandboxProbe.collider.enabled = true
SandboxProbe.renderer.enabled = true
SandboxProbe.panel.child[2].active = active
SandboxProbe.renderer.enabled = false
SandboxProbe.enabled = false
)");
}

// The address "level" follows GameManager.levelIndex at the moment it is read, so moving the index
// from 2 back to 0 changes the answer without reloading the scene.
TEST_F(SimRunnerTest, LevelIsTheLevelBeingPlayed) {
  // Builds the least the address needs. Just the third level is changed, so 80 proves index 2 was
  // read and the later 0 proves index 0 was.
  scenes.emplace_back("LevelFixture", [] {
    auto* gm = engine::GameObject::create("GameManager")->addComponent<GameManager>();
    // Three levels make indexes 0 to 2 valid; the script uses both ends.
    gm->levels.resize(3);
    gm->levels[2].requiredPercentage = 80;
    // Two empty slots: the size read by the script counts entries, not objects that exist.
    gm->levels[2].shouldBeDisabled = {nullptr, nullptr};
    GameManager::instance = gm;
  });
  const Played p = play(R"(scene LevelFixture
set GameManager.levelIndex 2
expect level.requiredPercentage 80
expect level.shouldBeDisabled.size 2
set GameManager.levelIndex 0
expect level.requiredPercentage 0
)");
  EXPECT_EQ(p.code, 0) << p.out << p.err;
}

// Plain values are compared as text and a leading ~ asks for a near number. Setting the slider to
// 9 gives 3, because the scene's maximum is 3, and speed follows through the slider's listener.
TEST_F(SimRunnerTest, ExpectComparesQuotedTextAndApproximateNumbers) {
  const Played p = play(R"(scene "Sandbox"
expect scene "Sandbox"
set SandboxProbe.greeting "Good day"
expect SandboxProbe.greeting "Good day"
set SandboxProbe.greeting "say \"hi\""
expect SandboxProbe.greeting "say \"hi\""
expect SandboxProbe.speed ~1.50004
expect SandboxProbe.booking.price ~12.5
expect SandboxProbe.open "true"
set SandboxProbe.mood Busy
expect SandboxProbe.mood Busy
set SandboxProbe.speedSlider.value 9
expect SandboxProbe.speedSlider 3
expect SandboxProbe.speed 3
expect timescale 1
)");
  // Against 1.5, ~1.50004 passes with a difference of 0.00004, while ~1.5002 below fails with
  // 0.0002, so the tolerance lies between the two. The other failures show that 1.50 is not the
  // text 1.5 and that a ~ inside quotes is an ordinary character.
  EXPECT_EQ(p.code, 0) << p.out << p.err;

  // Each line, after loading the scene, fails with this message.
  const std::vector<std::pair<std::string, std::string>> failures = {
      {"expect SandboxProbe.speed ~1.5002", "expected ~1.5002, got 1.5"},
      {"expect SandboxProbe.greeting ~1", "expected ~1, got Welcome"},
      {"expect SandboxProbe.greeting \"~Welcome\"", "expected ~Welcome, got Welcome"},
      {"expect scene \"Main Menu\"", "expected \"Main Menu\", got Sandbox"},
      {"expect SandboxProbe.speed 1.50", "expected 1.50, got 1.5"},
      {"expect SandboxProbe.chairs[2] active", "expected active, got none"},
      {"expect timescale 0", "expected 0, got 1"},
  };
  for (const auto& [line, message] : failures) {
    const Played f = play("scene Sandbox\n" + line + "\n");
    EXPECT_EQ(f.code, 1) << line << f.err;
    EXPECT_EQ(f.out, "FAIL line 2: " + line + ": " + message + "\n");
  }
}

// Callbacks run on game time. The direct Ping makes pings 1, and the one set for 2 seconds is
// still waiting at 1.9 but has run by 2.1, making it 2. The callback given as none comes due after
// 1 second and must do nothing.
TEST_F(SimRunnerTest, CallsOperationsOfEveryShape) {
  const Played p = play(R"(scene Sandbox
call SandboxProbe.Add 2 3
expect result 5
call SandboxProbe.Half 1.5
expect result ~0.75
call SandboxProbe.Greet "Bea"
expect result "Welcome, Bea"
call SandboxProbe.Toggle
expect result false
call SandboxProbe.NextMood
expect result Busy
call SandboxProbe.Ping
call SandboxProbe.After 2 SandboxProbe.Ping
call SandboxProbe.After 1 none
run 1.9
expect SandboxProbe.pings 1
run 0.2
expect SandboxProbe.pings 2
)");
  EXPECT_EQ(p.code, 0) << p.out << p.err;
  // Only calls that return a value print a line, so Ping and After are missing from the output.
  EXPECT_EQ(p.out,
            "SandboxProbe.Add = 5\nSandboxProbe.Half = 0.75\nSandboxProbe.Greet = Welcome, Bea\n"
            "SandboxProbe.Toggle = false\nSandboxProbe.NextMood = Busy\n");
}

// At the default 60 frames a second, 2.5 seconds show 2 whole seconds, and 45 more frames add
// 0.75, reaching 3.25 and so 3. With the time scale at 0, run 5 must still come to an end while
// the clock stays at 3.
TEST_F(SimRunnerTest, RunAdvancesGameTimeFrameByFrame) {
  const Played p = play(R"(scene Sandbox
run 2.5
expect SandboxProbe.seconds 2
expect SandboxProbe.clockText "2 s"
frames 45
expect SandboxProbe.seconds 3
call SandboxProbe.SetTimeScale 0
expect timescale 0
run 5
expect SandboxProbe.seconds 3
)");
  EXPECT_EQ(p.code, 0) << p.out << p.err;
  // At 10 frames a second, 25 frames are two and a half seconds.
  EXPECT_EQ(play("scene Sandbox\nframes 25\nexpect SandboxProbe.seconds 2\n", {"--fps", "10"}).code, 0);
  // The same 25 frames at the default 60 a second are about 0.42 seconds, so no whole second has
  // passed. Together with the line above, this shows that --fps sets the length of a frame.
  EXPECT_EQ(play("scene Sandbox\nframes 25\nexpect SandboxProbe.seconds 0\n").code, 0);
}

// A button can be named by its component or by its game object; each form adds one tap, hence 2.
TEST_F(SimRunnerTest, TapPressesOnlyAnActiveInteractableButton) {
  const Played p = play(R"(scene Sandbox
tap SandboxProbe.tapButton
tap SandboxProbe.tapButton.gameObject
expect SandboxProbe.taps 2
expect log "Sandbox: tap 2"
)");
  EXPECT_EQ(p.code, 0) << p.out << p.err;
  const std::string wanted = "expected an active interactable button, got ";
  // One case for each reason a tap is refused: not interactable, inactive through a hidden parent,
  // an empty slot, an object without a button, and a disabled button component. They are failed
  // checks with code 1, and the message names the scene object, so the panel's third child appears
  // as Close.
  playAll({
      {"scene Sandbox\ntap SandboxProbe.lockedButton\n", 1, wanted + "non-interactable LockedButton"},
      {"scene Sandbox\ntap SandboxProbe.panel.child[2]\n", 1, wanted + "inactive Close"},
      {"scene Sandbox\ntap SandboxProbe.chairs[2]\n", 1, wanted + "none"},
      {"scene Sandbox\ntap SandboxProbe.clockText\n", 1, wanted + "no button on Clock"},
      {"scene Sandbox\nset SandboxProbe.tapButton.enabled false\ntap SandboxProbe.tapButton\n", 1,
       wanted + "disabled button on TapButton"},
  });
}

TEST_F(SimRunnerTest, TapOnACoveredButtonGoesToTheCoverAndFailsNamingIt) {
  // The pause cover lies over the whole play interface while the pause ad is prepared: a
  // finger on the Look button lands on the cover, and the Look view does not open.
  const Played p = play(R"(pref set SelectedLevel int 1
scene "Gameplay 1"
run 3.1
tap GameManager.requiredLookObject.child[2].child[1]
call GameManager.LevelPause
tap GameManager.RequiredLookButton
)");
  EXPECT_EQ(p.code, 1) << p.out << p.err;
  // The cover is named as well as the button, so a tap that fails for another reason does not pass
  // this test.
  EXPECT_NE(p.out.find("RequiredLookButton covered by PauseGO, which took the press"), std::string::npos) << p.out;
  // Behind the result screen the play interface takes no press: Pause lies under its backdrop.
  const Played result = play(R"(pref set SelectedLevel int 1
scene "Gameplay 1"
run 3.1
tap GameManager.requiredLookObject.child[2].child[1]
call GameManager.Finish
run 2.3
expect GameManager.failPanel active
tap GameManager.gameCanvas.child[8]
)");
  // The script first checks that failPanel is active, after 2.3 seconds for it to come up. The
  // message tested next shows that the run got past that check and failed at the tap.
  EXPECT_EQ(result.code, 1) << result.out << result.err;
  EXPECT_NE(result.out.find("PauseButton covered by finishPanel"), std::string::npos) << result.out;
  // The control for the run above: the same child[8] is tapped without Finish, and now the press
  // lands, opening PauseGO and stopping game time.
  const Played after = play(R"(pref set SelectedLevel int 1
scene "Gameplay 1"
run 3.1
tap GameManager.requiredLookObject.child[2].child[1]
tap GameManager.gameCanvas.child[8]
expect GameManager.PauseGO active
expect timescale 0
)");
  EXPECT_EQ(after.code, 0) << after.out << after.err;
}

// Points are in pixels with y counted from the bottom. The sphere's centre, 360 640, implies a 720
// by 1280 screen, and the tap button's anchor height of 0.15 gives 0.15 * 1280 = 192. The sphere
// counts on the press, but the button counts on release and only if the finger is still over it,
// so sliding to 700 1200 before lifting leaves taps at 1.
TEST_F(SimRunnerTest, PointerPressesWhatIsUnderTheFinger) {
  // The sphere fills the screen's centre; the tap button sits low on the screen.
  const Played p = play(R"(scene Sandbox
pointer down 360 640
pointer up
expect SandboxProbe.sphereHits 1
pointer down 360 192
expect SandboxProbe.taps 0
pointer up
expect SandboxProbe.taps 1
pointer down 360 192
pointer move 700 1200
pointer up
expect SandboxProbe.taps 1
set SandboxProbe.collider.enabled false
pointer down 360 640
pointer up
expect SandboxProbe.sphereHits 1
)");
  EXPECT_EQ(p.code, 0) << p.out << p.err;
}

// Three restarts over one folder. A get of a missing preference prints absent and is no error, so
// the first script still ends with 0.
TEST_F(SimRunnerTest, PrefsRoundTripAndSurviveTheApplication) {
  const Played first = play(R"(expect pref cash absent
pref set cash int 500
pref set volume float 0.5
pref set name text "Bea Cutter"
expect pref cash 500
expect pref cash present
expect pref volume ~0.5
expect pref name "Bea Cutter"
pref get cash
pref get name
pref get nothing
)");
  EXPECT_EQ(first.code, 0) << first.out << first.err;
  EXPECT_EQ(first.out, "pref cash = 500\npref name = Bea Cutter\npref nothing = absent\n");

  // Without this the next check could be answered from memory and would prove nothing about the
  // file.
  newProcess();
  // Asks for a wrong value on purpose: the message then shows the 500 that was read back. The
  // first script had no quit line, so its values were kept without one.
  EXPECT_EQ(play("expect pref cash 400\n").out, "FAIL line 1: expect pref cash 400: expected 400, got 500\n");
  newProcess();
  const Played second = play("expect pref name \"Bea Cutter\"\npref set cash int 600\napp pause\napp resume\nquit\n");
  EXPECT_EQ(second.code, 0) << second.err;
  newProcess();
  // Cash is the later 600, and volume, which the second run never touched, must still be there
  // from the first.
  EXPECT_EQ(play("expect pref cash 600\nexpect pref volume 0.5\n").code, 0);
}

// Removal goes by exact name patterns, so each look-alike differs in a small way: words where a
// date stamp belongs, another ending, a folder in place of a file, or the right name inside
// another folder.
TEST_F(SimRunnerTest, FreshStartRemovesOnlyWhatTheGameWrote) {
  play("pref set cash int 500\n");
  // The game's own files, by their exact names, beside a player's look-alikes.
  const std::vector<std::string> ours = {"StartTimeLog.txt", "salon.log.1", "prefs.db.damaged-20260101-120000",
                                         "prefs.db.bad-rows-20260101-120000-2", "analytics.db.damaged-20260101-120000-wal",
                                         "analytics.db.damaged", "crash-1700000000-42.txt", "crash/crash-20260101-120000-42.txt"};
  const std::vector<std::string> theirs = {"notes.txt", "crash-course-notes.txt", "crash-my essay.txt",
                                           "prefs.db.damaged-keep-me", "analytics.db.backup", "salon.log.old"};
  // Must come before the files are written, as an ofstream creates no folders and one of the names
  // lies inside crash.
  fs::create_directory(dataDir / "crash");
  // Each stream is a temporary that closes at the end of its statement, so the file is complete
  // before the game starts.
  for (const std::string& name : ours) std::ofstream(dataDir / name) << "written before";
  for (const std::string& name : theirs) std::ofstream(dataDir / name) << "a player's own";
  fs::create_directory(dataDir / "photos");
  std::ofstream(dataDir / "photos" / "prefs.db") << "a player's own";
  fs::create_directory(dataDir / "crash-dir.txt");
  fs::create_directory(dataDir / "salon.log.1.d");
  // Drops the 500 from memory, so that "absent" below can only mean the saved file was cleared.
  newProcess();
  // Taken before the run, so the log check further down cannot be met by an older line.
  const std::size_t since = engine::Log::nextSerial();
  const Played p = play("expect pref cash absent\n", {"--fresh"});
  EXPECT_EQ(p.code, 0) << p.out << p.err;
  EXPECT_TRUE(engine::Log::contains("kept what the game did not write: ", since));
  for (const std::string& gone : ours) EXPECT_FALSE(fs::exists(dataDir / gone)) << gone;
  for (const std::string& kept : theirs) EXPECT_TRUE(fs::exists(dataDir / kept)) << kept;
  EXPECT_TRUE(fs::is_directory(dataDir / "crash-dir.txt"));
  EXPECT_TRUE(fs::exists(dataDir / "photos" / "prefs.db"));
  // These two are there because the run itself made them anew after the clearing; cash being
  // absent shows that prefs.db is not the old one.
  EXPECT_TRUE(fs::exists(dataDir / "prefs.db"));
  EXPECT_TRUE(fs::exists(dataDir / "salon.log"));

  // A crash folder holding a player's file keeps it, and the folder; the reports go.
  std::ofstream(dataDir / "crash" / "crash-20260101-120000-43.txt") << "a report";
  // Needs the crash folder to exist after the first fresh run, since opening the stream would not
  // create it.
  std::ofstream(dataDir / "crash" / "mine.txt") << "a player's own";
  newProcess();
  EXPECT_EQ(play("quit\n", {"--fresh"}).code, 0);
  EXPECT_FALSE(fs::exists(dataDir / "crash" / "crash-20260101-120000-43.txt"));
  EXPECT_TRUE(fs::exists(dataDir / "crash" / "mine.txt"));
}

// A successful check uses up the lines seen so far, so the same question asked again finds none.
// The second form also shows that unquoted text is taken to the end of the line, spaces and colon
// included.
TEST_F(SimRunnerTest, ExpectLogLooksOnlySinceThePreviousCheck) {
  const Played p = play(R"(scene Sandbox
call SandboxProbe.Ping
expect log "Sandbox: ping 1"
expect log Sandbox: ping 1
)");
  EXPECT_EQ(p.code, 1);
  EXPECT_EQ(p.out,
            "FAIL line 4: expect log Sandbox: ping 1: expected a log line holding \"Sandbox: ping 1\", got none\n");
  // A new run does not see the last run's lines.
  EXPECT_EQ(play("expect log \"Sandbox: ping 1\"\n").code, 1);
}

// Two rolls out of a million make it very unlikely that different seeds print the same text by
// chance.
TEST_F(SimRunnerTest, GameSeesPlatformSeedAndDataFolder) {
  const std::string rolls = "scene Sandbox\ncall SandboxProbe.Roll 1000000\ncall SandboxProbe.Roll 1000000\n";
  const Played seven = play(rolls, {"--seed", "7", "--platform", "ios"});
  // Read before the next play, because the settings are process-wide and each run replaces them.
  EXPECT_EQ(device::Application::platform(), device::RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(device::Application::persistentDataPath(), dataDir.string());
  // Played without the ios option, so equal output also shows that the platform has no part in the
  // rolls.
  EXPECT_EQ(play(rolls, {"--seed", "7"}).out, seven.out);
  EXPECT_NE(play(rolls, {"--seed", "8"}).out, seven.out);
  // The last run gave no platform, so the default is back and ios has not leaked from the first
  // run.
  EXPECT_EQ(device::Application::platform(), device::RuntimePlatform::Android);
}

// Whole-number ranges leave out the upper end, so range(-1, 2) gives -1, 0 or 1; this is why
// SandboxProbe::Roll passes sides + 1. Float ranges may reach both ends.
TEST(RandomTest, StaysInsideItsRangesAndRepeatsForASeed) {
  engine::Random::seed(1);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) {
    const int v = engine::Random::range(-1, 2);
    ASSERT_TRUE(v >= -1 && v < 2) << v;
    seen.insert(v);
    const float f = engine::Random::range(-0.5f, 0.5f);
    ASSERT_TRUE(f >= -0.5f && f <= 0.5f) << f;
  }
  // All three possible values must turn up in 1000 draws, which a generator stuck on one value
  // would fail.
  EXPECT_EQ(seen.size(), 3u);
  // An empty range, with both ends equal, gives back that end instead of failing.
  EXPECT_EQ(engine::Random::range(5, 5), 5);
  EXPECT_EQ(engine::Random::range(2.0f, 2.0f), 2.0f);
  // The same numbers on every machine: a fixed algorithm, not the library's.
  engine::Random::seed(42);
  // A pinned result: changing the algorithm, or how a draw is mapped to a range, changes what
  // every seed produces and fails here.
  EXPECT_EQ(engine::Random::range(0, 1000000), 83862);
}

// Checks the defaults, then a line that sets the options away from them, then refused input.
TEST(SimOptionsTest, ReadsTheCommandLine) {
  std::string error;
  const auto defaults = SimOptions::parse({}, error);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->fps, 60);
  EXPECT_EQ(defaults->game.platform, device::RuntimePlatform::Android);
  EXPECT_EQ(defaults->game.mediation, MediationMode::Scripted);
  EXPECT_TRUE(defaults->scriptPath.empty());
  EXPECT_FALSE(defaults->game.fresh);
  EXPECT_EQ(defaults->game.remotePollSeconds, 60);

  // Mixes the two spellings on purpose: "--seed=12" and "--fps 30" must both work, and --fresh
  // stands alone without a value.
  const auto set = SimOptions::parse({"--data-dir", "/tmp/d", "--fresh", "--seed=12", "--fps", "30", "--platform",
                                      "desktop", "--mediation", "sim", "--script", "road.sim", "--remote-poll=5"},
                                     error);
  ASSERT_TRUE(set) << error;
  EXPECT_EQ(set->game.dataDir, "/tmp/d");
  EXPECT_TRUE(set->game.fresh);
  EXPECT_EQ(set->game.seed, 12u);
  EXPECT_EQ(set->fps, 30);
  EXPECT_EQ(set->game.platform, device::RuntimePlatform::Desktop);
  EXPECT_EQ(set->game.mediation, MediationMode::Simulated);
  EXPECT_EQ(set->scriptPath, "road.sim");
  EXPECT_EQ(set->game.remotePollSeconds, 5);

  const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
      {{"--fps", "0"}, "--fps"},         {{"--fps", "many"}, "--fps"},
      {{"--seed", "-1"}, "--seed"},      {{"--platform", "web"}, "android, ios or desktop"},
      {{"--mediation", "live"}, "sim or script"}, {{"--script"}, "--script needs a value"},
      {{"--fresh=yes"}, "takes no value"}, {{"--colour"}, "unknown option \"--colour\""},
      {{"--remote-poll", "-5"}, "--remote-poll needs a whole number from 0 to 86400"},
      {{"--remote-poll", "1.5"}, "--remote-poll"},
  };
  for (const auto& [args, message] : bad) {
    // Cleared for each case, so a message left by the one before cannot satisfy the search below.
    error.clear();
    EXPECT_FALSE(SimOptions::parse(args, error)) << args[0];
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

// Runs the built program through a shell, so reading standard input and handing back the exit code
// are covered too, which the in-process tests cannot show.
TEST(SalonSimTest, ExitCodesOfTheProgram) {
  const fs::path dir = uniqueTempFolder("salon-sim-program");
  // Every command shares one folder, and --fresh keeps an earlier command's saved data out of the
  // next.
  const std::string sim = std::string(SALON_SIM_EXE) + " --fresh --data-dir " + dir.string();
  // Exit status of a shell command.
  const auto status = [](const std::string& command) {
    const int raw = std::system((command + " >/dev/null 2>&1").c_str());
    // std::system returns a wait status, not the exit code itself, so it has to be unpacked. A
    // program ended by a signal gives -1, which matches none of the expected codes.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };
  // The doubled backslash leaves \n for printf to turn into a line break. A pipeline's status is
  // that of its last command, so the code seen is the simulator's and not printf's.
  EXPECT_EQ(status("printf 'scene Splash\\nexpect scene Splash\\n' | " + sim), 0);
  EXPECT_EQ(status("printf 'scene Splash\\nexpect scene Gameplay\\n' | " + sim), 1);
  // The test scene stays with the tests.
  EXPECT_EQ(status("printf 'scene Sandbox\\n' | " + sim), 2);
  // A bad option and a script file that is not there both end with 2, like a script error.
  EXPECT_EQ(status(sim + " --fps 0 </dev/null"), 2);
  EXPECT_EQ(status(sim + " --script " + (dir / "missing.sim").string()), 2);
  fs::remove_all(dir);
}

TEST_F(SimRunnerTest, ListShowsWhatIsThereByTheAddressThatReachesIt) {
  // An object's facts, components and named children; a record's fields; a list's elements.
  const Played p = play("scene Sandbox\nlist SandboxProbe.panel\nlist SandboxProbe.booking\nlist SandboxProbe.chairs\n");
  EXPECT_EQ(p.code, 0) << p.err;
  // A record's fields are listed in alphabetical order, not in the order they were registered:
  // chair comes before customer. A child's name follows its state after two spaces, which the
  // parsing below relies on.
  EXPECT_EQ(p.out, R"(SandboxProbe.panel = inactive
SandboxProbe.panel.name = Panel
SandboxProbe.panel.activeSelf = false
SandboxProbe.panel.childCount = 3
SandboxProbe.panel.child[0] = inactive  (Title)
SandboxProbe.panel.child[1] = inactive  (Body)
SandboxProbe.panel.child[2] = inactive  (Close)
SandboxProbe.booking = {SandboxProbe.Booking}
SandboxProbe.booking.chair = 1
SandboxProbe.booking.customer = Ada
SandboxProbe.booking.price = 12.5
SandboxProbe.booking.seat = active
SandboxProbe.chairs = [active, inactive, none]
SandboxProbe.chairs[0] = active
SandboxProbe.chairs[1] = inactive
SandboxProbe.chairs[2] = none
SandboxProbe.chairs.size = 3
)");
  // Every address a listing prints reads back as it was listed.
  const Played component = play("scene Sandbox\nlist SandboxProbe\n");
  ASSERT_EQ(component.code, 0) << component.err;
  std::istringstream lines(component.out);
  // Builds a second script from the listing: "SandboxProbe.speed = 1.5" becomes "expect
  // SandboxProbe.speed 1.5".
  std::string script = "scene Sandbox\n", line;
  while (std::getline(lines, line)) {
    const std::size_t eq = line.find(" = ");
    const std::size_t named = line.rfind("  (");
    // Cuts out the text between " = " and an optional name. In "SandboxProbe.panel.child[0] =
    // inactive  (Title)" eq is 27 and named is 38, so 38 - 27 - 3 = 8 characters are taken from
    // position 30: "inactive".
    const std::string value = line.substr(eq + 3, named == std::string::npos ? std::string::npos : named - eq - 3);
    if (value.empty() || value.find(' ') != std::string::npos) continue;  // a blank or spaced text is not one word
    script += "expect " + line.substr(0, eq) + " " + value + "\n";
  }
  // Works because a new run builds the same scene and neither script lets game time pass, so the
  // values match.
  const Played readBack = play(script);
  EXPECT_EQ(readBack.code, 0) << script << readBack.out << readBack.err;
  // Guards the read-back: an empty listing would leave a script with just the scene line, which
  // would pass.
  EXPECT_NE(component.out.find("SandboxProbe.enabled = true"), std::string::npos) << component.out;
  // Nothing there to list is a script error, as for print.
  EXPECT_EQ(play("scene Sandbox\nlist SandboxProbe.nothing\n").code, 2);
}

// Each pair of braces is replaced by the value at that address or preference, and a preference
// that is not set reads as absent. An address that cannot be read is a script error, not text left
// as it stands.
TEST_F(SimRunnerTest, SayWritesTextWithValuesReadIn) {
  const Played p = play("scene Sandbox\npref set cash int 70\nsay \"{SandboxProbe.greeting}, {SandboxProbe.booking.customer}: {pref cash} cash, {pref none}\"\nsay plain words\n");
  EXPECT_EQ(p.code, 0) << p.err;
  EXPECT_EQ(p.out, "Welcome, Ada: 70 cash, absent\nplain words\n");
  EXPECT_EQ(play("scene Sandbox\nsay \"{Nobody.here}\"\n").code, 2);
}

// The window game, started for real: in a window under Xvfb and on SDL's offscreen driver,
// it plays some frames and writes a screenshot, which is then looked at.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image.h>

namespace fs = std::filesystem;

namespace {

#ifdef SALON_DESKTOP_EXE

constexpr int kNoWindow = 3;  // salon's exit code when it finds no display

// How the window is shown.
enum class Display { Xvfb, Offscreen };

const char* nameOf(Display d) { return d == Display::Xvfb ? "xvfb" : "offscreen"; }

// A decoded screenshot.
struct Picture {
  int width = 0, height = 0;         // pixels
  std::vector<unsigned char> rgb;    // rows from the top

  // Colour at (x, y) from the top left.
  const unsigned char* at(int x, int y) const { return &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3]; }
};

// One run of salon.
struct GameRun {
  int exitCode = -1;   // salon's, or -1 when it did not end normally
  std::string output;  // what it printed
  Picture picture;     // the screenshot, when written
};

// A folder of this test's own for data and pictures.
fs::path scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("salon-desktop-" + std::to_string(getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Starts salon with `args` (the screenshot and data folder added) and reads its picture;
// the screenshot goes to `target` when one is named.
GameRun play(Display display, const std::string& name, const std::string& args, const std::string& target = "") {
  const fs::path dir = scratch(std::string(nameOf(display)) + "-" + name);
  const fs::path png = target.empty() ? dir / "shot.png" : fs::path(target), log = dir / "salon.log";
  // GL drivers keep a few blocks for the process's life: leak checks only see noise there.
  std::string command = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ";
  if (display == Display::Xvfb)
    command += "xvfb-run -a -s \"-screen 0 1280x720x24\" ";
  else
    command += "SDL_VIDEODRIVER=offscreen ";
  command += std::string("'") + SALON_DESKTOP_EXE + "' --fresh --data-dir '" + (dir / "data").string() +
             "' --screenshot '" + png.string() + "' " + args + " >'" + log.string() + "' 2>&1";
  GameRun run;
  const int status = std::system(command.c_str());
  run.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  run.output = text.str();
  int channels = 0;
  if (unsigned char* data = stbi_load(png.string().c_str(), &run.picture.width, &run.picture.height, &channels, 3)) {
    run.picture.rgb.assign(data, data + std::size_t(run.picture.width) * std::size_t(run.picture.height) * 3);
    stbi_image_free(data);
  }
  // A good run leaves nothing behind; a bad one keeps its log and picture to look at.
  if ((run.exitCode == 0 && run.picture.width > 0) || !target.empty()) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::remove(dir.parent_path(), ec);
  } else
    run.output += "\n(kept in " + dir.string() + ")";
  return run;
}

// True when the test command asks for the window tests to run for real (CI has Xvfb and the
// offscreen driver): no display is then a failure, not a skip.
bool displayRequired() {
  const char* required = std::getenv("SALON_REQUIRE_DISPLAY");
  return required && std::string(required) == "1";
}

// Plays under every display this machine has; `missing` says why none could be used.
std::vector<GameRun> playEverywhere(const std::string& name, const std::string& args, std::string& missing) {
  std::vector<GameRun> runs;
  for (const Display d : {Display::Xvfb, Display::Offscreen}) {
    if (d == Display::Xvfb && !haveXvfb()) {
      missing += "xvfb-run is not installed; ";
      continue;
    }
    GameRun run = play(d, name, args);
    if (run.exitCode == kNoWindow) {
      missing += std::string(nameOf(d)) + ": " + run.output + "; ";
      continue;
    }
    EXPECT_EQ(run.exitCode, 0) << nameOf(d) << ":\n" << run.output;
    EXPECT_GT(run.picture.width, 0) << nameOf(d) << ": no screenshot\n" << run.output;
    if (run.exitCode == 0 && run.picture.width > 0) runs.push_back(std::move(run));
  }
  if (!runs.empty()) missing.clear();
  return runs;
}

// Plays on one display only, the offscreen driver first (it needs no X server to start): for
// checks that compare two runs with each other, since both displays give the same bytes.
std::vector<GameRun> playOnOne(const std::string& name, const std::string& args, std::string& missing) {
  std::vector<GameRun> runs;
  for (const Display d : {Display::Offscreen, Display::Xvfb}) {
    if (d == Display::Xvfb && !haveXvfb()) {
      missing += "xvfb-run is not installed; ";
      continue;
    }
    GameRun run = play(d, name, args);
    if (run.exitCode == kNoWindow) {
      missing += std::string(nameOf(d)) + ": " + run.output + "; ";
      continue;
    }
    EXPECT_EQ(run.exitCode, 0) << nameOf(d) << ":\n" << run.output;
    EXPECT_GT(run.picture.width, 0) << nameOf(d) << ": no screenshot\n" << run.output;
    if (run.exitCode == 0 && run.picture.width > 0) runs.push_back(std::move(run));
    break;
  }
  if (!runs.empty()) missing.clear();
  return runs;
}

// Skips the running test when no display could be used, unless displays are required.
#define SKIP_WITHOUT_DISPLAY(runs, missing)                                            \
  if ((runs).empty() && !(missing).empty()) {                                          \
    if (displayRequired()) FAIL() << "no display to test the window game on: " << (missing); \
    GTEST_SKIP() << "no display to test the window game on: " << (missing);           \
  }

// Share of the pixels in the box (fractions of the picture) that pass `test`.
template <class Test>
double share(const Picture& p, double x0, double y0, double x1, double y1, Test test) {
  int hits = 0, all = 0;
  for (int y = int(y0 * p.height); y < int(y1 * p.height); ++y)
    for (int x = int(x0 * p.width); x < int(x1 * p.width); ++x, ++all)
      if (test(p.at(x, y))) ++hits;
  return all ? double(hits) / all : 0.0;
}

// How many distinct colours (to 4 bits a channel) the picture holds.
int colourCount(const Picture& p) {
  std::vector<bool> seen(4096, false);
  int n = 0;
  for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3) {
    const int key = (p.rgb[i] >> 4) << 8 | (p.rgb[i + 1] >> 4) << 4 | (p.rgb[i + 2] >> 4);
    if (!seen[std::size_t(key)]) n += (seen[std::size_t(key)] = true);
  }
  return n;
}

// Lit skin: warm, light, red over green over blue.
bool skin(const unsigned char* c) {
  return c[0] > 140 && c[1] > c[0] * 0.5 && c[1] < c[0] * 0.92 && c[2] > c[0] * 0.35 && c[2] < c[1];
}
// Dark brown hair.
bool hair(const unsigned char* c) { return c[0] < 140 && c[0] > 25 && c[0] > c[1] && c[1] > c[2] && c[0] - c[2] > 15; }

// Mean colour of a box given in pixels, and how much the colour varies in it (summed
// standard deviation of the channels).
struct BoxColour {
  double mean[3] = {0, 0, 0};  // red, green, blue
  double spread = 0.0;         // 0 for a flat colour
};

BoxColour colourOf(const Picture& p, int x0, int y0, int x1, int y1) {
  double sum[3] = {0, 0, 0}, squares[3] = {0, 0, 0};
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, p.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, p.width); ++x, ++n)
      for (int k = 0; k < 3; ++k) {
        sum[k] += p.at(x, y)[k];
        squares[k] += double(p.at(x, y)[k]) * p.at(x, y)[k];
      }
  BoxColour out;
  for (int k = 0; k < 3 && n > 0; ++k) {
    out.mean[k] = sum[k] / n;
    out.spread += std::sqrt(std::max(0.0, squares[k] / n - out.mean[k] * out.mean[k]));
  }
  return out;
}

TEST(DesktopGame, SplashShowsItsPictureAndTitle) {
  std::string missing;
  const std::vector<GameRun> runs = playEverywhere("splash", "--frames 30", missing);
  SKIP_WITHOUT_DISPLAY(runs, missing);
  for (const GameRun& run : runs) {
    const Picture& p = run.picture;
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
    EXPECT_GT(colourCount(p), 8) << "a blank picture";
    // The pink backdrop fills the screen; the dark title sits in the middle band.
    const auto pink = [](const unsigned char* c) { return c[0] > 200 && c[1] > 140 && c[1] < 210 && c[2] > 160; };
    const auto ink = [](const unsigned char* c) { return c[0] < 140 && c[1] < 80 && c[2] < 120; };
    EXPECT_GT(share(p, 0, 0, 1, 1, pink), 0.7);
    EXPECT_GT(share(p, 0.3, 0.3, 0.7, 0.5, ink), 0.02);
  }
}

TEST(DesktopGame, SalonShowsTheCustomerAndTheMirrorReflects) {
  // The first level's arrival: the customer sits down in front of the camera.
  std::string missing;
  const std::vector<GameRun> runs = playEverywhere("salon", "--scene \"Gameplay 1\" --level 0 --frames 420", missing);
  SKIP_WITHOUT_DISPLAY(runs, missing);
  for (const GameRun& run : runs) {
    const Picture& p = run.picture;
    EXPECT_GT(colourCount(p), 64) << "a blank picture";
    EXPECT_GT(share(p, 0.25, 0.2, 0.75, 0.8, skin), 0.03) << "no skin near the centre";
    EXPECT_GT(share(p, 0.25, 0.2, 0.75, 0.8, hair), 0.005) << "no hair near the centre";

    // Where the glass is, the picture is not the wall beside it.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.output, m, std::regex("mirror MirrorGlass at (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)")))
        << "no mirror on the screen:\n" << run.output;
    const int left = std::stoi(m[1]), top = std::stoi(m[2]), right = std::stoi(m[3]), bottom = std::stoi(m[4]);
    const int w = right - left, h = bottom - top;
    ASSERT_GT(w, 20);
    ASSERT_GT(h, 20);
    // The middle of the glass: its box also takes in the frame where the glass is seen slanted.
    const BoxColour glass = colourOf(p, left + w / 4, top + h / 4, right - w / 4, bottom - h / 4);
    const BoxColour wall = colourOf(p, left - w / 2, top + h / 4, left - w / 4, bottom - h / 4);
    double difference = 0.0;
    for (int k = 0; k < 3; ++k) difference += std::abs(glass.mean[k] - wall.mean[k]);
    EXPECT_GT(difference, 45.0) << "glass " << glass.mean[0] << "," << glass.mean[1] << "," << glass.mean[2]
                                << " wall " << wall.mean[0] << "," << wall.mean[1] << "," << wall.mean[2];
    // A reflection shows a scene, not the bare glass's flat colour.
    EXPECT_GT(glass.spread, 12.0);
  }
}

TEST(DesktopGame, TheTattooTutorialShowsItsWholeClip) {
  // The first tattoo level: the rose is picked and the tutorial plays its clip in a panel, a
  // skin-coloured picture with a line of ink, over the 3D picture drawn at half size. No part
  // of the clip may be left blank (the panel's dark colour showing through, tile by tile).
  std::string missing;
  const std::vector<GameRun> runs = playEverywhere(
      "tutorial", "--scene \"Gameplay 1\" --level 0 --tap 650:533,358 --render-scale 0.5 --frames 900", missing);
  SKIP_WITHOUT_DISPLAY(runs, missing);
  for (const GameRun& run : runs) {
    SCOPED_TRACE(run.output);
    // The clip sits at 488..792 x 226..450 on the 1280 x 720 screen; this box is inside it.
    EXPECT_GT(share(run.picture, 500.0 / 1280, 240.0 / 720, 780.0 / 1280, 440.0 / 720, skin), 0.88);
  }
}

TEST(DesktopGame, WhatStandsStillIsShownFromItsKeptPictureAsIfDrawnAfresh) {
  // With the camera at rest, the room and the resting customer come from a kept picture; each
  // frame must be the same, byte for byte, as one drawn mesh by mesh (--redraw-all). Both
  // displays draw the same bytes (the screenshot tests above show both), so one is enough.
  struct Case {
    const char* name;
    std::string args;
    bool paper;  // the striped wallpaper was tried on in the decor shop
  };
  const Case cases[] = {
      // The shop's wall panel, then the striped paper tried on: the kept room must show it.
      {"shop-wall", "--scene MainMenu --tap 60:640,415 --tap 330:495,562 --tap 600:547,494 --frames 700", true},
      // A haircut level's required look: the customer's head and body are kept, the hair is not.
      {"haircut-look", "--scene \"Gameplay 1\" --level 12 --frames 420", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string missing;
    const std::vector<GameRun> kept = playOnOne(std::string(c.name) + "-kept", c.args, missing);
    SKIP_WITHOUT_DISPLAY(kept, missing);
    const std::vector<GameRun> drawn = playOnOne(std::string(c.name) + "-drawn", c.args + " --redraw-all", missing);
    ASSERT_EQ(kept.size(), drawn.size()) << missing;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      SCOPED_TRACE(kept[i].output);
      EXPECT_NE(kept[i].output.find("salon: the 3D picture started from its kept backdrop"), std::string::npos);
      EXPECT_EQ(drawn[i].output.find("salon: the 3D picture started from its kept backdrop"), std::string::npos);
      // The paper's green stripes cover the wall above the sofa.
      const auto green = [](const unsigned char* p) { return p[1] > p[0] + 12 && p[1] > p[2]; };
      if (c.paper) {
        EXPECT_GT(share(kept[i].picture, 0.15, 0.1, 0.8, 0.5, green), 0.25);
      }
      ASSERT_EQ(kept[i].picture.rgb.size(), drawn[i].picture.rgb.size());
      std::size_t differing = 0;
      for (std::size_t b = 0; b < kept[i].picture.rgb.size(); ++b)
        differing += kept[i].picture.rgb[b] != drawn[i].picture.rgb[b];
      EXPECT_EQ(differing, 0u) << "bytes differing from the picture drawn afresh";
    }
  }
}

TEST(DesktopGame, AScreenshotThatCannotBeWrittenFailsNamingThePath) {
  // A full device takes the file but not its bytes; a folder cannot become a file.
  for (const std::string& target : {std::string("/dev/full"), fs::temp_directory_path().string()}) {
    const GameRun run = play(Display::Offscreen, "unwritable", "--frames 2", target);
    if (run.exitCode == kNoWindow) {
      if (displayRequired()) FAIL() << "no offscreen display: " << run.output;
      GTEST_SKIP() << "no offscreen display: " << run.output;
    }
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("salon: cannot write " + target), std::string::npos) << run.output;
  }
}

#endif

}  // namespace

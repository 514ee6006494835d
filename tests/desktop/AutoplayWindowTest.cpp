// The bot plays one level of each kind in the real window, wide and on the phone, and the
// picture of every stage is looked at as a person would: the look asked for, the tool on the
// head with its tab whole above the banner, the ending with the customer in it, and the result
// with its buttons in plain view and the level's target as its goal.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// A decoded stage picture.
struct Shot {
  int width = 0, height = 0;       // pixels
  std::vector<unsigned char> rgb;  // rows from the top

  // Share of the pixels in the box (fractions of the picture) that pass `test`.
  template <class Test>
  double share(double x0, double y0, double x1, double y1, Test test) const {
    int hits = 0, all = 0;
    for (int y = int(y0 * height); y < int(y1 * height); ++y)
      for (int x = int(x0 * width); x < int(x1 * width); ++x, ++all)
        if (test(&rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3])) ++hits;
    return all ? double(hits) / all : 0.0;
  }
};

Shot load(const fs::path& file) {
  Shot shot;
  int channels = 0;
  if (unsigned char* data = stbi_load(file.string().c_str(), &shot.width, &shot.height, &channels, 3)) {
    shot.rgb.assign(data, data + std::size_t(shot.width) * std::size_t(shot.height) * 3);
    stbi_image_free(data);
  }
  return shot;
}

// Lit skin: warm, light, red over green over blue.
bool skin(const unsigned char* c) {
  return c[0] > 120 && c[1] > c[0] * 0.5 && c[1] < c[0] * 0.95 && c[2] > c[0] * 0.3 && c[2] < c[1];
}
// Anything but near black.
bool lit(const unsigned char* c) { return c[0] + c[1] + c[2] > 90; }
// The green of a go button (Next, Start).
bool goGreen(const unsigned char* c) { return c[1] > 150 && c[0] < 130 && c[2] < 150 && c[1] > c[0] + 60; }

// The tool tab's pale lilac.
bool tabLilac(const unsigned char* c) { return c[0] > 225 && c[1] > 215 && c[2] > 240 && c[2] > c[1]; }
// White lettering.
bool white(const unsigned char* c) { return c[0] > 225 && c[1] > 225 && c[2] > 225; }

// The top row of the banner's black strip along the bottom edge, read up the left edge; the
// picture's height when there is no strip.
int bannerTop(const Shot& shot) {
  int y = shot.height;
  while (y > 0) {
    const unsigned char* c = &shot.rgb[(std::size_t(y - 1) * std::size_t(shot.width) + 2) * 3];
    if (c[0] + c[1] + c[2] > 12) break;
    --y;
  }
  return y;
}

// Plays levels 1 to 4 (haircut, mask, colour, tattoo) with the bot in a window of the given
// kind, its stage pictures kept in `dir`/shots; the bot's printout, or a skip reason.
std::string playBot(const fs::path& dir, const std::string& window, bool& skipped) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  const bool xvfb = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
  // GL drivers keep a few blocks for the process's life: leak checks only see noise there.
  std::string command = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ";
  command += xvfb ? "xvfb-run -a -s \"-screen 0 1280x960x24\" " : "SDL_VIDEODRIVER=offscreen ";
  command += std::string("'") + SALON_DESKTOP_EXE + "' " + window + " --data-dir '" + (dir / "data").string() +
             "' --fresh --autoplay 1-4 --shots '" + (dir / "shots").string() + "' >'" + (dir / "log").string() +
             "' 2>&1";
  const int status = std::system(command.c_str());
  const int code = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::stringstream log;
  log << std::ifstream(dir / "log").rdbuf();
  skipped = code == kNoWindow;
  EXPECT_TRUE(skipped || code == 0) << log.str() << "\n(kept in " << dir << ")";
  // Haircut, mask, colour and tattoo, each completed and left with Next.
  const std::string out = log.str();
  if (!skipped) {
    for (const char* line : {"level 1 HairCutting completed", "level 2 Masking completed", "level 3 Colour completed",
                             "level 4 Tattoo completed"})
      EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
  return out;
}

// What a player must see in every level, whatever the window: the banner along the bottom and
// the tool's tab whole above it; the result's goal is the level's target, not the score.
void expectNothingNeededUnderTheBanner(const fs::path& shots) {
  for (const char* file : {"level01-play.png", "level02-play.png", "level03-play.png", "level04-play.png"}) {
    const Shot shot = load(shots / file);
    ASSERT_GT(shot.width, 0) << file << " was not written";
    const int top = bannerTop(shot);
    EXPECT_GT(shot.height - top, shot.height / 20) << file << ": no banner along the bottom";
    const double h = double(shot.height), band = double(top) / h;
    // The tab stands in the band above the banner, and none of it lies under the strip.
    EXPECT_GT(shot.share(0, band - 0.15, 1, band, tabLilac), 0.003) << file << ": no tool tab above the banner";
    EXPECT_EQ(shot.share(0, band, 1, 1, tabLilac), 0.0) << file << ": the tool tab runs under the banner";
  }
  // The tattoo's score (about 70) and its target (65) print differently: the two columns of
  // the score card differ.
  const Shot result = load(shots / "level04-result.png");
  ASSERT_GT(result.width, 0);
  int differ = 0, lettered = 0;
  const int w = result.width, h = result.height;
  const double unit = std::min(w / 720.0, h / 1280.0);  // pixels per layout unit
  const int y0 = int(h * 0.5 - (348 - 60 + 30) * unit), y1 = int(h * 0.5 - (348 - 60 - 30) * unit);
  const int half = int(90 * unit), you = int(w * 0.5 - 120 * unit), goal = int(w * 0.5 + 120 * unit);
  for (int y = y0; y < y1; ++y)
    for (int dx = -half; dx < half; ++dx) {
      const bool a = white(&result.rgb[(std::size_t(y) * std::size_t(w) + std::size_t(you + dx)) * 3]);
      const bool b = white(&result.rgb[(std::size_t(y) * std::size_t(w) + std::size_t(goal + dx)) * 3]);
      lettered += a || b;
      differ += a != b;
    }
  EXPECT_GT(lettered, 50) << "no score card on the tattoo result";
  EXPECT_GT(differ, lettered / 5) << "the tattoo result's goal shows the player's own score";
}

TEST(AutoplayWindow, OneLevelOfEachKindIsPlayedAndEveryStageCanBeSeen) {
  const fs::path dir = fs::temp_directory_path() / ("salon-autoplay-window-" + std::to_string(getpid()));
  bool skipped = false;
  const std::string out = playBot(dir, "", skipped);
  if (skipped) GTEST_SKIP() << "no display to play in: " << out;
  ASSERT_FALSE(HasFailure());

  struct Stage {
    const char* file;  // picture
    bool ending;       // the ending's customer in the chair
  };
  const Stage stages[] = {
      {"level01-look.png", false}, {"level01-play.png", false}, {"level01-ending.png", true}, {"level01-result.png", false},
      {"level02-look.png", false}, {"level02-play.png", false}, {"level02-ending.png", true}, {"level02-result.png", false},
      {"level03-look.png", false}, {"level03-play.png", false}, {"level03-ending.png", true}, {"level03-result.png", false},
      {"level04-look.png", false}, {"level04-play.png", false}, {"level04-result.png", false},
  };
  for (const Stage& s : stages) {
    const Shot shot = load(dir / "shots" / s.file);
    ASSERT_GT(shot.width, 0) << s.file << " was not written\n" << out;
    const std::string name = s.file;
    // Nothing a person looks at is a black screen; behind the result the loading cover waits
    // out the ad chance, and the result's panels stand lit on it.
    if (name.find("result") == std::string::npos) {
      EXPECT_GT(shot.share(0, 0, 1, 1, lit), 0.8) << name;
    } else {
      EXPECT_GT(shot.share(0.38, 0.15, 0.62, 0.85, lit), 0.2) << name;
    }
    // The customer is there, in the middle: on the required look, in play, in the ending.
    if (name.find("result") == std::string::npos) {
      EXPECT_GT(shot.share(0.35, 0.2, 0.65, 0.9, skin), 0.08) << name << ": no customer in view";
    }
    if (s.ending) {
      EXPECT_GT(shot.share(0.35, 0.1, 0.65, 0.7, skin), 0.15) << name << ": the ending shows no face";
    }
    // The result's Next button is drawn in full, nothing over it.
    if (name.find("result") != std::string::npos) {
      EXPECT_GT(shot.share(0.4, 0.5, 0.6, 0.75, goGreen), 0.08) << name << ": no Next button in plain view";
    }
  }
  expectNothingNeededUnderTheBanner(dir / "shots");
  if (!HasFailure()) fs::remove_all(dir);
}

// The same four levels on the phone's portrait window.
TEST(AutoplayWindow, OnThePhoneTheToolTabAndTheResultStayClearOfTheBanner) {
  const fs::path dir = fs::temp_directory_path() / ("salon-autoplay-phone-" + std::to_string(getpid()));
  bool skipped = false;
  const std::string out = playBot(dir, "--phone", skipped);
  if (skipped) GTEST_SKIP() << "no display to play in: " << out;
  ASSERT_FALSE(HasFailure());
  expectNothingNeededUnderTheBanner(dir / "shots");
  const Shot result = load(dir / "shots" / "level04-result.png");
  ASSERT_EQ(result.width, 540);
  EXPECT_GT(result.share(0.3, 0.5, 0.7, 0.7, goGreen), 0.08) << "no Next button in plain view";
  if (!HasFailure()) fs::remove_all(dir);
}

#endif

}  // namespace

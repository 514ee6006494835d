#pragma once
// The window game played under Xvfb and its screenshot read back, for the tests that look at
// what the desktop game draws. Needs SALON_DESKTOP_EXE, the path of the built `salon`.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image.h>

namespace windowshot {

constexpr int kNoWindow = 3;  // salon's exit code when it finds no display

// A decoded screenshot, rows from the top.
struct Shot {
  int width = 0, height = 0;       // pixels
  std::vector<unsigned char> rgb;  // three bytes a pixel
  std::string output;              // what salon printed

  const unsigned char* at(int x, int y) const { return &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3]; }
  // Share of the pixels in the box (pixels, right and bottom excluded) that pass `test`.
  template <class Test>
  double share(int x0, int y0, int x1, int y1, Test test) const {
    int hits = 0, all = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++all) hits += test(at(x, y)) ? 1 : 0;
    return all ? double(hits) / all : 0.0;
  }
};

// Plays a fresh game (seed 1) in a window under Xvfb with `args`, in a scratch folder under
// `stem`/`name`, and reads its screenshot; an empty picture when the machine has no way to
// open a window (the caller skips).
inline Shot play(const std::string& stem, const std::string& name, const std::string& args) {
  namespace fs = std::filesystem;
  Shot shot;
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) return shot;
  const fs::path dir = fs::temp_directory_path() / (stem + "-" + std::to_string(getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path png = dir / "shot.png", log = dir / "salon.log";
  const std::string command = std::string("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1280x720x24\" '") +
                              SALON_DESKTOP_EXE + "' --fresh --seed 1 --data-dir '" + (dir / "data").string() +
                              "' --screenshot '" + png.string() + "' " + args + " >'" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const int exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  shot.output = text.str();
  if (exitCode == kNoWindow) return shot;
  EXPECT_EQ(exitCode, 0) << shot.output;
  int channels = 0;
  if (unsigned char* data = stbi_load(png.string().c_str(), &shot.width, &shot.height, &channels, 3)) {
    shot.rgb.assign(data, data + std::size_t(shot.width) * std::size_t(shot.height) * 3);
    stbi_image_free(data);
  }
  std::error_code ec;
  if (exitCode == 0 && shot.width > 0) fs::remove_all(dir.parent_path(), ec);
  return shot;
}

}  // namespace windowshot

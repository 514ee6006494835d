#pragma once
#include <string>
#include <string_view>

// Where the game's authored data lives (the level catalogue, the decor and its prices, the
// remote settings template, the simulated ad network), found at run time: a `data` folder
// beside the program (a build tree), else the install prefix's `share/salon` (an installed
// game), unless a front end names one (`--data-root DIR`).
class GameData {
public:
  // Uses `dir` as the data folder; an empty one goes back to finding it beside the program.
  static void useRoot(std::string dir);
  // The data folder in use (found once, logged when it cannot be found).
  static const std::string& root();
  // A file of the data folder: `path("levels.json")`.
  static std::string path(std::string_view file);

private:
  // The folder found beside the running program, or empty.
  static std::string found();
};

// salon-sim: the headless game, played from a script on a simulated clock.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "sim/HeadlessAutoplay.h"
#include "sim/SimOptions.h"
#include "sim/SimRunner.h"

// Parses the command line, then prints the usage text, lets the bot play the chosen levels, or
// runs a script. Bad options, a bad level list or an unreadable script return 2 before a bot or
// runner is built.
int main(int argc, char** argv) {
  // ---- options ----
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const std::optional<SimOptions> options = SimOptions::parse(args, error);
  if (!options) {
    std::cerr << "salon-sim: " << error << "\n" << SimOptions::usage();
    return 2;
  }
  if (options->help) {
    std::cout << SimOptions::usage();
    return 0;
  }

  // ---- the bot ----
  if (options->autoplay) {
    const std::optional<std::vector<int>> levels = Autoplay::parseLevels(*options->autoplay, error);
    if (!levels) {
      std::cerr << "salon-sim: " << error << "\n";
      return 2;
    }
    HeadlessAutoplay bot(*options);
    const Autoplay::Aim aim = options->autoplayFail ? Autoplay::Aim::Fail : Autoplay::Aim::Complete;
    // Folds any nonzero result into 1, so a result of 2 from play can't be mistaken for the 2 that
    // reports bad options.
    return bot.play(*levels, aim, std::cout) == 0 ? 0 : 1;
  }

  // ---- script ----
  std::ifstream file;
  if (!options->scriptPath.empty()) {
    file.open(options->scriptPath);
    if (!file) {
      std::cerr << "salon-sim: cannot read the script " << options->scriptPath << "\n";
      return 2;
    }
  }
  // Binds a reference without copying the stream, so file is declared at function scope to outlive
  // the run.
  std::istream& script = options->scriptPath.empty() ? std::cin : file;

  // ---- play ----
  SimRunner runner(*options);
  return runner.run(script, std::cout, std::cerr);
}

/*
 * Reads the simulator's arguments in one pass and holds the usage text. Each flag is offered to
 * the shared game flags first, then to the simulator's own chain, and whatever neither knows is
 * reported as unknown. Problems collect in the CommandLine's error, which is checked once after
 * the loop. A flag that is not given leaves the default from the class in place.
 */
#include "sim/SimOptions.h"

#include <tuple>

#include "content/CommandLine.h"

std::optional<SimOptions> SimOptions::parse(const std::vector<std::string>& args, std::string& error) {
  SimOptions options;
  CommandLine line(args);
  while (line.next()) {
    const std::string& flag = line.flag();
    // A flag taken here never reaches the chain below, so a branch added there for the same name
    // would not run.
    if (line.readGameFlag(options.game)) continue;
    if (flag == "--help" || flag == "-h") {
      if (line.noValue()) options.help = true;
    } else if (flag == "--fps") {
      // The lower limit of 1 matters because SimRunner::advanceFrames divides by fps; the default
      // 60 makes a step of about 0.0167 simulated seconds.
      if (const auto fps = line.number(1, 1000)) options.fps = int(*fps);
    } else if (flag == "--mediation") {
      const auto v = line.value();
      // Leaves the loop before the missing value is dereferenced; the error check after the loop
      // still runs.
      if (!v) break;
      if (*v == "sim") options.game.mediation = MediationMode::Simulated;
      else if (*v == "script") options.game.mediation = MediationMode::Scripted;
      else line.error = "--mediation is sim or script, got \"" + *v + "\"";
    } else if (flag == "--size") {
      if (const auto size = line.size()) std::tie(options.game.screenWidth, options.game.screenHeight) = *size;
    } else if (flag == "--script") {
      if (const auto v = line.text("a file")) options.scriptPath = *v;
    } else if (flag == "--autoplay" || flag == "--autoplay-fail") {
      // A bare flag means every level, and "--autoplay-fail 0-19" stores "0-19" with autoplayFail
      // true. Both fields are written each time, so the later of two autoplay flags wins. The
      // level text is stored as given, without checking it here.
      options.autoplay = line.optionalValue().value_or("all");
      options.autoplayFail = flag == "--autoplay-fail";
    } else {
      line.unknown();
    }
  }
  // An error discards all options read so far, even a --help among them. On success the caller's
  // error string is left untouched.
  if (!line.error.empty()) {
    error = line.error;
    return std::nullopt;
  }
  return options;
}

std::string SimOptions::usage() {
  // Written by hand, so a flag or default changed in parse or the class, such as fps, must be
  // changed here too. The exit statuses match what SimRunner::run returns: 0, 1 for a failed
  // expectation, 2 for an error.
  return "usage: salon-sim [--data-dir DIR] [--fresh] [--seed N] [--fps N] [--platform android|ios|desktop]\n"
         "                 [--size WxH] [--mediation sim|script] [--mediation-file FILE]\n"
         "                 [--remote-config FILE|URL] [--remote-poll S] [--data-root DIR] [--script FILE]\n"
         "                 [--autoplay [LEVELS] | --autoplay-fail [LEVELS]]\n"
         "Plays a script of commands against the headless game; without --script it reads standard input.\n"
         "--data-dir: where the game keeps its files (default $XDG_DATA_HOME/salon, else ~/.local/share/salon);\n"
         "--fresh empties it first, as a new installation. --seed: the game's random numbers (default 0).\n"
         "--fps: frames a second of the simulated clock (default 60). --platform: what the game runs as\n"
         "(default android).\n"
         "--mediation: sim, the simulated ad network of the data's mediation.json (or --mediation-file FILE),\n"
         "or script (default), ads only when the script says so.\n"
         "--remote-config: the remote settings template, a file or an http(s) address (default: none, the\n"
         "script's remote commands write it).\n"
         "--data-root: the game's data (levels, decor, ads); default data/ beside the program, else\n"
         "PREFIX/share/salon.\n"
         "--size: the phone's screen in pixels (default 720x1280, portrait; 540x960 is the desktop's --phone).\n"
         "--remote-config: the remote settings template, a file or an http(s) address (default: the script's);\n"
         "--remote-poll: simulated seconds between asks of an http(s) template's server for changes\n"
         "(default 60; 0: only once, at start).\n"
         "--autoplay: a bot plays the levels (all, 3, 0-19, 1,4,8-10) with the finger alone, one line a level;\n"
         "--autoplay-fail: it fails each haircut level among them by cutting a kept piece. Exit status 1 when\n"
         "a level missed its aim.\n"
         "Exit status: 0 every expect held, 1 an expect failed, 2 a script or usage error.\n";
}

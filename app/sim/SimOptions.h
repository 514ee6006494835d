#pragma once
#include <optional>
#include <string>
#include <vector>

#include "content/GameOptions.h"

// The simulator's command line:
//   salon-sim [--data-dir DIR] [--fresh] [--seed N] [--fps N] [--platform android|ios|desktop]
//             [--size WxH] [--mediation sim|script] [--script FILE]  (no --script: read standard input)
//             [--autoplay [LEVELS] | --autoplay-fail [LEVELS]]  (the bot plays instead of a script)
class SimOptions {
public:
  GameOptions game;        // how the game starts
  int fps = 60;            // simulated frames per second of real time
  std::string scriptPath;  // script to play; empty: standard input
  bool help = false;       // --help: print the usage and stop
  std::optional<std::string> autoplay;  // --autoplay [LEVELS]: the bot plays these levels instead of a script
  bool autoplayFail = false;            // --autoplay-fail [LEVELS]: the bot fails the haircut levels among them

  // Reads the arguments after the program name; nothing, with `error` set, on bad usage.
  static std::optional<SimOptions> parse(const std::vector<std::string>& args, std::string& error);
  // The usage text printed with a usage error or --help.
  static std::string usage();
};

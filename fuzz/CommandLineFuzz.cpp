// Both programs' command lines on arbitrary arguments (one a line): each parser must never
// crash, and either gives options or says why not.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/DesktopOptions.h"
#include "sim/SimOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> args;
  for (std::string line; args.size() < 24 && std::getline(lines, line);) args.push_back(line);
  std::string simError, desktopError;
  const bool sim = SimOptions::parse(args, simError).has_value();
  const bool desktop = DesktopOptions::parse(args, desktopError).has_value();
  if (sim == !simError.empty() || desktop == !desktopError.empty()) {
    std::fprintf(stderr, "CommandLineFuzz: a parser neither took the line nor said why (sim: %s, desktop: %s)\n",
                 simError.c_str(), desktopError.c_str());
    std::abort();
  }
  return 0;
}

// The level catalogue reader on arbitrary text: it must never crash, and a catalogue it takes
// holds what the salon relies on.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const leveldata::LoadResult result = leveldata::parse(text, "levels.json", leveldata::Limits{});
  const auto& levels = result.catalogue.levels;
  const bool sound = result.ok() ? levels.size() >= std::size_t(core::kLevelCount) &&
                                       levels[0].type == core::LevelType::Tattoo
                                 : levels.empty() && result.error.rfind("levels.json: ", 0) == 0;
  if (!sound) {
    std::fprintf(stderr, "LevelDataFuzz: unsound result: %s\n", result.error.c_str());
    std::abort();
  }
  return 0;
}

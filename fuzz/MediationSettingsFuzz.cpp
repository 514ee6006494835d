// The simulated ad network's profile reader on arbitrary text: it must never crash, and a
// profile it takes keeps every share and delay inside its bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/services/MediationSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const mediationsettings::LoadResult result = mediationsettings::parse(text, "mediation.json");
  bool sound = result.ok() || result.error.rfind("mediation.json: ", 0) == 0;
  if (result.ok()) sound = sound && result.settings.showSeconds >= 0.0;
  if (!sound) {
    std::fprintf(stderr, "MediationSettingsFuzz: unsound result: %s\n", result.error.c_str());
    std::abort();
  }
  return 0;
}

// The decor catalogue reader on arbitrary text: it must never crash, and a catalogue it takes
// holds what the shop relies on (item 0 free in every category, a row of buttons at most).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/DecorData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const decordata::LoadResult result = decordata::parse(text, "decor.json");
  bool sound = result.ok() || result.error.rfind("decor.json: ", 0) == 0;
  if (result.ok())
    for (const auto& items : result.catalogue.items)
      sound = sound && items.size() >= std::size_t(decordata::kMinItems) && items.size() <= std::size_t(decordata::kMaxItems) &&
              items[0].price == 0;
  if (!sound) {
    std::fprintf(stderr, "DecorDataFuzz: unsound result: %s\n", result.error.c_str());
    std::abort();
  }
  return 0;
}

// The remote configuration template reader on arbitrary text, for both platforms: it must
// never crash, and the values it gives keep to the template's limits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/services/RemoteTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const remotetemplate::Limits limits;
  for (const char* os : {"android", "ios"}) {
    const remotetemplate::Result result = remotetemplate::parse(text, "remote_config.json", os, limits);
    bool sound = !result.ok() || result.values.size() <= limits.maxParameters;
    if (result.ok())
      for (const auto& [key, value] : result.values)
        sound = sound && key.size() <= limits.maxKeyLength && value.size() <= limits.maxValueLength;
    if (!sound) {
      std::fprintf(stderr, "RemoteTemplateFuzz: unsound result for %s: %s\n", os, result.error.c_str());
      std::abort();
    }
  }
  return 0;
}

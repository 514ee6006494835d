#pragma once
#include <cstddef>
#include <string>

#include "platform/services/RemoteValues.h"

// The remote configuration template as the server (or data/remote_config.json) gives it:
// `parameters` and `parameterGroups`, each parameter with a `defaultValue`, optional
// `conditionalValues` keyed by condition name and a `valueType`; `conditions` in priority
// order. Only conditions on `device.os` are evaluated; any other condition counts as false.
namespace remotetemplate {

// Bounds a template must keep; a hostile one is refused whole.
struct Limits {
  std::size_t maxBytes = 1 << 20;       // whole template text
  std::size_t maxParameters = 1000;     // parameters, groups included
  std::size_t maxConditions = 100;      // entries of `conditions`
  std::size_t maxKeyLength = 256;       // parameter and condition names
  std::size_t maxValueLength = 16384;   // one value's text
  int maxDepth = 12;                    // nesting of objects and arrays
};

// The values a template gives this device, or why it was refused.
struct Result {
  services::RemoteValues::Map values;  // key to value text; valid only when error is empty
  std::string error;                   // names the source, the entry and the field
  bool ok() const { return error.empty(); }
};

// Reads template text for a device whose `device.os` is `os` ("android", "ios", ...);
// `source` names the template in messages. A parameter with no value that applies is omitted.
Result parse(const std::string& text, const std::string& source, const std::string& os, const Limits& limits = {});

// Whether a condition's expression holds for `os`: `device.os == 'x'`, `device.os != 'x'`
// and `device.os in ['x', 'y']`; anything else is false.
bool conditionHolds(const std::string& expression, const std::string& os);

}  // namespace remotetemplate

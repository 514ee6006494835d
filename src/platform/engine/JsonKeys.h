#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Looks for a key written twice in one JSON object: a reader would keep one of them and
// silently lose the other, so every data file with one is refused, naming it.
class JsonKeys {
public:
  // The first key found twice in the same object, with where it is ("categories.chairs" for
  // the object under "chairs" in "categories"), or nothing. Text that is not JSON has none.
  static std::optional<std::string> firstDuplicate(std::string_view text);
};

}  // namespace engine

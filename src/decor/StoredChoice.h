#pragma once
#include <cstddef>
#include <string_view>

// The stored choice of a decor category, read safely: a store edited by hand or damaged can
// hold an index outside the category's list, and reading past the list would show nothing or
// worse. Such an index gives item 0, with one log line naming `reader`, the key and the list.
namespace decor {

// Index stored under `key`, or 0 when it is outside 0..count-1 (then one log line, and 0 is
// stored in its place).
int storedChoice(std::string_view key, std::size_t count, std::string_view reader);

}  // namespace decor

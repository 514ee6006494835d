#pragma once
#include <limits>

// `value` + `step`, held at the ends of the int range instead of wrapping: a stored value
// (cash, an unlock, a selection) can be anything a damaged or edited store holds.
inline int saturatingAdd(int value, int step) {
  int sum = 0;
  if (!__builtin_add_overflow(value, step, &sum)) return sum;
  return step > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

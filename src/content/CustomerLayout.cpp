/*
 * Holds the fixed table of hair and mask regions and answers lookups by scanning it from the top.
 * The table is built on the first call to regions() and then lives, unchanged, until the program
 * ends, so references and pointers into it stay valid and must not be freed.
 */
#include "content/CustomerLayout.h"

namespace layout {

const std::vector<Region>& regions() {
  // Columns follow the fields of Region in order. The long hair's "left" row reads: 5 pieces
  // tagged TrimmerHair, centred 25 degrees up and 80 round to the customer's left, spread over 25
  // by 30 degrees.
  static const std::vector<Region> table = {
      // Long hair on the head.
      {"longHeadHair", "top", 10, "TrimmerHair", 70, 0, 25, 120},
      {"longHeadHair", "fringe", 5, "TrimmerHair", 45, 0, 10, 60},
      {"longHeadHair", "left", 5, "TrimmerHair", 25, 80, 25, 30},
      {"longHeadHair", "right", 5, "TrimmerHair", 25, -80, 25, 30},
      {"longHeadHair", "back", 8, "TrimmerHair", 30, 180, 35, 80},
      {"longHeadHair", "wisps", 4, "Light Hair", 55, 45, 15, 60},
      // Short hair on the head.
      {"smallHeadHair", "crown", 6, "TrimmerHair", 80, 180, 10, 180},
      {"smallHeadHair", "sides", 6, "TrimmerHair", 15, 100, 10, 20},
      {"smallHeadHair", "nape", 4, "Light Hair", 5, 180, 8, 50},
      // Long beard.
      {"longBeardHair", "chin", 4, "TrimmerHair", -55, 0, 10, 40},
      {"longBeardHair", "leftCheek", 3, "TrimmerHair", -30, 45, 15, 20},
      {"longBeardHair", "rightCheek", 3, "TrimmerHair", -30, -45, 15, 20},
      {"longBeardHair", "moustache", 2, "TrimmerHair", -25, 0, 4, 30},
      // Short beard.
      {"smallBeardHair", "jaw", 6, "TrimmerHair", -40, 0, 10, 120},
      {"smallBeardHair", "stubble", 4, "Light Hair", -45, 0, 6, 50},
      // Face mask patches.
      {"faceMaskObject", "forehead", 4, "Finish", 30, 0, 10, 60},
      {"faceMaskObject", "leftCheek", 3, "Finish", -10, 40, 12, 20},
      {"faceMaskObject", "rightCheek", 3, "Finish", -10, -40, 12, 20},
      {"faceMaskObject", "nose", 2, "Finish", 0, 0, 10, 8},
      {"faceMaskObject", "chin", 2, "Finish", -45, 0, 5, 30},
  };
  return table;
}

// Both names must match, because region names repeat: "chin" is in longBeardHair and in
// faceMaskObject.
const Region* find(std::string_view group, std::string_view region) {
  for (const Region& r : regions())
    if (r.group == group && r.region == region) return &r;
  return nullptr;
}

bool isGroup(std::string_view group) {
  for (const Region& r : regions())
    if (r.group == group) return true;
  return false;
}

}  // namespace layout

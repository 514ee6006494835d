#pragma once
#include <string_view>
#include <vector>

// Where the customer's hair pieces and mask patches sit: each group (a parent object the
// level switches on and off) is split into regions of a few pieces. Levels name pieces by
// group and region; the salon builder makes exactly these pieces.
namespace layout {

struct Region {
  std::string_view group;   // parent object: longHeadHair, smallHeadHair, longBeardHair, smallBeardHair, faceMaskObject
  std::string_view region;  // part of the head
  int count = 0;            // pieces in the region
  std::string_view tag;     // "TrimmerHair", "Light Hair" or "Finish"
  float latitude = 0.0f;    // centre of the region on the head, degrees up from the equator
  float longitude = 0.0f;   // centre, degrees round from the face (0), positive to the customer's left
  float spreadLat = 0.0f;   // extent of the region, degrees
  float spreadLon = 0.0f;   // extent of the region, degrees
};

// Every region of the customer, in the order pieces are made.
const std::vector<Region>& regions();
// The region named, or null.
const Region* find(std::string_view group, std::string_view region);
// Whether `group` names one of the customer's groups.
bool isGroup(std::string_view group);

}  // namespace layout

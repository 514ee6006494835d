/*
 * Checks decordata against the shipped decor.json, first as it stands and then with one fault at a
 * time put into its JSON. shippedWith parses the file, lets the edit change the tree and returns
 * it as text, which goes to decordata::parse under the name the messages must start with. The
 * expected messages quote counts and a price from the shipped data, so a change to decor.json can
 * call for a change here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "content/DecorData.h"

namespace {

// The shipped file with one edit made to its JSON.
std::string shippedWith(const std::function<void(nlohmann::json&)>& edit) {
  std::ifstream in(SALON_DATA_DIR "/decor.json");
  // A missing or malformed file throws here, so the test ends with that exception and not with a
  // misleading message mismatch.
  nlohmann::json j = nlohmann::json::parse(in);
  edit(j);
  return j.dump();
}

}  // namespace

TEST(DecorData, ShippedCatalogueHasEightCategoriesOfDistinctItems) {
  const auto result = decordata::load(SALON_DATA_DIR "/decor.json");
  ASSERT_TRUE(result.ok()) << result.error;
  for (int c = 0; c < decordata::CategoryCount; ++c) {
    const auto& items = result.catalogue.items[std::size_t(c)];
    EXPECT_GE(items.size(), 5u) << decordata::kCategoryNames[std::size_t(c)];
    // No two items of a category look the same.
    std::set<std::tuple<float, float, float, float, int>> looks;
    // The set keeps one entry per distinct look, so two items that differ in nothing but fields
    // left out of the tuple, such as price, make it smaller than the list.
    for (const auto& item : items)
      looks.insert({item.colour.r, item.colour.g, item.colour.b, item.scale, int(item.pattern)});
    EXPECT_EQ(looks.size(), items.size()) << decordata::kCategoryNames[std::size_t(c)];
  }
}

TEST(DecorData, ARefusedFileNamesTheCategoryItemAndField) {
  using nlohmann::json;
  struct Case {
    std::function<void(json&)> edit;
    const char* message;
  };
  const Case cases[] = {
      {[](json& j) { j["categories"]["sofa"]["items"][0]["price"] = 10; },
       "decor.json: category \"sofa\" item 0: field \"price\": item 0 is free, must be 0"},
      {[](json& j) { j["categories"]["fan"]["items"][3]["price"] = 1; },
       "decor.json: category \"fan\" item 3: field \"price\": 1 must be above the price of item 2 (320)"},
      {[](json& j) { j["categories"]["wall"]["items"][2]["price"] = "cheap"; },
       "decor.json: category \"wall\" item 2: field \"price\": must be a whole number"},
      {[](json& j) { j["categories"]["carpet"]["items"][1]["pattern"] = "tartan"; },
       "decor.json: category \"carpet\" item 1: field \"pattern\": unknown pattern \"tartan\""},
      {[](json& j) { j["categories"]["chairs"]["items"][4]["colour"] = json::array({1, 2, 0}); },
       "decor.json: category \"chairs\" item 4: field \"colour\": must be three numbers 0 to 1"},
      {[](json& j) { j["categories"]["ceiling lamp"]["items"][1]["scale"] = 9; },
       "decor.json: category \"ceiling lamp\" item 1: field \"scale\": must be from 0.5 to 1.5"},
      {[](json& j) {
         // Erasing index 1 twice removes the original items 1 and 2, because the list closes up
         // after the first erase. Six stickers become four, one below the minimum of 5.
         j["categories"]["stickers"]["items"].erase(1);
         j["categories"]["stickers"]["items"].erase(1);
       },
       "decor.json: category \"stickers\": field \"items\": must hold 5 to 16 items, holds 4"},
      {[](json& j) { j["categories"].erase("furniture"); },
       "decor.json: field \"categories\": category \"furniture\" is missing"},
      {[](json& j) { j["categories"]["mirrors"] = j["categories"]["sofa"]; },
       "decor.json: field \"categories\": unknown category \"mirrors\""},
  };
  for (const Case& c : cases) {
    const auto result = decordata::parse(shippedWith(c.edit), "decor.json");
    EXPECT_EQ(result.error, c.message);
  }
  // Text cut off in mid-array must come back as a failed result; an exception escaping from parse
  // would fail the test.
  EXPECT_FALSE(decordata::parse("{\"categories\": [", "decor.json").ok());
}

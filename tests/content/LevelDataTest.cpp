/*
 * Checks how leveldata accepts the shipped levels.json and refuses faulty catalogues.
 * catalogueWith wraps one level under test in 19 valid ones, so the catalogue has the required
 * length and a refusal can be put down to that level alone. The text goes through leveldata::parse
 * with default Limits, and the tests look at the error message and at what is left in the
 * catalogue. Size limits, broken JSON and the arithmetic of reachable are covered separately.
 */
#include <gtest/gtest.h>

#include "content/LevelData.h"

using leveldata::Limits;

namespace {

// A valid catalogue of 20 levels with `level` replaced at index `at`.
std::string catalogueWith(int at, const std::string& level) {
  // Both filler levels have to stay valid under the rules of parse; otherwise an error in a filler
  // could be reported in place of the one a case is about.
  const std::string tattoo = R"({"type":"Tattoo","requiredTattoo":60,"tattoos":[0,1,2]})";
  const std::string cut =
      R"({"type":"HairCutting","required":80,"cut":[{"group":"longHeadHair","region":"top"}],"keep":[{"group":"longHeadHair","region":"back"}]})";
  std::string out = R"({"levels":[)";
  for (int i = 0; i < 20; ++i) {
    if (i) out += ",";
    // Level 0 is filled with a tattoo because the catalogue must open with one: the case below
    // that puts a Colour level at 0 is refused on its type. An `at` outside 0 to 19 would replace
    // nothing and leave a valid catalogue.
    out += i == at ? level : (i == 0 ? tattoo : cut);
  }
  return out + "]}";
}

}  // namespace

TEST(LevelData, ShippedCatalogueLoadsWithEveryTypeAtLeastFourTimes) {
  const auto result = leveldata::load(SALON_DATA_DIR "/levels.json", Limits{});
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_EQ(result.catalogue.levels.size(), 20u);
  EXPECT_EQ(result.catalogue.levels[0].type, core::LevelType::Tattoo);
  // Counts are indexed by the numeric value of the level type, so this array needs a slot for each
  // type; a fifth type would write past its end.
  int perType[4] = {0, 0, 0, 0};
  for (const auto& l : result.catalogue.levels) ++perType[int(l.type)];
  for (int n : perType) EXPECT_GE(n, 4);
}

TEST(LevelData, SixEqualPiecesNeverReachAHundred) {
  // Progress is a sum of equal shares, and 100/6 has no exact binary form: six of them add up to
  // just under 100, though still past 99. Shares of 25 and 10 are exact, so 4 and 10 pieces do
  // reach 100. With no pieces even 1 percent is out of reach.
  EXPECT_FALSE(leveldata::reachable(6, 100));
  EXPECT_TRUE(leveldata::reachable(6, 99));
  EXPECT_TRUE(leveldata::reachable(4, 100));
  EXPECT_TRUE(leveldata::reachable(10, 100));
  EXPECT_FALSE(leveldata::reachable(0, 1));
}

TEST(LevelData, RefusesBadLevelsNamingFileLevelAndField) {
  struct Case {
    int at;                 // level replaced
    std::string level;      // its text
    std::string expected;   // part of the message
  };
  // Each level is meant to break one rule, and the number in the expected text must match `at`.
  // The large numbers are picked to look harmless after a careless conversion: 4294967376 is 2^32
  // + 80, which cut to 32 bits becomes an acceptable 80, and 18446744073709551615 is 2^64 - 1,
  // which read as signed 64 bits becomes -1. 1e39 fits a double but is beyond the largest float,
  // about 3.4e38.
  const std::vector<Case> cases = {
      {3, R"({"type":"HairCutting","required":80,"cut":[],"keep":[{"group":"longHeadHair"}]})",
       "levels.json: level 3: field \"cut\": must name at least one piece"},
      {4, R"({"type":"Masking","required":80,"mask":[{"group":"faceMaskObject","region":"forehead"}]})",
       "level 4: field \"keep\": must name at least one piece"},
      {5, R"({"type":"Colour","required":80})", "level 5: field \"colour\""},
      // Two cheeks are six patches: 100/6 added six times stays below 100.
      {6, R"({"type":"Masking","required":100,"mask":[{"group":"faceMaskObject","region":"leftCheek"},{"group":"faceMaskObject","region":"rightCheek"}],"keep":[{"group":"faceMaskObject","region":"nose"}]})",
       "level 6: field \"required\": 100% can never be reached with 6 pieces"},
      {7, R"({"type":"Tattoo","requiredTattoo":60,"tattoos":[0,1]})", "level 7: field \"tattoos\": needs 3 designs"},
      {8, R"({"type":"Tattoo","requiredTattoo":60,"tattoos":[0,1,7]})", "level 8: field \"tattoos\": design 7 is out of range"},
      {9, R"({"type":"HairCutting","required":80,"cut":[{"group":"longHeadHair","region":"wisps"}],"keep":[{"group":"longHeadHair","region":"back"}]})",
       "level 9: field \"cut\": names light hair"},
      {10, R"({"type":"HairCutting","required":80,"cut":[{"group":"longHeadHair","region":"ears"}],"keep":[]})",
       "level 10: field \"cut\": no region \"ears\""},
      {11, R"({"type":"Perm","required":80})", "level 11: field \"type\": unknown level type \"Perm\""},
      {12, R"({"type":"HairCutting","required":180,"cut":[{"group":"longHeadHair"}],"keep":[{"group":"longBeardHair"}]})",
       "level 12: field \"required\": must be between 1 and 100"},
      {0, R"({"type":"Colour","required":80,"colour":[{"group":"longHeadHair"}]})", "level 0: field \"type\""},
      {13, R"({"type":"HairCutting","required":"lots"})", "level 13: field \"required\": must be a whole number"},
      // Numbers are checked before they are converted, never wrapped or cut down.
      {14, R"({"type":"HairCutting","required":4294967376,"cut":[{"group":"longHeadHair"}],"keep":[{"group":"longBeardHair"}]})",
       "level 14: field \"required\": 4294967376 is out of range"},
      {15, R"({"type":"Tattoo","requiredTattoo":60,"tattoos":[0,1,2],"bodyTone":1e20})",
       "level 15: field \"bodyTone\": must be a whole number from 0 to 2, got 1e+20"},
      {16, R"({"type":"Tattoo","requiredTattoo":60,"tattoos":[0,1,2],"bodyTone":-1})",
       "level 16: field \"bodyTone\": -1 is out of range from 0 to 2"},
      {17, R"({"type":"Tattoo","requiredTattoo":60,"tattoos":[0,1,18446744073709551615]})",
       "level 17: field \"tattoos\": 18446744073709551615 is out of range"},
      {18, R"({"type":"Tattoo","requiredTattoo":60.5,"tattoos":[0,1,2]})",
       "level 18: field \"requiredTattoo\": must be a whole number"},
      {19, R"({"type":"Tattoo","requiredTattoo":60,"tattoos":[0,1,2],"tattooToolPos":[0,1e39,0]})",
       "level 19: field \"tattooToolPos\": 1e+39 is out of range"},
      {2, R"({"type":"Masking","required":90,"maskColor":[1,1,1,"red"],"mask":[{"group":"faceMaskObject"}],"keep":[{"group":"faceMaskObject"}]})",
       "level 2: field \"maskColor\": must be a number"},
      {3, R"({"type":"Colour","required":80,"razor":1,"colour":[{"group":"longHeadHair"}]})",
       "level 3: field \"razor\": must be true or false"},
      {4, R"({"type":"Colour","required":80,"colour":[{"region":"top"}]})", "level 4: field \"colour\": each entry needs"},
      {5, R"({"type":"Colour","required":80,"colour":[{"group":")" + std::string(65, 'x') + R"("}]})",
       "level 5: field \"colour\": text of 65 characters is longer than 64"},

  };
  for (const Case& c : cases) {
    // A fresh catalogue is built for every case, so an index such as 3 can appear twice in the
    // table without the cases affecting each other.
    const auto result = leveldata::parse(catalogueWith(c.at, c.level), "levels.json", Limits{});
    EXPECT_FALSE(result.ok()) << c.level;
    // A substring search lets a case leave out the file name or the tail of a message; the first
    // case does spell out the "levels.json: " prefix.
    EXPECT_NE(result.error.find(c.expected), std::string::npos) << "got: " << result.error;
    // A refusal must not hand over the levels read before the bad one. With a fault at level 19,
    // the 19 good levels ahead of it are dropped too.
    EXPECT_TRUE(result.catalogue.levels.empty());
  }
}

TEST(LevelData, DamagedFileIsRefusedWithItsName) {
  const auto bad = leveldata::parse("{\"levels\": [", "levels.json", Limits{});
  EXPECT_FALSE(bad.ok());
  // rfind with position 0 can match at the very start only, so this tests for a prefix. What
  // follows the file name is left open.
  EXPECT_EQ(bad.error.rfind("levels.json: ", 0), 0u);
  // The single level is valid in itself, which leaves the length of the catalogue as the reason
  // for refusal.
  const auto few = leveldata::parse(R"({"levels":[{"type":"Tattoo","requiredTattoo":60,"tattoos":[0,1,2]}]})",
                                    "levels.json", Limits{});
  EXPECT_NE(few.error.find("needs 20 levels, has 1"), std::string::npos);
  // A file that cannot be opened is reported through the result, just like bad content.
  EXPECT_FALSE(leveldata::load("/nonexistent/levels.json", Limits{}).ok());
}

TEST(LevelData, RefusesCataloguesPastTheirLimits) {
  // One list entry too many, one level too many, and a file too large to be a catalogue.
  std::string longList = R"({"type":"Tattoo","requiredTattoo":60,"tattoos":[0)";
  // The list already holds a 0, so 64 more entries make 65, the smallest count over the limit of
  // 64.
  for (int i = 0; i < 64; ++i) longList += ",1";
  longList += "]}";
  const auto list = leveldata::parse(catalogueWith(7, longList), "levels.json", Limits{});
  EXPECT_NE(list.error.find("level 7: field \"tattoos\": has 65 entries, more than 64"), std::string::npos) << list.error;

  std::string many = R"({"levels":[)";
  // 201 valid levels, one over the limit, with a comma before each but the first.
  for (int i = 0; i < 201; ++i) many += std::string(i ? "," : "") + R"({"type":"Tattoo","requiredTattoo":60,"tattoos":[0,1,2]})";
  many += "]}";
  const auto levels = leveldata::parse(many, "levels.json", Limits{});
  EXPECT_NE(levels.error.find("field \"levels\": has 201 entries, more than 200"), std::string::npos) << levels.error;

  // 2 << 20 is 2097152 spaces, twice the permitted 1048576. Blank text is not valid JSON either,
  // so getting exactly this message shows that the size is checked before the text is parsed.
  const auto big = leveldata::parse(std::string(2 << 20, ' '), "levels.json", Limits{});
  EXPECT_EQ(big.error, "levels.json: the file is larger than 1048576 bytes");
}

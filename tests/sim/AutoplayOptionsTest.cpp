// How the bot is told which levels to play: the level lists and the optional value of
// --autoplay, which must not swallow the flag after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/Autoplay.h"
#include "sim/SimOptions.h"

namespace {

TEST(AutoplayOptions, LevelListsReadAsWritten) {
  struct Case {
    std::string text;          // as written after --autoplay
    std::vector<int> levels;   // what it means; empty: refused
  };
  std::vector<int> every;
  for (int i = 0; i < 20; ++i) every.push_back(i);
  const Case cases[] = {
      {"all", every},          {"", every},         {"7", {7}},        {"0-19", every},
      {"1,4,8-10", {1, 4, 8, 9, 10}},               {"19", {19}},
      {"20", {}},              {"-1", {}},          {"3-1", {}},       {"1,,2", {}},
      {"2-", {}},              {"x", {}},           {"1 2", {}},       {"4-5x", {}},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto levels = Autoplay::parseLevels(c.text, error);
    if (c.levels.empty()) {
      EXPECT_FALSE(levels) << c.text;
      EXPECT_NE(error.find(c.text), std::string::npos) << "the message names what was written: " << error;
    } else {
      ASSERT_TRUE(levels) << c.text << ": " << error;
      EXPECT_EQ(*levels, c.levels) << c.text;
    }
  }
}

TEST(AutoplayOptions, TheLevelListIsOptionalAndNeverTakesTheNextFlag) {
  std::string error;
  auto options = SimOptions::parse({"--autoplay", "--fresh"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->autoplay, "all");
  EXPECT_TRUE(options->game.fresh);
  EXPECT_FALSE(options->autoplayFail);

  options = SimOptions::parse({"--autoplay-fail", "1,5"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->autoplay, "1,5");
  EXPECT_TRUE(options->autoplayFail);

  options = SimOptions::parse({"--autoplay=3-4", "--seed", "2"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->autoplay, "3-4");
  EXPECT_EQ(options->game.seed, 2u);
}

}  // namespace

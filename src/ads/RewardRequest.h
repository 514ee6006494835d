#pragma once
#include <functional>
#include <optional>
#include <string>

// A rewarded request as the game hands it over: the favour's kind ("skip_level", "get_200",
// ...), the level it is for, and what to run when the ad pays. The grant answers the
// congratulation to show, or nothing when the controller the favour needs is gone, in which
// case no pop-up follows.
struct RewardRequest {
  using Grant = std::function<std::optional<std::string>(int level)>;
  std::string kind;  // the reward kind
  int level = 0;     // its level number
  Grant grant;       // pays the favour
};

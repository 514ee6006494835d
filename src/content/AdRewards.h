#pragma once

class AdsManager;

namespace content {

// What each reward kind of a rewarded ad pays, as the ad controller of the splash is given it:
// the level's, the menu's and the decor shop's favours, each finding its controller when paid.
void registerAdRewards(AdsManager& ads);

}  // namespace content

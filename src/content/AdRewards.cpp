#include "content/AdRewards.h"

#include "ads/AdsManager.h"
#include "decor/CustomizeScript.h"
#include "frontend/MenuManager.h"
#include "level/GameManager.h"

namespace content {

void registerAdRewards(AdsManager& ads) {
  // Each favour's owner says what it pays; the controller only runs it.
  for (const char* kind : {"skip_level", "resetlook"}) ads.rewardGrants[kind] = GameManager::rewardRequest(kind, 0).grant;
  for (const char* kind : {"UnlockLevelsAd", "PlayLevelsAd", "get_200"})
    ads.rewardGrants[kind] = MenuManager::rewardRequest(kind, 0).grant;
  ads.rewardGrants["get_item_free"] = CustomizeScript::rewardRequest(0).grant;
}

}  // namespace content

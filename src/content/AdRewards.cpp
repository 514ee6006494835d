#include "content/AdRewards.h"

#include <optional>
#include <string>

#include "ads/AdsManager.h"
#include "decor/CustomizeScript.h"
#include "frontend/MenuManager.h"
#include "level/GameManager.h"
#include "platform/engine/Log.h"

namespace content {
namespace {

constexpr int kCashReward = 200;  // cash of the "get_200" reward

// The controller a favour needs is gone (the player left its scene): nothing is granted.
std::optional<std::string> missing(const char* controller, const char* kind) {
  engine::Log::error("AdsManager.GetReward: no " + std::string(controller) + " for \"" + kind + "\"; nothing granted");
  return std::nullopt;
}

}  // namespace

void registerAdRewards(AdsManager& ads) {
  ads.rewardGrants["skip_level"] = [](int) -> std::optional<std::string> {
    GameManager* level = GameManager::instance.get();
    if (!level) return missing("level controller", "skip_level");
    level->SkipLevel();
    return "YOU HAVE SKIP THIS LEVEL..!!";
  };
  ads.rewardGrants["UnlockLevelsAd"] = [](int) -> std::optional<std::string> {
    MenuManager* menu = MenuManager::Instance.get();
    if (!menu) return missing("menu controller", "UnlockLevelsAd");
    menu->WatchAdToUnlock();
    return "YOU HAVE UNLOCK NEW LEVEL..!!";
  };
  ads.rewardGrants["PlayLevelsAd"] = [](int level) -> std::optional<std::string> {
    MenuManager* menu = MenuManager::Instance.get();
    if (!menu) return missing("menu controller", "PlayLevelsAd");
    menu->WatchAdToPlay(level);
    return "YOU CAN NOW PLAY A TRIAL OF THIS LEVEL..!!";
  };
  ads.rewardGrants["get_200"] = [](int) -> std::optional<std::string> {
    MenuManager* menu = MenuManager::Instance.get();
    if (!menu) return missing("menu controller", "get_200");
    menu->AmountAdd(kCashReward);
    menu->NoNeed();
    return "YOU HAVE EARN 200 CASH..!!";
  };
  ads.rewardGrants["resetlook"] = [](int) -> std::optional<std::string> {
    GameManager* level = GameManager::instance.get();
    if (!level) return missing("level controller", "resetlook");
    level->ResetLook();
    return "YOU HAVE RESET A LOOK..!!";
  };
  ads.rewardGrants["get_item_free"] = [](int) -> std::optional<std::string> {
    MenuManager* menu = MenuManager::Instance.get();
    if (!menu || !menu->customizeScript) return missing("decor shop", "get_item_free");
    menu->customizeScript->Get_Item_AfterAd();
    return "YOU GET A ITEM FOR TRIAL..!!";
  };
}

}  // namespace content

/*
 * Fills and shows a single shared pop-up, freezing game time through the global time scale until
 * the close button restores it. The offer's two buttons do not close it: declining swaps them for
 * the close button, and watching only sends the ad request. One instance is kept across scenes,
 * and its members are registered by name for reflection.
 */
#include "frontend/PopUpManager.h"

#include "ads/AdsManager.h"
#include "frontend/MenuManager.h"
#include "frontend/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/UI.h"

namespace {

void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->setActive(shown);
}

const bool registered = engine::reflect::type<PopUpManager>("PopUpManager")
                            .instance([] { return PopUpManager::instance.get(); })
                            .field("heading", &PopUpManager::heading)
                            .field("message", &PopUpManager::message)
                            .field("popUpPanel", &PopUpManager::popUpPanel)
                            .field("WatchAdToGet200CoinsBtn", &PopUpManager::WatchAdToGet200CoinsBtn)
                            .field("NoNeedBtn", &PopUpManager::NoNeedBtn)
                            .field("nobtn", &PopUpManager::nobtn)
                            .field("Heading_SB", &PopUpManager::Heading_SB)
                            .field("Message_SB", &PopUpManager::Message_SB)
                            .op("OpenPopup", &PopUpManager::OpenPopup)
                            .op("BackFromPopUp", &PopUpManager::BackFromPopUp)
                            .op("WatchAdToGetCash", &PopUpManager::WatchAdToGetCash)
                            .op("NoNeed", &PopUpManager::NoNeed)
                            .done();

}  // namespace

void PopUpManager::awake() {
  // The early return keeps a duplicate from replacing the published instance on its way out.
  if (instance && instance.get() != this) {
    engine::GameObject::destroy(&gameObject(), true);
    return;
  }
  instance = this;
  engine::GameObject::dontDestroyOnLoad(&gameObject());
}

void PopUpManager::onDestroy() {
  // A duplicate being destroyed also gets here, and must not clear the reference to the survivor.
  if (instance.get() == this) instance.reset();
}

void PopUpManager::OpenPopup(const std::string& messagestring, const std::string& headingstring, bool onebtn,
                             bool twobtn) {
  Heading_SB.clear();
  Message_SB.clear();
  Heading_SB += headingstring;
  Message_SB += messagestring;
  if (heading) heading->text = Heading_SB;
  if (message) message->text = Message_SB;
  // The two flags are independent. With `onebtn` false and `twobtn` true, the close button stays
  // hidden until the offer is declined.
  setShown(WatchAdToGet200CoinsBtn, twobtn);
  setShown(NoNeedBtn, twobtn);
  setShown(nobtn, onebtn);
  setShown(popUpPanel, true);
  engine::Engine::current().time().timeScale = 0.0f;
}

void PopUpManager::BackFromPopUp() {
  // Whatever the time scale was before the pop-up, play goes on at full speed.
  engine::Engine::current().time().timeScale = 1.0f;
  playTap();
  setShown(popUpPanel, false);
}

void PopUpManager::WatchAdToGetCash() {
  playTap();
  // The 0 fills the level argument, which the cash reward has no use for. The pop-up stays open
  // and time stays stopped.
  if (AdsManager::instance) AdsManager::instance->FetchAndCheckRewardedAd(MenuManager::rewardRequest("get_200", 0));
}

void PopUpManager::NoNeed() {
  playTap();
  // Game time is still stopped after this; the close button shown here is what resumes it.
  setShown(WatchAdToGet200CoinsBtn, false);
  setShown(NoNeedBtn, false);
  setShown(nobtn, true);
}

void PopUpManager::playTap() {
  if (SoundManager::instance) SoundManager::instance->ButtonTap();
}

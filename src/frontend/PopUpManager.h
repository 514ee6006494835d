#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The game's one message pop-up: a heading, a message, and either a single close button or a
// pair that offers 200 cash for watching a rewarded ad. It stops game time while it is open
// and survives scene changes; a copy in a later scene removes itself.
class PopUpManager : public engine::Behaviour {
public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  engine::Ref<engine::Text> heading;     // the pop-up's heading
  engine::Ref<engine::Text> message;     // the pop-up's message
  ObjectRef popUpPanel;                  // the pop-up as a whole
  ObjectRef WatchAdToGet200CoinsBtn;     // offer: a rewarded ad for 200 cash
  ObjectRef NoNeedBtn;                   // declines the offer
  ObjectRef nobtn;                       // the single close button
  static inline engine::Ref<PopUpManager> instance;  // the live pop-up manager
  std::string Heading_SB;                // reused buffer of the heading
  std::string Message_SB;                // reused buffer of the message

  // The single-instance rule: the first pop-up manager stays for the whole run.
  void awake() override;
  // Lets go of the published instance.
  void onDestroy() override;

  // Opens the pop-up with a message and a heading; `onebtn` shows the close button, `twobtn`
  // the offer pair. Game time stops until it is closed.
  void OpenPopup(const std::string& messagestring, const std::string& headingstring, bool onebtn, bool twobtn);
  // The close button: game time runs again and the pop-up goes.
  void BackFromPopUp();
  // The offer's watch button: asks for the rewarded ad that pays 200 cash.
  void WatchAdToGetCash();
  // The offer's decline button: only the close button remains.
  void NoNeed();

private:
  // Plays the button tap when a sound controller lives.
  static void playTap();
};

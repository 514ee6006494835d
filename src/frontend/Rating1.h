#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace engine {
class GameObject;
struct Sprite;
}  // namespace engine

// The main menu's rate-us panel: five stars, a rate button that opens the game's store page,
// and a close button that passes through an interstitial chance. After every close the panel
// is ready to open again with two stars filled.
class Rating1 : public engine::Behaviour {
public:
  using ObjectRef = engine::Ref<engine::GameObject>;
  static constexpr int kStars = 5;  // star buttons on the panel

  ObjectRef rateUs;                           // the rate-us pop-up; carries its keyframe animation
  std::vector<ObjectRef> Stars;               // star buttons 0 to 4, each an image with a first child
  std::shared_ptr<engine::Sprite> filled;     // a filled star
  std::shared_ptr<engine::Sprite> Empty;      // an empty star
  static inline engine::Ref<Rating1> instance;  // the live rate-us panel
  ObjectRef rateUsButton;                     // the rate button; carries its pulse animation
  ObjectRef loadingPanelForAd;                // cover while the close waits for an interstitial
  ObjectRef ratePanel;                        // the panel's visible part

  // Takes the published instance when no live panel holds it.
  void awake() override;

  // A star: the rate button comes, and stars 0 to `i` fill.
  void StarSelected(int i);
  // The rate button: the panel resets and the store page opens.
  void RateUs();
  // The close button: the panel goes behind its cover, and an interstitial chance follows.
  void closeRatePanel();
  // Resets the panel: two stars, no rate button, nothing shown; the banner comes back.
  void CloseRateUs();
  // Every star empty; the first child of stars 2 to 4 hidden.
  void DisableAllStars();

private:
  // The close: 0.3 s behind the cover, a preload, 6.8 s, then the buffered interstitial request.
  engine::Routine closeSequence();
  // Shows `sprite` on star `i`.
  void setStar(int i, const std::shared_ptr<engine::Sprite>& sprite);
  // Switches the rate-us pop-up's keyframe animation on or off.
  void setPopUpAnimation(bool enabled);
};

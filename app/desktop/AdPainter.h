#pragma once
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "platform/services/Mediation.h"

struct ImDrawList;
union SDL_Event;
class WidgetPainter;
namespace services {
class LocalMediation;
}

// Draws the ads the game's own ad network has on screen, as a phone's ad views would, over
// everything else: the banner strip at the top or bottom on its background colour, the
// medium rectangle at the bottom left, and full-screen test ads (app-open, interstitial,
// rewarded) with the serving network's name and a close control; a rewarded ad counts down
// to its reward. A press on an ad is a click on it, the close control closes the full-screen ad,
// and nothing under a full-screen ad hears the pointer.
class AdPainter {
public:
  static constexpr double kRewardSeconds = 5.0;  // a rewarded test ad's length before its reward

  // Moves the rewarded ad's countdown on by `seconds` of real time; at its end the reward is earned.
  void update(services::LocalMediation& mediation, double seconds);
  // Draws this frame's ads on a screen of `width` x `height` pixels.
  void draw(ImDrawList& list, const services::LocalMediation& mediation, const WidgetPainter& fonts, int width,
            int height) const;
  // Takes a pointer event that belongs to the ads; true when taken (the game must not hear it).
  bool handle(const SDL_Event& event, services::LocalMediation& mediation, int width, int height, float pixelsPerPoint);

private:
  // A screen box in pixels from the top left.
  struct Box {
    glm::vec2 min{0.0f};  // top left corner
    glm::vec2 max{0.0f};  // bottom right corner
    bool contains(const glm::vec2& p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  };
  // Where each ad on screen is this frame.
  struct Layout {
    std::optional<services::AdFormat> fullScreen;  // the full-screen ad's format, if one is up
    Box screen;                                     // the whole screen
    Box close;                                      // the full-screen ad's close control
    std::optional<Box> bannerView;                  // the banner's strip
    std::optional<Box> bannerAd;                    // the banner's picture on its strip
    std::optional<Box> mrec;                        // the medium rectangle
  };

  // Lays out what `mediation` shows on a screen of `width` x `height` pixels.
  static Layout layout(const services::LocalMediation& mediation, int width, int height);
  // The full-screen test ad of `format`.
  void drawFullScreen(ImDrawList& list, const Layout& at, const services::AdInfo& info, const WidgetPainter& fonts) const;
  // A test ad's picture in `box`: its label, its format and its network.
  static void drawAdPicture(ImDrawList& list, const Box& box, const char* label, const services::AdInfo& info,
                            const WidgetPainter& fonts);
  // A press at `p` (pixels from the top left): a click on an ad or its close control; true when it hit one.
  bool press(const glm::vec2& p, services::LocalMediation& mediation, int width, int height);

  double rewardedSeconds_ = 0.0;  // real time the rewarded ad on screen has been up
  bool rewardEarned_ = false;     // its reward has been given
  bool mouseTaken_ = false;       // the mouse press now held went to an ad
  std::optional<std::int64_t> fingerTaken_;  // the finger now down on an ad, if any
};

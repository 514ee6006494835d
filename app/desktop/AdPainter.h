#pragma once
#include <cstdint>
#include <optional>
#include <string>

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
// to its reward. A press on an ad is a click on it, the close control closes the full-screen
// ad, and nothing under a full-screen ad hears the pointer. What is drawn and pressed is what
// the network showed at the frame's last look; texts keep their storage from frame to frame.
class AdPainter {
public:
  static constexpr double kRewardSeconds = 5.0;  // a rewarded test ad's length before its reward

  // Looks at what the network shows on a screen of `width` x `height` pixels, and moves the
  // rewarded ad's countdown on by `seconds` of real time; at its end the reward is earned.
  void update(services::LocalMediation& mediation, double seconds, int width, int height);
  // Draws the ads seen at the last update.
  void draw(ImDrawList& list, const WidgetPainter& fonts) const;
  // Takes a pointer event that belongs to the ads; true when taken (the game must not hear it).
  bool handle(const SDL_Event& event, services::LocalMediation& mediation, float pixelsPerPoint);

private:
  // A screen box in pixels from the top left.
  struct Box {
    glm::vec2 min{0.0f};  // top left corner
    glm::vec2 max{0.0f};  // bottom right corner
    bool contains(const glm::vec2& p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  };
  // One ad view on screen.
  struct View {
    Box strip;                       // the view's whole area, in its background colour
    Box picture;                     // the ad's picture on it
    std::uint32_t background = 0;    // the view's background colour, packed for drawing
    std::string caption;             // "Banner from <network>"
  };

  // A test ad's picture in `box`: its label and its caption.
  static void drawAdPicture(ImDrawList& list, const Box& box, const std::string& caption, const WidgetPainter& fonts);
  // The full-screen test ad seen at the last update.
  void drawFullScreen(ImDrawList& list, const WidgetPainter& fonts) const;
  // A press at `p` (pixels from the top left): a click on an ad or its close control; true when it hit one.
  bool press(const glm::vec2& p, services::LocalMediation& mediation) const;

  glm::vec2 screen_{0.0f};                   // the screen's size, pixels
  std::optional<View> banner_;               // the banner, when it shows
  std::optional<View> mrec_;                 // the medium rectangle, when it shows
  std::optional<services::AdFormat> full_;   // the full-screen ad's format, when one is up
  std::string fullCaption_;                  // "Rewarded ad from <network>"
  Box close_;                                // the full-screen ad's close control
  std::string countdown_;                    // a rewarded ad's "Reward in 3 s"
  double rewardedSeconds_ = 0.0;             // real time the rewarded ad on screen has been up
  bool rewardEarned_ = false;                // its reward has been given
  bool mouseTaken_ = false;                  // the mouse press now held went to an ad
  std::optional<std::int64_t> fingerTaken_;  // the finger now down on an ad, if any
};

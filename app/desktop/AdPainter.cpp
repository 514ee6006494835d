#include "desktop/AdPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include <imgui.h>

#include "desktop/WidgetPainter.h"
#include "platform/services/AdViews.h"
#include "platform/services/LocalMediation.h"

using services::AdFormat;
using services::AdViews;

namespace {

constexpr float kClosePoints = 44.0f;   // the close control's size
constexpr float kEdgePoints = 14.0f;    // its distance from the screen's corner

const ImU32 kPaper = IM_COL32(250, 248, 240, 255);   // a test ad's picture
const ImU32 kFrame = IM_COL32(60, 150, 90, 255);     // its frame and label
const ImU32 kInk = IM_COL32(40, 40, 48, 255);        // its text
const ImU32 kWhite = IM_COL32(255, 255, 255, 255);

// The colour behind a full-screen test ad of each format.
ImU32 backdropOf(AdFormat format) {
  switch (format) {
    case AdFormat::AppOpen: return IM_COL32(18, 74, 86, 255);
    case AdFormat::Rewarded: return IM_COL32(72, 30, 96, 255);
    default: return IM_COL32(28, 36, 84, 255);
  }
}

// The format as a player would name it.
const char* titleOf(AdFormat format) {
  switch (format) {
    case AdFormat::AppOpen: return "App-open ad";
    case AdFormat::Interstitial: return "Interstitial ad";
    case AdFormat::Rewarded: return "Rewarded ad";
    case AdFormat::Banner: return "Banner";
    case AdFormat::Mrec: return "Medium rectangle";
  }
  return "Ad";
}

// `text` centred on `centre`, `pixels` high.
void centredText(ImDrawList& list, ImFont* font, float pixels, const glm::vec2& centre, ImU32 colour, const char* text) {
  const ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, text);
  list.AddText(font, pixels, ImVec2(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f), colour, text);
}

// The height up to `pixels` at which `text` fits in `width`.
float fitted(ImFont* font, float pixels, const char* text, float width) {
  const float wide = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, text).x;
  return wide > width && wide > 0.0f ? pixels * width / wide : pixels;
}

ImU32 colourOf(const services::AdColor& c) {
  const auto byte = [](float v) { return int(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

}  // namespace

void AdPainter::update(services::LocalMediation& mediation, double seconds, int width, int height) {
  screen_ = glm::vec2(float(std::max(width, 0)), float(std::max(height, 0)));
  const float pt = AdViews::pointPixels(width, height);
  // Captions are written into the strings the views keep, so no frame allocates for them.
  const auto caption = [](std::string& out, AdFormat format, const services::AdInfo& info) {
    out.assign(titleOf(format));
    out += " from ";
    out += info.networkName;
  };

  full_.reset();
  for (const AdFormat f : {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Rewarded})
    if (const auto shown = mediation.shownAd(f)) {
      full_ = f;
      caption(fullCaption_, f, *shown->info);
    }
  const float side = kClosePoints * pt, edge = kEdgePoints * pt;
  // Top left, where neither the menu nor the salon has a button: the press that closes the ad,
  // and the release after it, can never land on Pause or Menu beneath it.
  close_ = Box{{edge, edge}, {edge + side, edge + side}};

  // The ad views lie where the game's input sees them.
  for (const AdFormat f : {AdFormat::Banner, AdFormat::Mrec}) {
    std::optional<View>& view = f == AdFormat::Banner ? banner_ : mrec_;
    const auto shown = mediation.shownAd(f);
    const auto area = AdViews::area(mediation, f, width, height);
    if (!shown || !area) {
      view.reset();
      continue;
    }
    View& v = view ? *view : view.emplace(View{});
    v.strip = Box{area->strip.min, area->strip.max};
    v.picture = Box{area->picture.min, area->picture.max};
    v.background = colourOf(shown->background);
    caption(v.caption, f, *shown->info);
  }

  // The rewarded ad's countdown, on real time, whoever else may end it first.
  if (full_ != AdFormat::Rewarded) {
    rewardedSeconds_ = 0.0;
    rewardEarned_ = false;
    return;
  }
  rewardedSeconds_ += std::max(seconds, 0.0);
  if (!rewardEarned_ && rewardedSeconds_ >= kRewardSeconds) rewardEarned_ = mediation.reward();
  if (rewardEarned_) {
    countdown_.assign("Reward earned");
  } else {
    countdown_.assign("Reward in ");
    countdown_ += char('0' + std::clamp(int(std::ceil(kRewardSeconds - rewardedSeconds_)), 0, 9));
    countdown_ += " s";
  }
}

void AdPainter::draw(ImDrawList& list, const WidgetPainter& fonts) const {
  for (const std::optional<View>* view : {&banner_, &mrec_}) {
    if (!*view) continue;
    const View& v = **view;
    list.AddRectFilled(ImVec2(v.strip.min.x, v.strip.min.y), ImVec2(v.strip.max.x, v.strip.max.y), v.background);
    drawAdPicture(list, v.picture, v.caption, fonts);
  }
  if (full_) drawFullScreen(list, fonts);
}

void AdPainter::drawAdPicture(ImDrawList& list, const Box& box, const std::string& caption, const WidgetPainter& fonts) {
  const glm::vec2 size = box.max - box.min;
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  const float frame = std::max(1.0f, std::min(size.y * 0.04f, 2.0f + size.y * 0.01f));
  list.AddRectFilled(ImVec2(box.min.x, box.min.y), ImVec2(box.max.x, box.max.y), kFrame);
  list.AddRectFilled(ImVec2(box.min.x + frame, box.min.y + frame), ImVec2(box.max.x - frame, box.max.y - frame), kPaper);
  const char* const label = "Test Ad";
  // A strip is one line high: label and caption side by side; a box stacks them.
  const bool strip = size.x > size.y * 3.0f;
  const float big = strip ? size.y * 0.42f : size.y * 0.16f, small = strip ? size.y * 0.26f : size.y * 0.08f;
  ImFont* bold = fonts.fontFor(big, true);
  ImFont* regular = fonts.fontFor(small, false);
  if (strip) {
    const ImVec2 labelSize = bold->CalcTextSizeA(big, FLT_MAX, 0.0f, label);
    const float x = box.min.x + size.y * 0.3f, middle = (box.min.y + box.max.y) * 0.5f;
    list.AddText(bold, big, ImVec2(x, middle - labelSize.y * 0.5f), kFrame, label);
    // A long caption shrinks to stay inside the frame.
    const float left = x + labelSize.x + size.y * 0.3f;
    const float line = fitted(regular, small, caption.c_str(), box.max.x - frame - size.y * 0.2f - left);
    const ImVec2 captionSize = regular->CalcTextSizeA(line, FLT_MAX, 0.0f, caption.c_str());
    list.AddText(regular, line, ImVec2(left, middle - captionSize.y * 0.5f), kInk, caption.c_str());
  } else {
    const glm::vec2 centre = (box.min + box.max) * 0.5f;
    centredText(list, bold, big, centre - glm::vec2(0.0f, size.y * 0.1f), kFrame, label);
    centredText(list, regular, fitted(regular, small, caption.c_str(), size.x * 0.9f),
                centre + glm::vec2(0.0f, size.y * 0.12f), kInk, caption.c_str());
  }
}

void AdPainter::drawFullScreen(ImDrawList& list, const WidgetPainter& fonts) const {
  list.AddRectFilled(ImVec2(0.0f, 0.0f), ImVec2(screen_.x, screen_.y), backdropOf(*full_));
  const float unit = std::min(screen_.x, screen_.y);

  // The ad itself: a framed picture in the middle of the screen.
  const glm::vec2 centre = screen_ * 0.5f, half = glm::vec2(unit * 0.42f, unit * 0.3f);
  drawAdPicture(list, Box{centre - half, centre + half}, fullCaption_, fonts);
  const float line = unit * 0.045f;
  centredText(list, fonts.fontFor(line, false), line, {centre.x, centre.y + half.y + line * 1.5f}, kWhite,
              "Tap the ad to visit the advertiser");

  // The close control in the top left corner.
  const glm::vec2 c = (close_.min + close_.max) * 0.5f;
  const float r = (close_.max.x - close_.min.x) * 0.5f;
  list.AddCircleFilled(ImVec2(c.x, c.y), r, IM_COL32(0, 0, 0, 170), 32);
  list.AddCircle(ImVec2(c.x, c.y), r, kWhite, 32, std::max(1.0f, r * 0.08f));
  const float arm = r * 0.42f, thick = std::max(1.5f, r * 0.14f);
  list.AddLine(ImVec2(c.x - arm, c.y - arm), ImVec2(c.x + arm, c.y + arm), kWhite, thick);
  list.AddLine(ImVec2(c.x - arm, c.y + arm), ImVec2(c.x + arm, c.y - arm), kWhite, thick);

  // A rewarded ad says how long until its reward, level with the close control.
  if (*full_ == AdFormat::Rewarded) {
    const float pixels = r * 0.9f;
    list.AddText(fonts.fontFor(pixels, true), pixels, ImVec2(close_.max.x + close_.min.x * 0.5f, c.y - pixels * 0.6f), kWhite,
                 countdown_.c_str());
  }
}

bool AdPainter::press(const glm::vec2& p, services::LocalMediation& mediation) const {
  if (full_) {
    if (close_.contains(p))
      mediation.closeFullScreen();
    else
      mediation.click(*full_);
    return true;
  }
  if (mrec_ && mrec_->strip.contains(p)) return mediation.click(AdFormat::Mrec);
  if (banner_ && banner_->strip.contains(p)) return mediation.click(AdFormat::Banner);
  return false;
}

bool AdPainter::handle(const SDL_Event& event, services::LocalMediation& mediation, float pixelsPerPoint) {
  const bool fullScreen = full_.has_value();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
      mouseTaken_ = press(glm::vec2(float(event.button.x), float(event.button.y)) * pixelsPerPoint, mediation);
      return mouseTaken_;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseTaken_) return false;
      mouseTaken_ = false;
      return true;
    case SDL_MOUSEMOTION: return event.motion.which != SDL_TOUCH_MOUSEID && (mouseTaken_ || fullScreen);
    case SDL_FINGERDOWN:
      if (fingerTaken_) return true;
      if (!press(glm::vec2(event.tfinger.x, event.tfinger.y) * screen_, mediation)) return false;
      fingerTaken_ = event.tfinger.fingerId;
      return true;
    case SDL_FINGERMOTION: return fingerTaken_ == event.tfinger.fingerId || fullScreen;
    case SDL_FINGERUP:
      if (fingerTaken_ != event.tfinger.fingerId) return false;
      fingerTaken_.reset();
      return true;
    default: return false;
  }
}

/*
 * Turns the frame's widget lists into one ImGui background draw list and renders it through the
 * OpenGL 3 backend. After init() has succeeded, prepare() opens an ImGui frame, adds world
 * widgets, screen widgets, transitions and the caller's own shapes, and closes it; what is added
 * later covers what came before. submit() then draws that result once and adds its cost to the
 * cache's counters, and draw() runs the two in a row. ImGui's y runs down while widget rectangles
 * and texture rows run up, so corners and texture coordinates swap their y on the way.
 */
#include "desktop/WidgetPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include "desktop/GpuCache.h"
#include "desktop/SceneLists.h"
#include "desktop/ShaderSources.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Texture.h"
#include "platform/engine/UI.h"
#include "platform/packages/transitions/ScreenTransition.h"

namespace {

constexpr float kPi = 3.14159265f;

// Where a Linux machine keeps a clear sans-serif face, regular and bold.
const char* const kRegularFaces[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                     "/usr/share/fonts/TTF/DejaVuSans.ttf",
                                     "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"};
const char* const kBoldFaces[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                  "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
                                  "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"};
// Latin letters and the punctuation texts use (dashes, quotes, the ellipsis, the euro).
const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x20AC, 0x20AC, 0};

// The first face that exists, or null.
template <std::size_t N>
const char* findFace(const char* const (&paths)[N]) {
  for (const char* p : paths) {
    // The overload with an error code reports an unreadable path as absent instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists(p, ec)) return p;
  }
  return nullptr;
}

// Channels are clamped before the conversion and a NaN or infinity counts as 0, so a bad colour
// can't spill into its neighbours' bits. 0.5 becomes 127.5 and rounds to 128.
ImU32 colour(const glm::vec4& c) {
  const auto byte = [](float v) { return int(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

ImVec2 im(const glm::vec2& p) { return ImVec2(p.x, p.y); }

// Texture coordinates of a sprite's corners, top left then bottom right (rows run bottom up).
void spriteUv(const engine::Sprite& sprite, ImVec2& topLeft, ImVec2& bottomRight) {
  // The texture is dereferenced unchecked, so callers test both the sprite and its texture first.
  const engine::Texture& t = *sprite.texture;
  if (sprite.rect.empty() || t.width() <= 0 || t.height() <= 0) {
    topLeft = ImVec2(0.0f, 1.0f);
    bottomRight = ImVec2(1.0f, 0.0f);
    return;
  }
  // The top edge is y + height because rows run bottom up. A 64 x 32 rect at (64, 32) in a 256 x
  // 128 texture gives top left (0.25, 0.5) and bottom right (0.5, 0.25).
  const float w = float(t.width()), h = float(t.height());
  topLeft = ImVec2(float(sprite.rect.x) / w, float(sprite.rect.y + sprite.rect.height) / h);
  bottomRight = ImVec2(float(sprite.rect.x + sprite.rect.width) / w, float(sprite.rect.y) / h);
}

}  // namespace

// ready_ is set only at the end of a successful init(), which destroys its own context on failure,
// so nothing is shut down twice. The backend frees GL objects here, so the GL context must still
// be current.
WidgetPainter::~WidgetPainter() {
  if (!ready_) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext();
}

bool WidgetPainter::init(std::string& error) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from writing its settings and log files to the working folder.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  const char* regular = findFace(kRegularFaces);
  const char* bold = findFace(kBoldFaces);
  ImFontConfig small;
  small.OversampleH = 2;
  ImFontConfig large;
  // The large glyphs are baked without horizontal oversampling, which would double their width in
  // the font atlas for little gain at that size.
  large.OversampleH = 1;
  if (regular) {
    regularSmall_ = io.Fonts->AddFontFromFileTTF(regular, smallPixels_, &small, kGlyphs);
    regularLarge_ = io.Fonts->AddFontFromFileTTF(regular, largePixels_, &large, kGlyphs);
  }
  if (bold) {
    boldSmall_ = io.Fonts->AddFontFromFileTTF(bold, smallPixels_, &small, kGlyphs);
    boldLarge_ = io.Fonts->AddFontFromFileTTF(bold, largePixels_, &large, kGlyphs);
  }
  // Without a face on the machine, ImGui's own one drawn large.
  if (!regularSmall_ || !regularLarge_) {
    ImFontConfig fallback;
    fallback.SizePixels = smallPixels_;
    // One face stands in for both sizes. It is added even when just one of the two failed to load,
    // so the pair always matches.
    regularSmall_ = regularLarge_ = io.Fonts->AddFontDefault(&fallback);
  }
  if (!boldSmall_ || !boldLarge_) {
    boldSmall_ = regularSmall_;
    boldLarge_ = regularLarge_;
  }
  // The backend puts this version line before its own shaders, so it has to suit the context the
  // other shaders compile for. On failure the context goes here, since the destructor does nothing
  // while ready_ is false.
  if (!ImGui_ImplOpenGL3_Init(SALON_GLSL_VERSION)) {
    error = "Dear ImGui could not start on OpenGL 3.3";
    ImGui::DestroyContext();
    return false;
  }
  ready_ = true;
  return true;
}

ImFont* WidgetPainter::fontFor(float pixels, bool bold) const {
  // The small face is stretched by up to 15% before the large one takes over: with smallPixels_ at
  // 20, text up to 23 pixels would use the small face.
  const bool large = pixels > smallPixels_ * 1.15f;
  if (bold) return large ? boldLarge_ : boldSmall_;
  return large ? regularLarge_ : regularSmall_;
}

void WidgetPainter::draw(const SceneLists& scene, GpuCache& cache, int width, int height, const glm::vec2& pointer,
                         float seconds, const std::function<void(ImDrawList&)>& onTop) {
  prepare(scene, cache, width, height, pointer, seconds, onTop);
  submit(cache);
}

void WidgetPainter::prepare(const SceneLists& scene, GpuCache& cache, int width, int height, const glm::vec2& pointer,
                            float seconds, const std::function<void(ImDrawList&)>& onTop) {
  // Cleared before the early return, so a frame that can't be prepared leaves drawData() null
  // rather than offering the last frame's shapes.
  prepared_ = false;
  if (!ready_ || width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(float(width), float(height));
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  // ImGui asserts that time moves forward between frames, so a paused or zero step is raised to a
  // tiny positive one.
  io.DeltaTime = std::max(seconds, 1e-4f);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetBackgroundDrawList();

  // World canvases where the main camera sees them: in the room, under every screen canvas
  // (a tool's gauge passes under the score, never over it).
  const engine::Camera* cam = engine::Camera::main();
  // A main camera that renders into a texture has no view on the screen to place these widgets in,
  // so they are all left out.
  if (cam && !cam->targetTexture)
    for (const SceneLists::WidgetItem& item : scene.worldWidgets) {
      const engine::RectTransform* rt = item.widget->rectTransform();
      if (!rt || rt->size.x <= 0.0f || rt->size.y <= 0.0f) continue;
      const engine::Transform& t = item.canvas->transform();
      const float units = item.canvas->worldUnitsPerPixel;
      // position is the rectangle's centre, in canvas pixels. A width of 200 at 0.01 units per
      // pixel reaches 1 unit to each side.
      const glm::vec2 c = rt->position * units, h = rt->size * 0.5f * units;
      const glm::vec3 corners[4] = {t.transformPoint({c.x - h.x, c.y - h.y, 0.0f}), t.transformPoint({c.x + h.x, c.y - h.y, 0.0f}),
                                    t.transformPoint({c.x + h.x, c.y + h.y, 0.0f}), t.transformPoint({c.x - h.x, c.y + h.y, 0.0f})};
      // The four projected corners are reduced to an upright box around them, so a widget on a
      // tilted canvas is drawn straight, at the size of that box.
      glm::vec2 lo(FLT_MAX), hi(-FLT_MAX);
      bool behind = false;
      for (const glm::vec3& corner : corners) {
        const glm::vec3 s = cam->worldToScreenPoint(corner);
        // Projection makes no sense at or behind the near plane, so a single such corner drops the
        // whole widget.
        behind = behind || s.z <= cam->nearClipPlane;
        lo = glm::min(lo, glm::vec2(s));
        hi = glm::max(hi, glm::vec2(s));
      }
      if (behind || hi.x < 0.0f || hi.y < 0.0f || lo.x > float(width) || lo.y > float(height)) continue;
      // The scale is box height over rectangle height: a 30-unit widget that covers 60 pixels gets
      // 2. World widgets take no button look, so the four flags are false.
      drawWidget(list, cache, *item.widget, *item.canvas, toImGui({lo.x, hi.y}), toImGui({hi.x, lo.y}), (hi.y - lo.y) / rt->size.y,
                 false, false, false, false);
    }


  // Screen canvases, in the order the scene stacks them.
  for (const SceneLists::WidgetItem& item : scene.widgets) {
    const engine::ScreenRect rect = item.widget->screenRect();
    // The top edge is max.y on a screen whose y runs up, so it goes with the left edge to form
    // ImGui's top-left corner. drawWidget() drops a rectangle whose corners come the wrong way
    // round.
    const glm::vec2 min = toImGui({rect.min.x, rect.max.y}), max = toImGui({rect.max.x, rect.min.y});
    const bool isButton = item.button != nullptr;
    const bool interactable = isButton && item.button->interactable;
    // The pointer is tested against the unconverted rectangle, so it must come in the same y-up
    // screen coordinates.
    drawWidget(list, cache, *item.widget, *item.canvas, min, max, item.canvas->scaleFactor(), isButton,
               isButton && item.button->pressed(), isButton && rect.contains(pointer), interactable);
  }

  // Screen transitions cover everything.
  for (const transition::ScreenTransition* fade : scene.transitions) {
    // The colour is copied so that fading its alpha by the coverage leaves the transition's
    // profile as it was.
    glm::vec4 c = fade->profile.color;
    c.a *= std::clamp(fade->coverage(), 0.0f, 1.0f);
    if (c.a > 0.0f) list.AddRectFilled(ImVec2(0, 0), ImVec2(float(width), float(height)), colour(c));
  }
  if (onTop) onTop(list);

  // Ends the ImGui frame and fixes the draw data; shapes added after this would not be drawn in
  // it.
  ImGui::Render();
  prepared_ = true;
}

// The data belongs to ImGui and holds until the next prepare() starts a new frame.
const ImDrawData* WidgetPainter::drawData() const { return prepared_ ? ImGui::GetDrawData() : nullptr; }

void WidgetPainter::submit(GpuCache& cache) {
  const ImDrawData* data = drawData();
  // Cleared only after drawData() has read it. A second submit() without a new prepare() then
  // finds null and draws nothing.
  prepared_ = false;
  if (!data || !data->Valid) return;
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  // The painter's own share of the frame: a call per command, its program and buffers set once.
  RenderCounts& counts = cache.counts();
  counts.stateChanges += 4;
  counts.uploadBytes += std::uint64_t(data->TotalVtxCount) * sizeof(ImDrawVert) + std::uint64_t(data->TotalIdxCount) * sizeof(ImDrawIdx);
  counts.triangles += std::uint64_t(data->TotalIdxCount) / 3;
  for (int i = 0; i < data->CmdListsCount; ++i) {
    counts.drawCalls += std::uint64_t(data->CmdLists[i]->CmdBuffer.Size);
    // Each command binds its texture and sets its scissor.
    counts.stateChanges += 2 * std::uint64_t(data->CmdLists[i]->CmdBuffer.Size);
  }
}

void WidgetPainter::drawWidget(ImDrawList& list, GpuCache& cache, const engine::Widget& widget,
                               const engine::Canvas& canvas, glm::vec2 min,
                               glm::vec2 max, float pixelsPerUnit, bool isButton, bool pressed, bool hovered,
                               bool interactable) {
  // The widget's transform under its canvas animates it: scale about its middle (a button's
  // bounce) and, for pictures, a turn (the loading spinner).
  const engine::Transform& t = widget.transform();
  const engine::Transform& base = canvas.transform();
  // Dividing by the canvas's scale leaves just the widget's own: 0.012 under a canvas of 0.01
  // gives 1.2. The floor avoids dividing by zero under a flattened canvas, and the absolute value
  // keeps a mirrored widget from swapping its corners.
  const glm::vec2 scale = glm::abs(glm::vec2(t.lossyScale() / glm::max(glm::abs(base.lossyScale()), glm::vec3(1e-6f))));
  if (scale != glm::vec2(1.0f)) {
    const glm::vec2 middle = (min + max) * 0.5f, half = (max - min) * 0.5f * scale;
    min = middle - half;
    max = middle + half;
    // Text follows the smaller axis, so an uneven stretch can't push it out of the box.
    pixelsPerUnit *= std::min(scale.x, scale.y);
  }
  if (max.x <= min.x || max.y <= min.y) return;
  if (const auto* text = dynamic_cast<const engine::Text*>(&widget)) {
    drawText(list, *text, min, max, pixelsPerUnit);
  } else if (const auto* image = dynamic_cast<const engine::Image*>(&widget)) {
    // The canvas's own rotation is taken out first, so turning a whole canvas does not count as a
    // turn of the picture.
    const float turn = glm::radians(engine::eulerFromQuat(glm::inverse(base.rotation()) * t.rotation()).z);
    // The sine is near zero at half a turn as well as at none, so the cosine picks out the
    // upside-down case. A turned picture goes without rounding, fill and button look.
    if (std::abs(std::sin(turn)) > 1e-3f || std::cos(turn) < 0.0f)
      drawTurnedImage(list, cache, *image, min, max, turn);
    else
      drawImage(list, cache, *image, min, max, isButton, pressed, hovered, interactable);
  } else if (const auto* slider = dynamic_cast<const engine::Slider*>(&widget)) {
    drawSlider(list, *slider, min, max);
  } else if (const auto* raw = dynamic_cast<const engine::RawImage*>(&widget)) {
    GLuint id = 0;
    if (raw->texture) id = cache.texture(raw->texture);
    else if (raw->renderTexture) id = cache.targetPicture(raw->renderTexture);
    // The coordinates run from (0, 1) to (1, 0) because row 0 is the bottom one. An id of 0 means
    // no picture, and a darkened panel takes its place.
    if (id) list.AddImageRounded(reinterpret_cast<ImTextureID>(std::uintptr_t(id)), im(min), im(max), ImVec2(0, 1),
                                 ImVec2(1, 0), colour(raw->color), std::min(max.y - min.y, max.x - min.x) * 0.04f);
    else list.AddRectFilled(im(min), im(max), colour(raw->color * glm::vec4(0.2f, 0.2f, 0.25f, 1.0f)));
  }
}

void WidgetPainter::drawText(ImDrawList& list, const engine::Text& text, const glm::vec2& min, const glm::vec2& max,
                             float pixelsPerUnit) {
  float px = float(text.fontSize) * pixelsPerUnit;
  // Written as a negated comparison so that a NaN size is rejected too, along with text too small
  // to read.
  if (text.text.empty() || !(px >= 4.0f) || text.color.a <= 0.0f) return;
  const float width = std::max(max.x - min.x, px);
  const char* const begin = text.text.data();
  const char* const end = begin + text.text.size();
  // A single line a little too long for its box is drawn smaller rather than broken.
  if (text.text.find('\n') == std::string::npos) {
    const float natural = fontFor(px, text.bold)->CalcTextSizeA(px, FLT_MAX, 0.0f, begin, end).x;
    // A line of 250 pixels in a box of 200 shrinks to 0.8 of its size. One of 400 stops at 0.75
    // and is wrapped after all.
    if (natural > width) px *= std::max(0.75f, width / natural);
  }
  // Chosen again because shrinking may have brought the size down into the small face's range.
  ImFont* font = fontFor(px, text.bold);
  const float scale = px / font->FontSize;

  // One pass counts the lines, the second draws them, centred on the rectangle's middle.
  const auto lineAfter = [&](const char* s, const char*& next) {
    const char* stop = s;
    while (stop < end && *stop != '\n') ++stop;
    const char* brk = font->CalcWordWrapPositionA(scale, s, stop, width);
    // A box too narrow for one character would otherwise never advance, and both loops would hang.
    // On a blank line stop equals s, and the newline step below moves on instead.
    if (brk <= s) brk = std::min(stop, s + 1);
    next = brk;
    while (next < end && *next == ' ') ++next;
    // Swallows the newline that ended this line, so it does not also count as an empty one:
    // "a\n\nb" makes three lines, the middle one blank.
    if (next < end && *next == '\n' && next == stop) ++next;
    return brk;
  };
  int lines = 0;
  // s goes in by value as the start and by reference as next, so each call moves it on by one
  // line.
  for (const char* s = begin; s < end; ++lines) lineAfter(s, s);
  const float lineHeight = px * 1.12f;
  // Two lines at 50 pixels are 56 high each, so the block starts 56 above the middle; 3 more
  // pixels centre the glyphs within their line.
  float y = (min.y + max.y) * 0.5f - lineHeight * float(lines) * 0.5f + (lineHeight - px) * 0.5f;

  const glm::vec4 c = text.color;
  // Weighted brightness: yellow comes to 0.89 and gets a dark shadow, while dark ink is drawn
  // without one.
  const bool light = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.5f;
  const ImU32 ink = colour(c);
  const ImU32 shade = IM_COL32(20, 10, 30, int(110 * std::clamp(c.a, 0.0f, 1.0f)));
  const float drop = std::max(1.0f, px * 0.05f);
  for (const char* s = begin; s < end; y += lineHeight) {
    const char* next = nullptr;
    const char* brk = lineAfter(s, next);
    const float w = font->CalcTextSizeA(px, FLT_MAX, 0.0f, s, brk).x;
    float x = min.x;
    if (text.alignment == engine::Text::Alignment::Center) x = (min.x + max.x - w) * 0.5f;
    if (text.alignment == engine::Text::Alignment::Right) x = max.x - w;
    // The shadow goes in first, so that the ink covers it.
    if (light) list.AddText(font, px, ImVec2(x + drop * 0.5f, y + drop), shade, s, brk);
    list.AddText(font, px, ImVec2(x, y), ink, s, brk);
    s = next;
  }
}

void WidgetPainter::drawImage(ImDrawList& list, GpuCache& cache, const engine::Image& image, glm::vec2 min,
                              glm::vec2 max, bool isButton, bool pressed, bool hovered, bool interactable) {
  glm::vec4 tint = image.color;
  if (tint.a <= 0.0f) return;
  const float h = max.y - min.y, w = max.x - min.x;
  // A cover over the whole screen keeps its corners square.
  const bool fullScreen = min.x <= 0.0f && min.y <= 0.0f && max.x >= float(width_) && max.y >= float(height_);
  // A 300 x 100 button gets min(28, 84, 44) = 28 pixels; the cap of 44 keeps large panels from
  // looking like pills.
  const float rounding = (image.rounded || isButton) && !fullScreen ? std::min({h * 0.28f, w * 0.28f, 44.0f}) : 0.0f;
  if (isButton) {
    // A raised key: a darker lip below the face, the face sinking onto it while pressed.
    if (!interactable) tint = glm::vec4(glm::mix(glm::vec3(tint), glm::vec3(0.55f), 0.5f), tint.a * 0.8f);
    const float lip = std::clamp(h * 0.07f, 2.0f, 10.0f);
    list.AddRectFilled(ImVec2(min.x, min.y + lip), ImVec2(max.x, max.y), colour(glm::vec4(glm::vec3(tint) * 0.62f, tint.a)),
                       rounding);
    // The face gives up the lip's height at the bottom. For a height of 100 the lip is 7 pixels; a
    // press moves the face down 4.9 and leaves 2.1 showing.
    max.y -= lip;
    if (pressed) {
      min.y += lip * 0.7f;
      max.y += lip * 0.7f;
    } else if (hovered && interactable) {
      tint = glm::vec4(glm::min(glm::vec3(tint) * 1.08f + 0.03f, glm::vec3(1.0f)), tint.a);
    }
  }

  ImTextureID texture = nullptr;
  ImVec2 uv0(0, 1), uv1(1, 0);
  if (image.sprite && image.sprite->texture) {
    if (const GLuint id = cache.texture(image.sprite->texture)) {
      texture = reinterpret_cast<ImTextureID>(std::uintptr_t(id));
      spriteUv(*image.sprite, uv0, uv1);
    }
  }

  // A fill that is not a finite number counts as full, so the picture shows whole instead of
  // vanishing.
  const float fill = std::clamp(std::isfinite(image.fillAmount) ? image.fillAmount : 1.0f, 0.0f, 1.0f);
  if (image.fillMethod == engine::Image::FillMethod::Radial) {
    if (fill <= 0.0f) return;
    const ImVec2 centre((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    const float radius = std::min(w, h) * 0.5f;
    // A quarter turn back from the right is the top, and angles grow clockwise because y runs
    // down: a fill of 0.25 ends at three o'clock. The pie is flat colour, with no sprite.
    const float start = -kPi * 0.5f;
    list.PathLineTo(centre);
    list.PathArcTo(centre, radius, start, start + fill * 2.0f * kPi, 48);
    list.PathFillConvex(colour(tint));
    return;
  }
  if (image.fillMethod == engine::Image::FillMethod::Horizontal) {
    max.x = min.x + (max.x - min.x) * fill;
    // The texture is cut by the same share as the rectangle, so the picture is uncovered rather
    // than squeezed: at 0.25 a 200-pixel bar shows its first 50 pixels.
    uv1.x = uv0.x + (uv1.x - uv0.x) * fill;
  } else if (image.fillMethod == engine::Image::FillMethod::Vertical) {
    // The bottom edge stays put and the fill rises from it; the top texture coordinate comes down
    // to match, from 1 to 0.25 at a quarter.
    min.y = max.y - (max.y - min.y) * fill;
    uv0.y = uv1.y + (uv0.y - uv1.y) * fill;
  }
  if (max.x <= min.x || max.y <= min.y) return;
  if (texture)
    list.AddImageRounded(texture, im(min), im(max), uv0, uv1, colour(tint), rounding);
  else
    list.AddRectFilled(im(min), im(max), colour(tint), rounding);
  if (isButton && !texture)
    // A soft shine over the top half of the key.
    list.AddRectFilled(im(min), ImVec2(max.x, min.y + (max.y - min.y) * 0.45f), IM_COL32(255, 255, 255, int(34 * tint.a)),
                       rounding, ImDrawFlags_RoundCornersTop);
}

void WidgetPainter::drawTurnedImage(ImDrawList& list, GpuCache& cache, const engine::Image& image, const glm::vec2& min,
                                    const glm::vec2& max, float turn) {
  if (image.color.a <= 0.0f) return;
  // Counter-clockwise on a screen whose y runs up is clockwise in ImGui's rows from the top.
  const glm::vec2 middle = (min + max) * 0.5f, half = (max - min) * 0.5f;
  const float c = std::cos(turn), s = std::sin(turn);
  // At a quarter turn the point (x, 0) lands on (0, -x): the right side goes to the top, which is
  // counter-clockwise as seen.
  const auto corner = [&](float x, float y) { return im(middle + glm::vec2(x * c + y * s, -x * s + y * c)); };
  const ImVec2 a = corner(-half.x, -half.y), b = corner(half.x, -half.y), d = corner(half.x, half.y),
               e = corner(-half.x, half.y);
  if (image.sprite && image.sprite->texture)
    if (const GLuint id = cache.texture(image.sprite->texture)) {
      ImVec2 uv0, uv1;
      spriteUv(*image.sprite, uv0, uv1);
      // Corners run top left, top right, bottom right, bottom left before the turn, and the
      // texture coordinates must keep that order or the picture twists.
      list.AddImageQuad(reinterpret_cast<ImTextureID>(std::uintptr_t(id)), a, b, d, e, uv0, ImVec2(uv1.x, uv0.y), uv1,
                        ImVec2(uv0.x, uv1.y), colour(image.color));
      return;
    }
  list.AddQuadFilled(a, b, d, e, colour(image.color));
}

void WidgetPainter::drawSlider(ImDrawList& list, const engine::Slider& slider, const glm::vec2& min, const glm::vec2& max) {
  const float h = max.y - min.y;
  const float rounding = h * 0.5f;
  const glm::vec4 c = slider.color;
  list.AddRectFilled(im(min), im(max), IM_COL32(25, 18, 40, int(150 * std::clamp(c.a, 0.0f, 1.0f))), rounding);
  const float inset = std::max(2.0f, h * 0.12f);
  const float value = std::clamp(std::isfinite(slider.normalizedValue()) ? slider.normalizedValue() : 0.0f, 0.0f, 1.0f);
  // With a 300 x 40 track the inset is 4.8, leaving 290.4 pixels of travel; a value of 0.5 puts
  // the end at 150, the middle. The filled part is never narrower than it is high, which keeps its
  // rounded ends whole at small values.
  const float right = min.x + inset + (max.x - min.x - 2.0f * inset) * value;
  if (value > 0.0f && right > min.x + inset)
    list.AddRectFilled(ImVec2(min.x + inset, min.y + inset), ImVec2(std::max(right, min.x + inset + h - 2 * inset), max.y - inset),
                       colour(c), rounding - inset);
  if (slider.interactable)
    list.AddCircleFilled(ImVec2(right, (min.y + max.y) * 0.5f), h * 0.6f, IM_COL32(255, 255, 255, 240), 24);
}

/*
 * Paints a source picture onto a canvas texture through a round brush, one stamp at a time. Hits
 * and drags are resolved to a paintable texture and a coordinate, and lines are split into spaced
 * stamps; all end in paintAt(), which checks the input and hands over to stamp(). The source is
 * brought to the canvas's size first, so one byte offset addresses canvas, source and counter
 * bounds alike. Drags carry their last target and coordinate from one call to the next.
 */
#include "platform/packages/painting/PaintSphere.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Texture.h"
#include "platform/packages/painting/ChangeCounter.h"
#include "platform/packages/painting/PaintableTexture.h"
#include "platform/packages/painting/PixelSpan.h"

namespace paint {
namespace {

constexpr int kMaxStampsPerLine = 4096;       // a wild drag is spread thinner rather than stalling a frame
constexpr std::size_t kRowsAhead = 2;          // stamp rows fetched ahead of the one painted
constexpr std::size_t kOff = ~std::size_t(0);  // a row wholly off the texture

// The paintable texture on the object a ray hit, when the hit has a texture coordinate.
PaintableTexture* paintableUnder(const engine::RaycastHit& hit) {
  if (!hit.collider || hit.triangleIndex < 0) return nullptr;
  return hit.collider->gameObject().getComponent<PaintableTexture>();
}

}  // namespace

void PaintSphere::setSourceTexture(std::shared_ptr<const engine::Texture> source) {
  source_ = std::move(source);
  // A new texture could lie at the old one's address with an equal version, so the resampled copy
  // is dropped here.
  resampledFrom_ = nullptr;
}

bool PaintSphere::paintAt(PaintableTexture& target, glm::vec2 uv) {
  engine::Texture* canvas = target.texture().get();
  if (!isActiveAndEnabled() || !source_ || !canvas || canvas->width() <= 0 || canvas->height() <= 0) return false;
  footprint_.update(radius, hardness, opacity, copyAlpha);
  if (footprint_.empty()) return false;
  // The stamp centres on the pixel under the coordinate; far-off or broken coordinates paint nothing.
  const float x = uv.x * float(canvas->width()), y = uv.y * float(canvas->height());
  const float margin = float(footprint_.reach()) + 1.0f;
  // Negated so that a NaN coordinate fails too, and kept ahead of the casts below, which are
  // undefined for floats outside int's range.
  if (!(x >= -margin && y >= -margin && x < float(canvas->width()) + margin && y < float(canvas->height()) + margin))
    return false;
  return stamp(target, *canvas, sourcePixelsFor(*canvas), int(std::floor(x)), int(std::floor(y)));
}

int PaintSphere::paintLine(PaintableTexture& target, glm::vec2 from, glm::vec2 to) {
  const engine::Texture* canvas = target.texture().get();
  if (!canvas) return 0;
  const glm::vec2 size(float(canvas->width()), float(canvas->height()));
  const float length = glm::length((to - from) * size);
  // In canvas pixels; the floor of 1 keeps a zero spacing or radius from dividing by zero.
  const float gap = std::max(spacing * radius, 1.0f);
  const float wanted = std::ceil(length / gap);
  // A length of 25 with a gap of 10 gives 3 stamps; a zero length gives one. The cap applies while
  // still a float, so a huge length cannot overflow the cast.
  const int stamps = wanted >= 1.0f ? int(std::min(wanted, float(kMaxStampsPerLine))) : 1;
  int painted = 0;
  // Counting from 1 leaves the start unstamped, as a drag's previous call already ended there, and
  // puts the last stamp on the end.
  for (int i = 1; i <= stamps; ++i) painted += paintAt(target, from + (to - from) * (float(i) / float(stamps))) ? 1 : 0;
  return painted;
}

bool PaintSphere::paintHit(const engine::RaycastHit& hit) {
  PaintableTexture* target = paintableUnder(hit);
  return target && paintAt(*target, hit.textureCoord);
}

bool PaintSphere::dragHit(const engine::RaycastHit& hit) {
  PaintableTexture* target = paintableUnder(hit);
  if (!target || !target->texture()) {
    endDrag();
    return false;
  }
  const engine::Texture& canvas = *target->texture();
  const glm::vec2 size(float(canvas.width()), float(canvas.height()));
  // With bridgeLimit 4 and radius 10, a jump of up to 40 canvas pixels on the same target is
  // bridged; a longer one gets a single stamp, so no streak crosses the texture.
  const bool continues =
      dragTarget_ == target && glm::length((hit.textureCoord - dragUv_) * size) <= bridgeLimit * radius;
  const bool painted =
      continues ? paintLine(*target, dragUv_, hit.textureCoord) > 0 : paintAt(*target, hit.textureCoord);
  // Kept even when nothing was painted, so the next hit measures from here.
  dragTarget_ = target;
  dragUv_ = hit.textureCoord;
  return painted;
}

const std::uint8_t* PaintSphere::sourcePixelsFor(const engine::Texture& canvas) {
  const int width = canvas.width(), height = canvas.height();
  if (source_->width() == width && source_->height() == height)
    return reinterpret_cast<const std::uint8_t*>(source_->data());
  // Version and size are part of the key, because a source edited in place or a canvas of another
  // size needs a new copy.
  if (resampledFrom_ != source_.get() || resampledVersion_ != source_->version() || resampledWidth_ != width ||
      resampledHeight_ != height) {
    // A source of another size is read at each canvas pixel's centre, once per change.
    resampled_.resize(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        resampled_[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
            source_->sample({(float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height)});
    resampledFrom_ = source_.get();
    resampledVersion_ = source_->version();
    resampledWidth_ = width;
    resampledHeight_ = height;
  }
  return reinterpret_cast<const std::uint8_t*>(resampled_.data());
}

bool PaintSphere::stamp(PaintableTexture& target, engine::Texture& canvas, const std::uint8_t* source, int x, int y) {
  const int width = canvas.width(), height = canvas.height(), reach = footprint_.reach();
  const int left = std::max(x - reach, 0), bottom = std::max(y - reach, 0);
  const engine::PixelRect touched{left, bottom, std::min(x + reach + 1, width) - left,
                                  std::min(y + reach + 1, height) - bottom};
  // A centre at x -4 with reach 3 passes the margin in paintAt(), yet covers -4 + 3 + 1 - 0 = 0
  // columns and stops here.
  if (touched.empty()) return false;

  ChangeCounter* counter = target.activeCounter();
  // Must come before any pixel changes: the recount sets the base to which this stamp's difference
  // is added. A counter without a target still does not follow, and the stamp goes uncounted.
  if (counter && !counter->follows(canvas)) counter->recount();
  const bool counting = counter && counter->follows(canvas);
  const std::uint8_t* low = counting ? counter->lowBounds() : nullptr;
  const std::uint8_t* high = counting ? counter->highBounds() : nullptr;
  std::uint8_t* pixels = reinterpret_cast<std::uint8_t*>(canvas.data());
  const std::uint16_t* weights = footprint_.weights();
  const span::Bytes painted = copyAlpha ? span::Bytes{} - 1 : span::Bytes(span::Lanes{} + 0x00ffffffu);

  // Row by row, clipped at the texture's edges (no wrapping round to the other side). Rows a
  // little ahead are fetched early: each row of each picture lies on its own memory page.
  const std::vector<BrushFootprint::Row>& rows = footprint_.rows();
  // Gives the byte offset of the first visible pixel, at four bytes a pixel, and the column range.
  // The range may take in padding pixels, whose weights are zero, so touched can leave them out.
  const auto clip = [&](const BrushFootprint::Row& row, int& from, int& to) {
    const int py = y + row.dy, start = x + row.dx;
    from = std::max(start, 0);
    to = std::min(start + row.pixels, width);
    return py >= 0 && py < height && from < to ? (std::size_t(py) * std::size_t(width) + std::size_t(from)) * 4 : kOff;
  };
  int change = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    int from = 0, to = 0;
    if (r + kRowsAhead < rows.size()) {
      const std::size_t ahead = clip(rows[r + kRowsAhead], from, to);
      if (ahead != kOff)
        for (std::size_t at = ahead, end = ahead + std::size_t(to - from) * 4; at < end; at += 64) {
          __builtin_prefetch(pixels + at, 1);
          __builtin_prefetch(source + at);
          if (low) __builtin_prefetch(low + at);
          if (high) __builtin_prefetch(high + at);
        }
    }
    const BrushFootprint::Row& row = rows[r];
    // Sets from and to again, since the look-ahead above may have left them holding another row's
    // range.
    const std::size_t at = clip(row, from, to);
    if (at == kOff) continue;
    // Skips the weights of pixels cut off at the left edge: centre 2 and dx -5 start at -3, so 3
    // pixels or 12 weights are passed over.
    change += span::blendRow(pixels + at, source + at, weights + row.weightOffset + (from - x - row.dx) * 4,
                             low ? low + at : nullptr, high ? high + at : nullptr, to - from, painted);
  }
  canvas.markChanged(touched);
  if (counting) counter->addMatches(change);
  return true;
}

static const bool registered =
    engine::reflect::type<PaintSphere>("PaintSphere")
        .field("radius", &PaintSphere::radius)
        .field("hardness", &PaintSphere::hardness)
        .field("opacity", &PaintSphere::opacity)
        .field("spacing", &PaintSphere::spacing)
        .field("bridgeLimit", &PaintSphere::bridgeLimit)
        .field("copyAlpha", &PaintSphere::copyAlpha)
        .property("source", [](PaintSphere& s) { return s.sourceTexture() ? s.sourceTexture()->name() : std::string(); })
        .done();

}  // namespace paint

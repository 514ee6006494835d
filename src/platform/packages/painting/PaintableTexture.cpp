/*
 * Keeps a writable copy of a shared starting picture and shows it as the main texture of the
 * object's mesh renderer. Both startFrom and reset end in restart, which refills the live pixels,
 * shows them and then has an active counter recount. Waking shows the picture again, so a picture
 * given earlier still reaches the renderer.
 */
#include "platform/packages/painting/PaintableTexture.h"

#include <algorithm>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Texture.h"
#include "platform/packages/painting/ChangeCounter.h"

namespace paint {

void PaintableTexture::startFrom(std::shared_ptr<const engine::Texture> start) {
  start_ = std::move(start);
  restart();
}

void PaintableTexture::reset() { restart(); }

// A counter that is switched off is treated like a missing one, so callers need a single null
// test.
ChangeCounter* PaintableTexture::activeCounter() const {
  ChangeCounter* counter = counter_.get();
  return counter && counter->isActiveAndEnabled() ? counter : nullptr;
}

void PaintableTexture::awake() {
  if (!counter_) counter_ = gameObject().getComponent<ChangeCounter>();
  showOnRenderer();
}

void PaintableTexture::restart() {
  if (!start_) {
    texture_.reset();
  } else {
    // The same size reuses the live picture, so the renderer keeps the texture it holds.
    if (!texture_ || texture_->width() != start_->width() || texture_->height() != start_->height())
      texture_ = std::make_shared<engine::Texture>(start_->name(), start_->width(), start_->height());
    // The count is one element per pixel, with each side widened before multiplying so the product
    // is not formed in int.
    std::copy_n(start_->data(), std::size_t(start_->width()) * std::size_t(start_->height()), texture_->data());
    texture_->markAllChanged();
  }
  showOnRenderer();
  // The recount comes after the copy, so it sees the restored pixels; it also runs when the
  // picture was just cleared and texture_ is null.
  if (ChangeCounter* counter = activeCounter()) counter->recount();
}

void PaintableTexture::showOnRenderer() const {
  if (!texture_) return;
  auto* renderer = gameObject().getComponent<engine::MeshRenderer>();
  if (!renderer) return;
  // Only a renderer without a material gets a new one; an existing material is changed in place.
  if (!renderer->material()) renderer->setMaterial(std::make_shared<engine::Material>(gameObject().name()));
  renderer->material()->setMainTexture(texture_);
}

static const bool registered =
    engine::reflect::type<PaintableTexture>("PaintableTexture")
        .property("width", [](PaintableTexture& p) { return std::to_string(p.texture() ? p.texture()->width() : 0); })
        .property("height", [](PaintableTexture& p) { return std::to_string(p.texture() ? p.texture()->height() : 0); })
        .op("reset", &PaintableTexture::reset)
        .done();

}  // namespace paint

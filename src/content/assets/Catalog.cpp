/*
 * Fills the shared cache ahead of time by calling the asset functions and dropping their results,
 * and offers ways to empty and count it.
 */
#include "content/assets/Catalog.h"

#include "content/assets/AssetCache.h"

namespace assets {

void warmUp() {
  // A braced list in a range-for needs a single element type, so a new function must go into a
  // list whose signature it matches.
  for (const auto& make : {head, body, hairPiece, beardPiece, maskPatch, salonChair, roomFloor, roomWalls, roomCeiling,
                           mirrorFrame, mirrorGlass, sofa, lamp, ceilingFan, carpet, shelf, stickerQuad})
    make();
  for (const auto& make : {trimmer, razor, maskPaste, colourBrush, tattooMachine}) make();
  // Indexed assets are made one index at a time, up to the count their own table reports.
  for (int d = 0; d < tattooCount(); ++d) {
    tattooAfter(d);
    tattooObjectiveSprite(d);
  }
  for (int c = 0; c < paletteSize(); ++c) {
    hairTintTexture(c);
    hairColourMaterial(c);
    hairSwatchSprite(c);
  }
  for (int v = 0; v < wallPaintCount(); ++v) wallPaintMaterial(v);
  for (const auto& make : {skinMaterial, headMaterial, hairMaterial, maskMaterial, metalMaterial, plasticMaterial,
                           woodMaterial, leatherMaterial, floorMaterial, mirrorMaterial})
    make();
  cutObjectiveSprite();
  maskObjectiveSprite();
}

void releaseAll() { cache().clear(); }

std::size_t heldAssetCount() { return cache().size(); }

}  // namespace assets

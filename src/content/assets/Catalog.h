#pragma once
#include <cstddef>

#include "content/assets/Materials.h"
#include "content/assets/Meshes.h"
#include "content/assets/Palette.h"
#include "content/assets/Sprites.h"
#include "content/assets/Textures.h"

// Every procedural asset of the salon, by name: meshes (Meshes.h), pictures (Textures.h),
// objective cards (Sprites.h), surfaces (Materials.h), hair colours (Palette.h), tattoo
// designs (TattooDesigns.h). Shared assets are made on first use; warmUp makes them all.
namespace assets {

// Makes every shared asset now, so no scene waits for one later.
void warmUp();
// Forgets every shared asset; objects holding one keep it.
void releaseAll();
// How many shared assets are held.
std::size_t heldAssetCount();

}  // namespace assets

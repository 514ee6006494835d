#pragma once
#include <memory>

#include "content/assets/Palette.h"

namespace engine {
class Material;
}

// The salon's surfaces, made once and shared: copy one before changing it. Shaders are
// "Standard" (lit; "_Color" tints "_MainTex", with "_Glossiness" and "_Metallic") and
// "Unlit" for the mirror's glass. Null for an index past the end.
namespace assets {

// Body skin, with the skin texture.
std::shared_ptr<engine::Material> skinMaterial();
// The head's skin, with brows, eyes and lips.
std::shared_ptr<engine::Material> headMaterial();
// The customer's own hair before any colouring: natural dark brown strands.
std::shared_ptr<engine::Material> hairMaterial();
// Hair dyed palette colour `colour`: strands tinted by that colour.
std::shared_ptr<engine::Material> hairColourMaterial(int colour);
// Green clay face mask; its "_Color" is what a level's mask colour sets.
std::shared_ptr<engine::Material> maskMaterial();
// Brushed steel of blades, needles and frames.
std::shared_ptr<engine::Material> metalMaterial();
// Dark plastic of tool handles.
std::shared_ptr<engine::Material> plasticMaterial();
// Varnished wood for handles and shelves.
std::shared_ptr<engine::Material> woodMaterial();
// Dark leather of the salon chair and sofa.
std::shared_ptr<engine::Material> leatherMaterial();
// Tiled floor.
std::shared_ptr<engine::Material> floorMaterial();
// How many wall paints there are.
int wallPaintCount();
// Wall paint `variant` for walls, ceiling and decor: 0 cream, 1 mint, 2 blush, 3 sky,
// 4 lavender, 5 sand.
std::shared_ptr<engine::Material> wallPaintMaterial(int variant);
// The mirror's glass; a scene sets its "_MainTex" render target to show the reflection.
std::shared_ptr<engine::Material> mirrorMaterial();

}  // namespace assets

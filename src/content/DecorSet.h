#pragma once
#include "platform/engine/Template.h"

// The salon decor: one template holding every item of every category of data/decor.json,
// with the component that shows the stored choices. The salon places a copy at set-up and the
// main menu places one as the decor shop's preview.
namespace content {

// The decor template; each copy has its own surface materials.
engine::Template decorTemplate();

}  // namespace content

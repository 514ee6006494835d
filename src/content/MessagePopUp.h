#pragma once

namespace content {

// The message pop-up with its heading, message and three buttons, on a canvas above the
// game's own and below the ad covers; hidden until a part of the game opens it.
void buildPopUpManager();

}  // namespace content

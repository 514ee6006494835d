#pragma once

// The salon's room: floor, walls, ceiling, the door and poster behind the camera, and the
// mirror on the back wall. The salon and the main menu (behind the decor shop) stand in it.
namespace content {

// Builds the room in the current scene.
void buildSalonRoom();

}  // namespace content

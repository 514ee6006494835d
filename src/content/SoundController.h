#pragma once

namespace content {

// The sound controller with its music and effects sources and every clip. A scene that
// carries one while another already lives gets a copy that sets its volumes and goes.
void buildSoundController();

}  // namespace content

#pragma once

class GameManager;

namespace salon {

// Builds the salon's play interface, panels and texts, and wires them to `gm`.
void buildUi(GameManager& gm, int tattooChoices, int paletteSize);

}  // namespace salon

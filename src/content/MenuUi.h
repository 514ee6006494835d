#pragma once

class CustomizeScript;
class MenuManager;
class TutorialObjects;

// The main menu's widgets, wired to its controller and to the decor shop beside it: the main
// panel, the level buttons, the shop screen with its eight category panels, the quit dialog,
// the rate-us panel, the 200-cash offer, the link confirmation and the loading cover.
namespace menu {

// Builds every widget on the menu's canvas and fills the controllers' scene fields.
void buildUi(MenuManager& menu, CustomizeScript& shop, TutorialObjects& tutorial, int levelCount);

}  // namespace menu

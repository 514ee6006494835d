#pragma once

// The scene the menu's quit button loads by name: it only closes the application.
class QuitScene {
public:
  static constexpr const char* kName = "QuitScene";  // registered name, no build index

  // Builds the scene's one object.
  static void build();
};

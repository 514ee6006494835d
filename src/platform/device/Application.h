#pragma once
#include <string>

namespace device {

// The kind of device the game runs on.
enum class RuntimePlatform { Android, IPhonePlayer, Desktop };

// Facts about the running application that the front end sets and the game reads.
class Application {
public:
  // The platform the game sees (Android unless the front end says otherwise).
  static RuntimePlatform platform();
  // Sets the platform the game sees.
  static void setPlatform(RuntimePlatform platform);
  // The game's application identifier, as the store knows it.
  static const std::string& identifier();
  // Sets the identifier the game sees.
  static void setIdentifier(std::string identifier);
  // Folder where the game keeps what survives between runs.
  static const std::string& persistentDataPath();
  // Sets the folder the game keeps its files in.
  static void setPersistentDataPath(std::string path);
  // True once the game has asked to close.
  static bool quitRequested();
  // The game asks to close; the front end ends the run after the current frame.
  static void quit();
  // A new run of the application starts without a pending close.
  static void clearQuitRequest();
};

}  // namespace device

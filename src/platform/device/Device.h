#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace device {

// Facts about the phone the game runs on and the few things it asks of it: memory, model,
// screen, sleep, vibration and outside links. Facts start as the host machine's; the
// simulator and tests may set them.
class Device {
public:
  // A screen mode the game asked for.
  struct Resolution {
    int width = 720;         // pixels across
    int height = 1280;       // pixels up
    bool fullScreen = true;  // covers the whole display
    int refreshRate = 0;     // frames a second; 0 is the display's default
  };

  static constexpr int kNeverSleep = -1;     // sleep setting: the screen stays on
  static constexpr int kSystemSetting = -2;  // sleep setting: the phone's own timeout

  // Physical memory in megabytes.
  static int systemMemorySize();
  // Sets the memory the game sees.
  static void setSystemMemorySize(int megabytes);
  // The phone's model name.
  static const std::string& deviceModel();
  // Sets the model name the game sees.
  static void setDeviceModel(std::string model);

  // The screen mode in force.
  static Resolution resolution();
  // Switches the screen mode; a size that is not positive is refused with a log line.
  static void setResolution(int width, int height, bool fullScreen, int refreshRate = 0);
  // How many times the game has switched the screen mode.
  static int resolutionChanges();

  // Seconds of no touch before the screen sleeps, or kNeverSleep / kSystemSetting.
  static int sleepTimeout();
  // Sets the sleep setting.
  static void setSleepTimeout(int timeout);

  // Buzzes the phone once.
  static void vibrate();
  // Buzzes so far; the desktop game turns new ones into a screen shake or nothing.
  static int vibrations();

  // Opens an http or https link in the browser; anything else is refused with a log line.
  static bool openURL(const std::string& url);
  // Links opened so far, oldest first (the latest few).
  static const std::vector<std::string>& openedLinks();
  // Who opens an accepted link (the desktop game hands it to the browser); none: only logged.
  static void setLinkOpener(std::function<void(const std::string&)> opener);

  // Memory in megabytes the host machine reports, 0 when it cannot be read.
  static int hostMemorySize();
  // Back to the host's facts with nothing asked yet, as a new process.
  static void reset();
};

}  // namespace device

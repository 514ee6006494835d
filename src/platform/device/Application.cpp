#include "platform/device/Application.h"

#include <utility>

namespace device {
namespace {

// What the front end told us about the running application.
struct AppState {
  RuntimePlatform platform = RuntimePlatform::Android;  // the game's home platform
  std::string identifier = "com.vellicor.hairsalon";    // the store's name for the game
  std::string persistentDataPath;                       // set by the front end at start
  bool quitRequested = false;                           // the game asked to close
};

// The process's application facts.
AppState& state() {
  static AppState s;
  return s;
}

}  // namespace

RuntimePlatform Application::platform() { return state().platform; }

void Application::setPlatform(RuntimePlatform platform) { state().platform = platform; }

const std::string& Application::identifier() { return state().identifier; }

void Application::setIdentifier(std::string identifier) { state().identifier = std::move(identifier); }

const std::string& Application::persistentDataPath() { return state().persistentDataPath; }

void Application::setPersistentDataPath(std::string path) { state().persistentDataPath = std::move(path); }

bool Application::quitRequested() { return state().quitRequested; }

void Application::quit() { state().quitRequested = true; }

void Application::clearQuitRequest() { state().quitRequested = false; }

}  // namespace device

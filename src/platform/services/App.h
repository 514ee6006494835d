#pragma once
#include <string>

namespace services {

// The services' application object: what the game holds once the services are ready.
class App {
public:
  // The process's default application.
  static App& defaultInstance();
  // Name the services know the application by.
  const std::string& name() const { return name_; }

private:
  App() = default;
  std::string name_ = "[DEFAULT]";  // the default application's name
};

}  // namespace services

/*
 * Builds the one application object on the first call and shares it afterwards.
 */
#include "platform/services/App.h"

namespace services {

App& App::defaultInstance() {
  static App app;
  return app;
}

}  // namespace services

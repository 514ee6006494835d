// salon in a browser: the page's canvas, played by touch. The address may ask for a fresh
// start (?fresh=1), as a new installation.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "content/Game.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UI.h"
#include "platform/engine/Prefs.h"
#include "core/PrefKeys.h"
#include "web/WebApp.h"

namespace {

WebApp* app = nullptr;  // the one game of the page

// The page's address query, "" when none.
EM_JS(char*, salon_page_query, (), { return stringToNewUTF8(location.search || ""); });

void frame(void*) { app->frame(); }

// The page is closing: the store's last writes go to lasting storage.
const char* onUnload(int, const void*, void*) {
  if (app) app->quit();
  return nullptr;
}

// The first active object called `name` under `go`, depth first.
engine::GameObject* findActive(engine::GameObject* go, std::string_view name) {
  if (!go || !go->activeInHierarchy()) return nullptr;
  if (go->name() == name) return go;
  for (int i = 0; i < go->childCount(); ++i)
    if (engine::GameObject* found = findActive(go->child(i), name)) return found;
  return nullptr;
}

}  // namespace

// For the page's test: where an active widget called `name` is drawn, as
// "left top right bottom" in page pixels, or "" when none is on screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* salon_where(const char* name) {
  static char answer[96];
  answer[0] = '\0';
  if (!app || app->game().closed()) return answer;
  engine::Engine& engine = app->game().engine();
  for (const auto& root : engine.roots()) {
    engine::GameObject* go = findActive(root.get(), name);
    if (!go) continue;
    auto* widget = go->getComponent<engine::Widget>();
    if (!widget) continue;
    const engine::ScreenRect r = widget->screenRect();
    const double ratio = emscripten_get_device_pixel_ratio();
    const double h = engine.screen().height;
    std::snprintf(answer, sizeof answer, "%.1f %.1f %.1f %.1f", r.min.x / ratio, (h - r.max.y) / ratio,
                  r.max.x / ratio, (h - r.min.y) / ratio);
    break;
  }
  return answer;
}

// For the page's test: the wallet, as the menu shows it.
extern "C" EMSCRIPTEN_KEEPALIVE int salon_cash() { return engine::Prefs::instance().getInt(PrefKeys::Cash, 0); }

int main() {
  char* query = salon_page_query();
  const bool fresh = std::strstr(query, "fresh=1") != nullptr;
  std::free(query);
  static WebApp web;
  std::string error;
  if (!web.start(fresh, error)) {
    std::cerr << "salon: " << error << "\n";
    return 1;
  }
  app = &web;
  emscripten_set_beforeunload_callback(nullptr, onUnload);
  emscripten_set_main_loop_arg(frame, nullptr, 0, false);
  return 0;
}

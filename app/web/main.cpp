// salon in a browser: the page's canvas, played by touch. The address may ask for a fresh
// start (?fresh=1), as a new installation, and name the remote settings (?remote=ADDRESS).
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "content/Game.h"
#include "core/PrefKeys.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/UI.h"
#include "platform/services/LocalMediation.h"
#include "web/WebApp.h"

namespace {

WebApp* app = nullptr;  // the one game of the page

// The page's address query, "" when none. A fresh start is asked for once: the address loses
// its "fresh" so that reloading the page never wipes the progress made since.
EM_JS(char*, salon_page_query, (), {
  const query = location.search || "";
  if (query.includes("fresh=1")) {
    const kept = new URLSearchParams(query);
    kept.delete("fresh");
    const rest = kept.toString();
    history.replaceState(null, "", location.pathname + (rest ? "?" + rest : "") + location.hash);
  }
  return allocateUTF8(query);
});

// The remote settings' address the page was given (?remote=ADDRESS, relative to the page or
// whole), "" when none: the browser fetches it.
EM_JS(char*, salon_page_remote, (), {
  const remote = new URLSearchParams(location.search).get("remote");
  return allocateUTF8(remote ? new URL(remote, location.href).href : "");
});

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

// For the page's test: where an active widget called `name` is drawn (a button only where a
// finger reaches it), or where the main camera
// sees an object of the world called so (a point), as "left top right bottom" in page pixels;
// "" when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* salon_where(const char* name) {
  static char answer[96];
  answer[0] = '\0';
  if (!app || app->game().closed()) return answer;
  engine::Engine& engine = app->game().engine();
  for (const auto& root : engine.roots()) {
    engine::GameObject* go = findActive(root.get(), name);
    if (!go) continue;
    engine::ScreenRect r;
    if (auto* widget = go->getComponent<engine::Widget>()) {
      r = widget->screenRect();
      // A button under something else (a loading cover, a panel) is not there for a finger.
      const auto* button = go->getComponent<engine::Button>();
      if (button && engine.input().widgetHandlerAt(r.center()) != button) continue;
    } else if (const engine::Camera* camera = engine::Camera::main()) {
      const glm::vec3 at = camera->worldToScreenPoint(go->transform().position());
      if (at.z <= 0.0f) continue;
      r.min = r.max = glm::vec2(at);
    } else {
      continue;
    }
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

// For the page's test: 1 while a full-screen ad covers the game (its close control is in the
// top right corner).
extern "C" EMSCRIPTEN_KEEPALIVE int salon_full_screen_ad() {
  const auto* mediation = dynamic_cast<const services::LocalMediation*>(&services::Mediation::instance());
  if (!mediation) return 0;
  for (const auto format : {services::AdFormat::Interstitial, services::AdFormat::Rewarded, services::AdFormat::AppOpen})
    if (mediation->shownAd(format)) return 1;
  return 0;
}

// For the page's test: 1 while the game is in the background (the page hidden).
extern "C" EMSCRIPTEN_KEEPALIVE int salon_paused() { return app && !app->game().closed() && app->game().engine().paused(); }

// For the page's figures: bytes of the game's heap in use.
extern "C" EMSCRIPTEN_KEEPALIVE double salon_heap_used() { return double(mallinfo().uordblks); }

int main() {
  char* query = salon_page_query();
  const bool fresh = std::strstr(query, "fresh=1") != nullptr;
  std::free(query);
  char* remote = salon_page_remote();
  const std::string remoteConfig(remote);
  std::free(remote);
  static WebApp web;
  std::string error;
  if (!web.start(fresh, remoteConfig, error)) {
    std::cerr << "salon: " << error << "\n";
    return 1;
  }
  app = &web;
  emscripten_set_beforeunload_callback(nullptr, onUnload);
  emscripten_set_main_loop_arg(frame, nullptr, 0, false);
  return 0;
}

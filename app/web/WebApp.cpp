#include "web/WebApp.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "content/Game.h"
#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/LocalMediation.h"

namespace {

constexpr double kRefresh = 1.0 / 60.0;  // the game moves on in whole refreshes of a 60 Hz display
constexpr double kLongestStep = 0.25;    // a page that stalled (a tab switch, a slow phone) moves on this much at most
constexpr const char* kDataRoot = "/data";  // where the page's file system holds the game's data (preloaded)

// Tells the page a frame was drawn and how long its work took, for the page's own figures.
EM_JS(void, salon_page_frame, (double workMs), {
  const stats = Module.salonFrames || (Module.salonFrames = { count: 0, work: [], first: 0 });
  if (stats.count++ === 0) stats.first = performance.now();
  if (stats.work.length < 100000) stats.work.push(workMs);
});

}  // namespace

WebApp::~WebApp() { quit(); }

bool WebApp::start(bool fresh, const std::string& remoteConfig, std::string& error) {
  if (!canvas_.open(error) || !renderer_.init(error) || !widgets_.init(error)) return false;
  renderer_.setKeepBackdrop(true);
  GameOptions options;
  options.dataDir = WebStorage::kFolder;
  options.fresh = fresh;
  options.platform = device::RuntimePlatform::Android;
  options.mediation = MediationMode::Simulated;
  options.dataRoot = kDataRoot;
  options.remoteConfig = remoteConfig.empty() ? options.dataRoot + "/remote_config.json" : remoteConfig;
  options.seed = std::uint64_t(emscripten_get_now());
  options.screenWidth = canvas_.pixelWidth();
  options.screenHeight = canvas_.pixelHeight();
  game_ = std::make_unique<Game>(clock_, options);
  if (WebStorage::memoryOnly())
    engine::Log::error("Web: the browser keeps no storage for this page; progress lasts this visit only");
  if (!game_->boot()) {
    error = "the game has no first scene";
    return false;
  }
  lastMs_ = emscripten_get_now();
  return true;
}

void WebApp::setHidden(bool hidden) {
  if (hidden == hidden_ || !game_) return;
  hidden_ = hidden;
  game_->setPaused(hidden);
  if (hidden) storage_.sync();
  // Back from the background, the time away is not played.
  lastMs_ = emscripten_get_now();
  owedSeconds_ = 0.0;
}

void WebApp::frame() {
  if (!game_ || game_->closed()) return;
  const double began = emscripten_get_now();
  engine::Engine& engine = game_->engine();
  auto* mediation = dynamic_cast<services::LocalMediation*>(&services::Mediation::instance());

  // Events: the page's touches and mouse, the page hidden and shown.
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_WINDOWEVENT) {
      if (event.window.event == SDL_WINDOWEVENT_HIDDEN) setHidden(true);
      if (event.window.event == SDL_WINDOWEVENT_SHOWN) setHidden(false);
      continue;
    }
    if (event.type == SDL_FINGERDOWN || event.type == SDL_MOUSEBUTTONDOWN) {
      // Browsers let sound out only after a touch: the device opens at the first one.
      if (!soundTried_) {
        soundTried_ = true;
        std::string error;
        if (!audio_.open(error)) engine::Log::error("Web: " + error + "; playing without sound");
      }
    }
    if (mediation && ads_.handle(event, *mediation, canvas_.pixelsPerPoint())) continue;
    input_.handle(event, engine.input(), canvas_.pixelWidth(), canvas_.pixelHeight(), canvas_.pixelsPerPoint());
  }
  if (hidden_) return;

  // The game moves on by the real time gone, in whole refreshes.
  canvas_.fit();
  engine.screen() = engine::Screen{canvas_.pixelWidth(), canvas_.pixelHeight()};
  owedSeconds_ += std::min((began - lastMs_) / 1000.0, kLongestStep);
  lastMs_ = began;
  const double steps = std::max(1.0, std::round(owedSeconds_ / kRefresh));
  clock_.advance(steps * kRefresh);
  owedSeconds_ = std::max(0.0, owedSeconds_ - steps * kRefresh);
  renderer_.cache().counts() = RenderCounts{};
  engine.frame();
  if (mediation) ads_.update(*mediation, engine.time().unscaledDeltaTime, canvas_.pixelWidth(), canvas_.pixelHeight());

  // Drawing: the cameras, the widgets on top, the sound.
  scene_.gather(engine);
  audio_.update(scene_.audio);
  widgets_.prepare(scene_, renderer_.cache(), canvas_.pixelWidth(), canvas_.pixelHeight(), input_.pointer(),
                   float(lastFrameSeconds_), [&](ImDrawList& list) { ads_.draw(list, widgets_); });
  renderer_.drawFrame(scene_, canvas_.pixelWidth(), canvas_.pixelHeight());
  widgets_.submit(renderer_.cache());
  canvas_.present();
  storage_.afterFrame();
  const double workMs = emscripten_get_now() - began;
  lastFrameSeconds_ = std::max(kRefresh, workMs / 1000.0);
  if (firstFrameMs_ == 0.0) firstFrameMs_ = began + workMs;
  salon_page_frame(workMs);
  if (device::Application::quitRequested()) quit();
}

void WebApp::quit() {
  if (!game_ || game_->closed()) return;
  game_->quit();
  storage_.sync();
}

#include "desktop/DesktopApp.h"

#include <SDL.h>
#include <GL/glcorearb.h>
#include <malloc.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <thread>
#include <vector>

#include "content/Game.h"
#include "core/PrefKeys.h"
#include "desktop/DesktopOptions.h"
#include "desktop/Screenshot.h"
#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/services/LocalMediation.h"

namespace {

constexpr int kNoWindow = 3;           // exit code: there is no display to play on
constexpr int kBadUsage = 2;           // exit code: the command line asked for what is not there
constexpr double kRedrawAnyway = 1.0;  // seconds an unchanged picture is shown before it is drawn again

using Seconds = std::chrono::duration<double>;
double since(std::chrono::steady_clock::time_point t) { return Seconds(std::chrono::steady_clock::now() - t).count(); }

// Keeps freed memory for the next frame: the software GL renderer takes and frees large
// blocks for every draw, and handing them back to the system each time costs more than the draw.
void keepFreedMemory() {
  mallopt(M_MMAP_THRESHOLD, 128 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
}

// Queues a left mouse press or release at window pixel (x, y), as the mouse makes one.
void pushMouseButton(bool down, int x, int y) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

}  // namespace

DesktopApp::DesktopApp() = default;

// A bot stopped early (a level list it cannot read, a picture it cannot write) leaves no
// scratch folder behind either: the game lets go of its files first.
DesktopApp::~DesktopApp() {
  if (botData_.empty()) return;
  game_.reset();
  removeBotData();
}

void DesktopApp::removeBotData() {
  std::error_code ignored;
  if (!botData_.empty()) std::filesystem::remove_all(botData_, ignored);
  botData_.clear();
}

int DesktopApp::open(const DesktopOptions& options) {
  options_ = &options;
  std::string error;
  keepFreedMemory();
  // Screenshots and benchmarks keep the size asked for; a window to play in fits the display.
  if (!window_.open("Hair Salon", options.width, options.height, !options.fixedStep(), !options.fixedStep(), error)) {
    std::cerr << "salon: " << error << "\n";
    return kNoWindow;
  }
  if (!renderer_.init(error) || !widgets_.init(error)) {
    std::cerr << "salon: " << error << "\n";
    return kNoWindow;
  }
  renderer_.setMeasuring(options.benchmarkFrames > 0);
  renderer_.setKeepBackdrop(!options.redrawAll);
  if (options.renderScale > 0.0f) renderScale_.hold(options.renderScale);
  else if (options.fullSizePictures()) renderScale_.hold(1.0f);
  if (options.benchmarkPasses) {
    passTimes_.enable();
    renderer_.setPassTimes(&passTimes_);
  }
  if (!audio_.open(error)) std::cerr << "salon: " << error << "; playing without sound\n";

  // The bot plays in a scratch folder of its own unless told otherwise: a player's progress
  // is never its to change.
  GameOptions gameOptions = options.game;
  if (options.autoplay && gameOptions.dataDir.empty()) {
    botData_ = std::filesystem::temp_directory_path() / ("salon-autoplay-" + std::to_string(::getpid()));
    gameOptions.dataDir = botData_.string();
    gameOptions.fresh = true;
  }
  game_ = std::make_unique<Game>(stepClock_, gameOptions);
  std::cout << "salon: the window plays the phone game as " << Game::platformName(gameOptions.platform)
            << " (--platform android|ios|desktop)\n";
  engine().screen() = engine::Screen{window_.pixelWidth(), window_.pixelHeight()};
  if (options.level >= 0) engine::Prefs::instance().setInt(PrefKeys::SelectedLevel, options.level);
  if (!options.autoplay && (options.scene.empty() ? !game_->boot() : !game_->startScene(options.scene))) {
    std::cerr << "salon: there is no scene \"" << options.scene << "\"\n";
    return kBadUsage;
  }
  mediation_ = dynamic_cast<services::LocalMediation*>(&services::Mediation::instance());
  lastDrawn_ = std::chrono::steady_clock::now();
  return 0;
}

void DesktopApp::quit() {
  game_->quit();
  removeBotData();
}

engine::Engine& DesktopApp::engine() { return game_->engine(); }

bool DesktopApp::playing() const {
  return windowOpen_ && !device::Application::quitRequested() && !game_->closed();
}

void DesktopApp::beginFrame() { frameBegan_ = std::chrono::steady_clock::now(); }

bool DesktopApp::pollInput(int frame) {
  for (const DesktopOptions::Tap& tap : options_->taps)
    if (frame + 1 == tap.frame || frame == tap.frame) pushMouseButton(frame + 1 == tap.frame, tap.x, tap.y);
  // A minimised or unfocused window is the game in the background; the game hears when it
  // goes there and when it comes back.
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) windowOpen_ = false;
    if (event.type == SDL_WINDOWEVENT) {
      mustDraw_ = true;
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) window_.updateSize();
      if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
      if (event.window.event == SDL_WINDOWEVENT_RESTORED) minimised_ = false;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) unfocused_ = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) unfocused_ = false;
      if ((minimised_ || unfocused_) != engine().paused()) game_->setPaused(minimised_ || unfocused_);
    }
    if (mediation_ && ads_.handle(event, *mediation_, window_.pixelsPerPoint())) continue;
    input_.handle(event, engine().input(), window_.pixelWidth(), window_.pixelHeight(), window_.pixelsPerPoint());
  }
  if (minimised_) {
    SDL_WaitEventTimeout(nullptr, 100);
    return false;
  }
  return true;
}

void DesktopApp::advanceClock(Pacing pacing) {
  logicBegan_ = std::chrono::steady_clock::now();
  engine().screen() = engine::Screen{window_.pixelWidth(), window_.pixelHeight()};
  if (pacing == Pacing::FixedStep) {
    stepClock_.advance(kStep);
  } else {
    // A steady frame rate gives steady steps.
    const double behind = realClock_.now() - stepClock_.now();
    stepClock_.advance(kRefresh * std::max(1.0, std::round(behind / kRefresh)));
  }
}

double DesktopApp::runGame() {
  renderer_.cache().counts() = RenderCounts{};
  engine().frame();
  if (mediation_)
    ads_.update(*mediation_, engine().time().unscaledDeltaTime, window_.pixelWidth(), window_.pixelHeight());
  return since(logicBegan_);
}

bool DesktopApp::drawPicture(Pacing pacing, bool timing) {
  // The cameras, the widgets on top, the sound. A picture the same as the one on the screen is
  // not drawn again while the game plays in real time; the sound goes on.
  renderBegan_ = std::chrono::steady_clock::now();
  passTimes_.begin(timing);
  scene_.gather(engine());
  audio_.update(scene_.audio);
  widgets_.prepare(scene_, renderer_.cache(), window_.pixelWidth(), window_.pixelHeight(), input_.pointer(),
                   float(lastFrameSeconds_), [this](ImDrawList& list) { ads_.draw(list, widgets_); });
  bool moving = false;
  picture_ = signature_.of(scene_, widgets_.drawData(), window_.pixelWidth(), window_.pixelHeight(), moving);
  drawn_ = pacing == Pacing::FixedStep || mustDraw_ || moving || picture_ != shownSignature_ ||
           since(lastDrawn_) >= kRedrawAnyway;
  scaleDrawn_ = renderScale_.value();
  if (drawn_) {
    renderer_.setRenderScale(scaleDrawn_);
    renderer_.drawFrame(scene_, window_.pixelWidth(), window_.pixelHeight());
    widgets_.submit(renderer_.cache());
    passTimes_.lap(PassTimes::kWidgets);
  }
  return drawn_;
}

double DesktopApp::finishDrawing(bool waitForGl) {
  // The frame's work is timed to the end of its drawing, before the display may hold it back.
  if (waitForGl || (drawn_ && renderScale_.adapting())) glFinish();
  const double render = since(renderBegan_);
  if (drawn_) renderScale_.record(since(frameBegan_));
  return render;
}

bool DesktopApp::saveScreenshot(const std::string& path, int frame) const {
  std::string error;
  if (!writeScreenshot(path, window_.pixelWidth(), window_.pixelHeight(), window_.readPixels(), error)) {
    std::cerr << "salon: " << error << "\n";
    return false;
  }
  std::cout << "salon: wrote " << path << " after " << frame << " frames\n";
  for (const GlRenderer::ScreenBox& m : renderer_.mirrorsOnScreen())
    std::cout << "salon: mirror " << m.name << " at " << m.left << " " << m.top << " " << m.right << " " << m.bottom
              << "\n";
  if (renderer_.backdropReused()) std::cout << "salon: the 3D picture started from its kept backdrop\n";
  return true;
}

void DesktopApp::present() {
  if (!drawn_) return;
  window_.present();
  passTimes_.lap(PassTimes::kPresent);
  shownSignature_ = picture_;
  lastDrawn_ = std::chrono::steady_clock::now();
  mustDraw_ = false;
}

void DesktopApp::waitForRefresh() const {
  std::this_thread::sleep_until(frameBegan_ +
                                std::chrono::duration_cast<std::chrono::steady_clock::duration>(Seconds(kRefresh)));
}

double DesktopApp::endFrame() {
  lastFrameSeconds_ = since(frameBegan_);
  return lastFrameSeconds_;
}

void DesktopApp::awayAndBackAfter(int frame) {
  if (frame != options_->awayAtFrame || engine().paused()) return;
  game_->setPaused(true);
  game_->setPaused(false);
}

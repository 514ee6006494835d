// salon: the game in a window, with sound, the mouse or a finger as the player's finger.
#include <SDL.h>
#include <GL/glcorearb.h>
#include <malloc.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "content/Game.h"
#include "core/PrefKeys.h"
#include "desktop/AdPainter.h"
#include "desktop/AudioMixer.h"
#include "desktop/BenchmarkPlay.h"
#include "desktop/DesktopOptions.h"
#include "desktop/FrameSignature.h"
#include "desktop/FrameStats.h"
#include "desktop/GlRenderer.h"
#include "desktop/InputFeeder.h"
#include "desktop/PassTimes.h"
#include "desktop/RenderScale.h"
#include "desktop/SceneLists.h"
#include "desktop/Screenshot.h"
#include "desktop/WidgetPainter.h"
#include "desktop/Window.h"
#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/services/LocalMediation.h"
#include "sim/Autoplay.h"

namespace {

constexpr int kNoWindow = 3;           // exit code: there is no display to play on
constexpr double kStep = 1.0 / 60.0;   // game time of a frame in screenshots and benchmarks
constexpr double kRefresh = 1.0 / 60.0;  // a phone display's refresh: frames are paced to it
constexpr double kRedrawAnyway = 1.0;    // seconds an unchanged picture is shown before it is drawn again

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

// Writes the frame just drawn to `path` and says where the mirrors are on it; false on failure.
bool saveScreenshot(const std::string& path, int frame, const Window& window, const GlRenderer& renderer) {
  std::string error;
  if (!writeScreenshot(path, window.pixelWidth(), window.pixelHeight(), window.readPixels(), error)) {
    std::cerr << "salon: " << error << "\n";
    return false;
  }
  std::cout << "salon: wrote " << path << " after " << frame << " frames\n";
  for (const GlRenderer::ScreenBox& m : renderer.mirrorsOnScreen())
    std::cout << "salon: mirror " << m.name << " at " << m.left << " " << m.top << " " << m.right << " " << m.bottom
              << "\n";
  if (renderer.backdropReused()) std::cout << "salon: the 3D picture started from its kept backdrop\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // ---- options ----
  std::string error;
  const std::optional<DesktopOptions> options = DesktopOptions::parse({argv + 1, argv + argc}, error);
  if (!options) {
    std::cerr << "salon: " << error << "\n" << DesktopOptions::usage();
    return 2;
  }
  if (options->help) {
    std::cout << DesktopOptions::usage();
    return 0;
  }

  // ---- initialise ----
  keepFreedMemory();
  Window window;
  // Screenshots and benchmarks keep the size asked for; a window to play in fits the display.
  if (!window.open("Hair Salon", options->width, options->height, !options->fixedStep(), !options->fixedStep(), error)) {
    std::cerr << "salon: " << error << "\n";
    return kNoWindow;
  }
  GlRenderer renderer;
  WidgetPainter widgets;
  if (!renderer.init(error) || !widgets.init(error)) {
    std::cerr << "salon: " << error << "\n";
    return kNoWindow;
  }
  renderer.setMeasuring(options->benchmarkFrames > 0);
  renderer.setKeepBackdrop(!options->redrawAll);
  RenderScale renderScale(kRefresh);
  if (options->renderScale > 0.0f) renderScale.hold(options->renderScale);
  else if (options->fullSizePictures()) renderScale.hold(1.0f);
  PassTimes passTimes;
  if (options->benchmarkPasses) {
    passTimes.enable();
    renderer.setPassTimes(&passTimes);
  }
  AudioMixer audio;
  if (!audio.open(error)) std::cerr << "salon: " << error << "; playing without sound\n";

  engine::SteadyClock realClock;  // the machine's time
  engine::ManualClock stepClock;  // the game's time: fixed steps, or real time in whole refreshes
  // The bot plays in a scratch folder of its own unless told otherwise: a player's progress
  // is never its to change.
  GameOptions gameOptions = options->game;
  std::filesystem::path botData;
  if (options->autoplay && gameOptions.dataDir.empty()) {
    botData = std::filesystem::temp_directory_path() / ("salon-autoplay-" + std::to_string(::getpid()));
    gameOptions.dataDir = botData.string();
    gameOptions.fresh = true;
  }
  Game game(stepClock, gameOptions);
  std::cout << "salon: the window plays the phone game as " << Game::platformName(gameOptions.platform)
            << " (--platform android|ios|desktop)\n";
  engine::Engine& engine = game.engine();
  engine.screen() = engine::Screen{window.pixelWidth(), window.pixelHeight()};
  if (options->level >= 0) engine::Prefs::instance().setInt(PrefKeys::SelectedLevel, options->level);
  if (!options->autoplay && (options->scene.empty() ? !game.boot() : !game.startScene(options->scene))) {
    std::cerr << "salon: there is no scene \"" << options->scene << "\"\n";
    return 2;
  }

  InputFeeder input;
  SceneLists scene;
  // The game's own ad network shows its ads through the ad painter.
  auto* mediation = dynamic_cast<services::LocalMediation*>(&services::Mediation::instance());
  AdPainter ads;
  const int framesToPlay = options->benchmarkFrames > 0 ? options->benchmarkFrames : options->frames;
  FrameStats stats(framesToPlay);
  bool running = true;
  bool minimised = false;
  bool unfocused = false;
  int frame = 0;
  double lastFrameSeconds = kStep;
  std::string shotPath;  // the bot's next stage picture, written after the next frame is drawn
  bool failed = false;   // a picture could not be written
  int undrawn = 0;       // frames the bot's picture-taking played without drawing
  BenchmarkPlay play;
  bool timing = !options->benchmarkPlay;  // frames count toward the figures
  FrameSignature signature;
  std::uint64_t shownSignature = 0;        // fingerprint of the picture on the screen
  auto lastDrawn = std::chrono::steady_clock::now();
  bool mustDraw = true;                    // the window needs a fresh picture whatever it shows

  // ---- loop ----
  // One frame: input, the game's frame, drawing; false once the game should stop.
  const auto playFrame = [&]() -> bool {
    const auto frameBegan = std::chrono::steady_clock::now();

    // Input: the window, the mouse and the fingers. A minimised or unfocused window is the
    // game in the background; the game hears when it goes there and when it comes back.
    for (const DesktopOptions::Tap& tap : options->taps)
      if (frame + 1 == tap.frame || frame == tap.frame) pushMouseButton(frame + 1 == tap.frame, tap.x, tap.y);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
      if (event.type == SDL_WINDOWEVENT) {
        mustDraw = true;
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) window.updateSize();
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised = true;
        if (event.window.event == SDL_WINDOWEVENT_RESTORED) minimised = false;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) unfocused = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) unfocused = false;
        if ((minimised || unfocused) != engine.paused()) game.setPaused(minimised || unfocused);
      }
      if (mediation && ads.handle(event, *mediation, window.pixelsPerPoint()))
        continue;
      input.handle(event, engine.input(), window.pixelWidth(), window.pixelHeight(), window.pixelsPerPoint());
    }
    if (minimised) {
      SDL_WaitEventTimeout(nullptr, 100);
      return running;
    }

    // Frame: the game moves on.
    const auto logicBegan = std::chrono::steady_clock::now();
    engine.screen() = engine::Screen{window.pixelWidth(), window.pixelHeight()};
    if (options->fixedStep()) {
      stepClock.advance(kStep);
    } else {
      // Real time moves the game on in whole refreshes of the display, as a phone's
      // display-linked clock does: a steady frame rate gives steady steps.
      const double behind = realClock.now() - stepClock.now();
      stepClock.advance(kRefresh * std::max(1.0, std::round(behind / kRefresh)));
    }
    if (options->benchmarkPlay && play.step(engine) && !timing) {
      timing = true;
      if (play.gaveUp()) std::cerr << "salon: the level could not be played; timing it as it stands\n";
    }
    renderer.cache().counts() = RenderCounts{};
    engine.frame();
    if (mediation) ads.update(*mediation, engine.time().unscaledDeltaTime, window.pixelWidth(), window.pixelHeight());
    const double logic = since(logicBegan);

    // Draw: the cameras, the widgets on top, the sound. The bot taking pictures draws only the
    // frames it shows, and one a second to keep the window alive. A picture the same as the
    // one on the screen is not drawn again while the game plays in real time; the sound goes on.
    if (!options->shots.empty() && shotPath.empty() && ++undrawn % 60 != 0) return running && !game.closed();
    const auto renderBegan = std::chrono::steady_clock::now();
    passTimes.begin(timing);
    scene.gather(engine);
    audio.update(scene.audio);
    widgets.prepare(scene, renderer.cache(), window.pixelWidth(), window.pixelHeight(), input.pointer(),
                    float(lastFrameSeconds), [&](ImDrawList& list) { ads.draw(list, widgets); });
    bool moving = false;
    const std::uint64_t picture =
        signature.of(scene, widgets.drawData(), window.pixelWidth(), window.pixelHeight(), moving);
    const bool draw = options->fixedStep() || mustDraw || moving || picture != shownSignature ||
                      since(lastDrawn) >= kRedrawAnyway;
    const float scaleDrawn = renderScale.value();
    if (draw) {
      renderer.setRenderScale(scaleDrawn);
      renderer.drawFrame(scene, window.pixelWidth(), window.pixelHeight());
      widgets.submit(renderer.cache());
      passTimes.lap(PassTimes::kWidgets);
    }
    // The frame's work is timed to the end of its drawing, before the display may hold it back.
    if (options->benchmarkFrames > 0 || (draw && renderScale.adapting())) glFinish();
    const double render = since(renderBegan);
    if (draw) renderScale.record(since(frameBegan));
    if (timing) ++frame;
    if (!options->screenshot.empty() && frame == options->frames &&
        !saveScreenshot(options->screenshot, frame, window, renderer)) {
      failed = true;
      return false;
    }
    if (!shotPath.empty() && !saveScreenshot(shotPath, frame, window, renderer)) {
      failed = true;
      return false;
    }
    shotPath.clear();
    if (draw) {
      window.present();
      passTimes.lap(PassTimes::kPresent);
      shownSignature = picture;
      lastDrawn = std::chrono::steady_clock::now();
      mustDraw = false;
    }
    // In real time a frame waits for the display's next refresh rather than spinning.
    if (!options->fixedStep())
      std::this_thread::sleep_until(frameBegan + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      Seconds(kRefresh)));

    lastFrameSeconds = since(frameBegan);
    if (options->benchmarkFrames > 0 && timing) {
      stats.record(lastFrameSeconds, logic, render, renderer.mirrorSeconds(), renderer.cache().counts(), scaleDrawn);
      passTimes.endFrame();
    }
    if (frame == options->awayAtFrame && !engine.paused()) {
      // As a player switching to another app and straight back.
      game.setPaused(true);
      game.setPaused(false);
    }
    if (framesToPlay > 0 && frame >= framesToPlay) running = false;
    if (device::Application::quitRequested() || game.closed()) running = false;
    return running;
  };

  int missed = 0;
  if (options->autoplay) {
    const std::optional<std::vector<int>> levels = Autoplay::parseLevels(*options->autoplay, error);
    if (!levels) {
      std::cerr << "salon: " << error << "\n";
      return 2;
    }
    Autoplay bot(game, playFrame);
    if (!options->shots.empty()) {
      std::filesystem::create_directories(options->shots);
      bot.onStage([&](int level, const std::string& stage) {
        char name[64];
        std::snprintf(name, sizeof name, "level%02d-%s.png", level, stage.c_str());
        shotPath = (std::filesystem::path(options->shots) / name).string();
        playFrame();  // the stage drawn and written
      });
    }
    missed = bot.play(*levels, Autoplay::Aim::Complete, std::cout);
  } else {
    while (running) running = playFrame();
  }
  if (failed) return 1;

  // ---- shut down ----
  game.quit();
  if (options->benchmarkFrames > 0) {
    stats.print(std::cout, window.pixelWidth(), window.pixelHeight(), renderScale.adapting());
    passTimes.print(std::cout);
  }
  std::error_code ignored;
  if (!botData.empty()) std::filesystem::remove_all(botData, ignored);
  return missed == 0 ? 0 : 1;
}

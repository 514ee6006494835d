/*
 * Assembles the opening scene from code and registers it, together with the quit scene, with the
 * scene manager. The build step lays out the splash canvas first, then the loader, the sound, ad
 * and pop-up controllers, the timer and the other helpers, and last schedules the splash manager's
 * delayed "Load". Widgets are tied to their controllers by plain pointers set here, such as the
 * loading panel, the spinner's animation and the frame-rate text. Canvas sorting orders layer the
 * result: splash 0, loader 100, frame rate 200.
 */
#include "content/SplashScene.h"

#include <string>

#include <glm/glm.hpp>

#include "content/AdsController.h"
#include "content/MessagePopUp.h"
#include "content/QuitScene.h"
#include "content/SoundController.h"
#include "content/UiBuilder.h"
#include "content/assets/Sounds.h"
#include "frontend/BroadcastReceiverController.h"
#include "frontend/GraphicsManager.h"
#include "frontend/LoadingScrpt.h"
#include "frontend/SoundManager.h"
#include "frontend/SplashManager.h"
#include "frontend/fpsCounter.h"
#include "frontend/stopwatch.h"
#include "platform/engine/Animation.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/UI.h"

using engine::GameObject;

namespace {

const glm::vec4 kSplashPink{0.98f, 0.72f, 0.78f, 1.0f};    // splash backdrop
const glm::vec4 kCoverPlum{0.36f, 0.2f, 0.38f, 1.0f};      // loading covers
const glm::vec4 kClear{1.0f, 1.0f, 1.0f, 0.0f};            // takes taps, shows nothing
const glm::vec4 kInk{0.3f, 0.12f, 0.24f, 1.0f};            // splash lettering

// The splash's controller on its canvas: the picture, the tap-to-continue control (child 3)
// and the splash's own cover.
SplashManager& buildSplashScreen() {
  // Creation order fixes the child numbers: Background 0, Title 1, Subtitle 2, TapToContinue 3. A
  // widget inserted before the tap control would shift it from child 3.
  GameObject* canvas = ui::canvas("SplashCanvas", 0);
  auto& splash = *canvas->addComponent<SplashManager>();
  ui::panel(canvas, "Background", ui::fullScreen(), kSplashPink, false);
  ui::text(canvas, "Title", {{0.5f, 0.62f}, {0.0f, 0.0f}, {640.0f, 140.0f}}, "Hair Salon", 96, kInk)->bold = true;
  ui::text(canvas, "Subtitle", {{0.5f, 0.55f}, {0.0f, 0.0f}, {640.0f, 60.0f}}, "Cut, mask, tattoo and colour", 40, kInk);
  const engine::Ref<SplashManager> self = &splash;
  engine::Button* tap = ui::button(canvas, "TapToContinue", ui::fullScreen(), "",
                                   "SoundManager.ButtonTap", [] {
                                     // The instance is looked up at the tap, not captured here,
                                     // because this canvas is built before the sound controller.
                                     if (SoundManager::instance) SoundManager::instance->ButtonTap();
                                   },
                                   kClear);
  // The handle is tested on each tap, so a tap does nothing once it no longer refers to a splash
  // manager.
  tap->addListener("SplashManager.TapToCont", [self] {
    if (self) self->TapToCont();
  });
  ui::text(canvas, "TapHint", {{0.5f, 0.2f}, {0.0f, 0.0f}, {640.0f, 60.0f}},
           "Tap to continue", 40, kInk);

  engine::Image* cover = ui::panel(canvas, "LoadingPanel", ui::fullScreen(), kCoverPlum);
  ui::text(&cover->gameObject(), "Caption", {{0.5f, 0.45f}, {0.0f, 0.0f}, {640.0f, 80.0f}}, "Loading...", 56);
  // Hiding the cover's object hides its caption too, since the caption is its child.
  cover->gameObject().setActive(false);
  splash.LoadingPanel = &cover->gameObject();
  return splash;
}

// A spinner turning `turns` times over `seconds`, once.
engine::Animation::Clip spinnerClip(const std::string& name, float seconds, float turns) {
  engine::Animation::Clip clip;
  clip.name = name;
  clip.length = seconds;
  // Two keys span the whole turn, with the negative sign reversing its direction about z: 6 turns
  // over 6 seconds run from 0 to -2160 degrees.
  clip.rotation = {{0.0f, glm::vec3(0.0f)}, {seconds, glm::vec3(0.0f, 0.0f, -360.0f * turns)}};
  return clip;
}

// The loader and its screen, hidden until a load: a backdrop, a spinner and a caption.
void buildLoader() {
  GameObject* root = GameObject::create("LoadingScreen");
  auto* loader = root->addComponent<LoadingScrpt>();
  GameObject* screen = ui::canvas("Screen", 100, root);
  ui::panel(screen, "Backdrop", ui::fullScreen(), kCoverPlum);
  engine::Image* spinner = ui::panel(screen, "Spinner", {{0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 120.0f}},
                                     glm::vec4(1.0f, 0.85f, 0.9f, 1.0f), false);
  auto* animation = spinner->gameObject().addComponent<engine::Animation>();
  // Both clips average one turn a second and differ only in how long they last.
  animation->addClip(spinnerClip("SplashLoading10", 10.0f, 10.0f));
  animation->addClip(spinnerClip("SplashLoading6", 6.0f, 6.0f));
  ui::text(screen, "Caption", {{0.5f, 0.4f}, {0.0f, 0.0f}, {640.0f, 80.0f}}, "Loading...", 56);
  // Only the child canvas is switched off; the root carrying the loader component stays active.
  screen->setActive(false);
  loader->LoadingAnimation = animation;
}

// The frame-rate readout in the top left corner, above every other canvas; shown only when asked.
void buildFrameRate(bool shown) {
  GameObject* root = ui::canvas("FPSCounter", 200);
  auto* counter = root->addComponent<fpsCounter>();
  engine::Text* readout =
      ui::text(root, "FPSTXT", {{0.0f, 1.0f}, {110.0f, -24.0f}, {200.0f, 40.0f}}, "", 24, glm::vec4(1.0f, 1.0f, 0.6f, 1.0f));
  // The place gives the centre: 110 units in from the left edge with a width of 200 puts the
  // text's left edge 10 units from the screen's side.
  readout->alignment = engine::Text::Alignment::Left;
  counter->FPSTXT = readout;
  // Switches the text object alone, leaving the counter on the root active when the readout is
  // hidden.
  readout->gameObject().setActive(shown);
}

}  // namespace

void SplashScene::build(bool frameRateShown) {
  GameObject* camera = GameObject::create("Main Camera");
  camera->setTag("MainCamera");
  camera->addComponent<engine::Camera>()->backgroundColor = kSplashPink;

  // The reference is kept because the timed call at the end is made on this component, after the
  // other controllers exist.
  SplashManager& splash = buildSplashScreen();
  buildLoader();
  content::buildSoundController();
  content::buildAdsController();
  content::buildPopUpManager();
  GameObject::create("StartupTimer")->addComponent<stopwatch>();
  GameObject::create("GraphicsManager")->addComponent<GraphicsManager>();
  buildFrameRate(frameRateShown);
  GameObject::create("BatteryNotice")->addComponent<BroadcastReceiverController>();

  // As the splash's picture settles, the loader takes the player on to the menu.
  splash.invoke("Load", kLoadAfter);
}

void SplashScene::registerScenes(engine::SceneManager& scenes, bool frameRateShown) {
  // The flag is captured by value, so each build of the scene uses the setting given at
  // registration.
  scenes.registerScene(kName, kBuildIndex, [frameRateShown] { SplashScene::build(frameRateShown); });
  scenes.registerScene(QuitScene::kName, -1, &QuitScene::build);
}

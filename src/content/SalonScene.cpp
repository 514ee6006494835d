// The salon scene: the room, the customer, the tools, the cameras, the stages and the play
// interface, with the level catalogue read from data/levels.json.
#include "content/SalonScene.h"

#include "content/MeshObjects.h"
#include "content/BackRoutes.h"
#include "content/DecorSet.h"
#include "content/GameData.h"
#include "content/LevelData.h"
#include "content/SalonCustomer.h"
#include "content/SalonRoom.h"
#include "content/SalonUi.h"
#include "content/SoundController.h"
#include "content/UiBuilder.h"
#include "content/assets/TattooDesigns.h"
#include "content/assets/Materials.h"
#include "content/assets/Meshes.h"
#include "content/assets/Palette.h"
#include "content/assets/Sprites.h"
#include "content/assets/Textures.h"
#include "content/assets/TutorialClip.h"
#include "frontend/BackNavigation.h"
#include "level/EndingCutSceneEnbleCuting.h"
#include "level/GameManager.h"
#include "level/Instantiatescript.h"
#include "level/RunAnimationAuto.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/DeferredBuild.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Timeline.h"
#include "platform/engine/UI.h"
#include "platform/engine/VideoClip.h"
#include "platform/engine/VideoPlayer.h"
#include "platform/engine/Reflection.h"
#include "platform/packages/camerarig/CameraBrain.h"
#include "platform/packages/camerarig/VirtualCamera.h"
#include "platform/packages/painting/ChangeCounter.h"
#include "platform/packages/painting/ChangeCounterText.h"
#include "platform/packages/painting/PaintSphere.h"
#include "platform/packages/painting/PaintableTexture.h"
#include "render/MirrorReflection.h"
#include "platform/packages/camerarig/FreeLook.h"
#include "platform/packages/camerarig/TouchInputFeeder.h"
#include "tools/CameraLookPanel.h"
#include "tools/Dragger.h"
#include "tools/MoverScript.h"
#include "tools/ObjectRotator.h"
#include "tools/ToolCanvas.h"
#include "tools/ToolGrip.h"
#include "tools/ToolMath.h"
#include "tools/ToolPainter.h"
#include "tools/ToolSight.h"
#include "tools/TrimmerScript.h"

namespace content {
namespace {

using engine::GameObject;

constexpr int kTattooChoices = 3;  // buttons on the tattoo choice panel
constexpr int kBodyTones = 3;      // skin tones of the body texture

// Where things stand in the room (metres; the customer faces -Z toward the camera).
const glm::vec3 kCustomerAt{0.0f, 0.0f, 0.0f};
const glm::vec3 kLookStageAt{9.0f, 0.0f, 0.0f};    // the required-look stage, outside the room
const glm::vec3 kChoiceStageAt{-9.0f, 0.0f, 0.0f};  // the choice stage, the other side

// The body's skin in one of a few tones.
std::shared_ptr<engine::Texture> bodyTexture(int tone) {
  static std::shared_ptr<engine::Texture> tones[kBodyTones];
  if (tone < 0 || tone >= kBodyTones) tone = 0;
  if (!tones[tone]) {
    const auto& base = *assets::skinTexture();
    auto t = std::make_shared<engine::Texture>("bodySkin" + std::to_string(tone), base.width(), base.height());
    const float shade[kBodyTones] = {1.0f, 0.82f, 0.62f};
    for (int i = 0; i < base.width() * base.height(); ++i) {
      const glm::u8vec4 p = base.data()[i];
      t->data()[i] = glm::u8vec4(glm::u8(p.r * shade[tone]), glm::u8(p.g * shade[tone]), glm::u8(p.b * shade[tone]), p.a);
    }
    t->markAllChanged();
    tones[tone] = t;
  }
  return tones[tone];
}

// The camera the player sees through.
engine::Camera* buildGameCamera(GameManager& gm, const glm::vec3& headAt) {
  GameObject* go = GameObject::create("GameCamera");
  go->setTag("MainCamera");
  go->transform().setPosition(headAt + glm::vec3(0.0f, 0.08f, -0.95f));
  go->transform().lookAt(headAt);
  auto* cam = go->addComponent<engine::Camera>();
  cam->fieldOfView = 45.0f;
  cam->nearClipPlane = 0.05f;
  cam->farClipPlane = 50.0f;
  // The brain puts the camera where the live virtual camera is: the orbit in play, the
  // cut-scene camera while the opening runs.
  go->addComponent<rig::CameraBrain>();

  // The orbiting camera used in play and the cut-scene camera.
  GameObject* free = GameObject::create("FreeLookCamera");
  free->transform().setPosition(go->transform().position());
  free->transform().setRotation(go->transform().rotation());
  free->addComponent<rig::VirtualCamera>()->priority = 10;
  gm.FreeLookCamera = free;
  GameObject* vcam = GameObject::create("VCamera");
  vcam->transform().setPosition(headAt + glm::vec3(1.2f, 0.4f, -1.6f));
  vcam->transform().lookAt(headAt);
  vcam->addComponent<rig::VirtualCamera>()->priority = 20;
  gm.VCamera = vcam;
  return cam;
}

// How the tools are held. The working end of every tool is its model's origin: the mover puts
// that origin where the finger's ray, lifted kTipAboveFinger pixels, meets the head, so the
// end shows that far above the finger on every screen, its handle leaning down to the finger.
constexpr float kTipAboveFinger = 60.0f;  // screen pixels between the finger and the tool's working end
// The rest distance matches the reach, so a tool taken from its rest keeps to the finger one
// for one, not outrunning it as a nearer tool would.
constexpr float kToolReach = 0.8f;        // follow distance off the head: between the face and the head's outline
constexpr float kRestDepth = kToolReach;  // camera distance of the tools' rest place
constexpr float kHandleRange = 0.02f;     // the handle's own size within the head's reach
constexpr float kContactWidth = 0.022f;   // the contact's width across the line of sight, about the drawn end's
constexpr float kContactDepth = 0.3f;     // its length along the line of sight, half each side of the end: from
                                          // the face to the locks past the head's outline
constexpr int kNoPointerLayer = 2;        // colliders on this layer never take a press
// On a screen wider than tall the head is far from the right edge, so the tools rest this much
// higher there (a share of the screen's height), their handles clear of the banner's strip.
constexpr float kWideRestLift = 0.1f;

// A rest place (viewport x, y and camera distance) as it suits this screen's shape.
glm::vec3 restForScreen(glm::vec3 rest) {
  const engine::Screen& screen = engine::Engine::current().screen();
  if (screen.width > screen.height) rest.y += kWideRestLift;
  return rest;
}
// The model's lean from its working end toward the finger, in the frame that looks along the eye's
// ray through the end (x right, y up on screen, z away from the eye): down, a little right, and
// toward the eye, so the end stays in sight and the body stays clear of the face.
const glm::vec3 kLean{0.3f, -0.72f, -0.62f};

// One tool: its model, leaning from its working end, its gauge and the ring over its end.
GameObject* buildTool(GameObject* carrier, const char* name, const assets::ToolMeshes& meshes, MoverScript* mover) {
  GameObject* tool = GameObject::create(name, carrier);
  // The swing a tool's own clips move (the razor opening), about the working end.
  GameObject* model = GameObject::create("Model", GameObject::create("Swing", tool));
  model->transform().setLocalRotation(toolmath::fromToRotation(glm::vec3(0, 1, 0), kLean));
  meshObject("Handle", model, meshes.handle, assets::plasticMaterial());
  meshObject("Head", model, meshes.head, assets::metalMaterial(), meshes.headPivot);
  // The ring over the working end, a hair's length toward the eye so locks in front of the
  // skin do not hide it.
  static const auto ringMaterial = [] {
    auto m = std::make_shared<engine::Material>("ContactMarker", "Unlit");
    m->setColor(glm::vec4(0.2f, 1.0f, 0.95f, 1.0f));
    return m;
  }();
  GameObject* ring = meshObject("ContactMarker", tool, assets::contactMarker(), ringMaterial,
                                glm::vec3(0.0f, 0.0f, -assets::kHairPieceLength - 0.01f));
  ring->setActive(false);
  auto* sight = tool->addComponent<ToolSight>();
  sight->mover = mover;
  sight->marker = ring;
  // The gauge: a world canvas beside the tool with a bar that runs down from 1 to 0.1.
  GameObject* canvas = GameObject::create("ToolCanvas", tool);
  auto* c = canvas->addComponent<engine::Canvas>();
  c->renderMode = engine::Canvas::RenderMode::WorldSpace;
  c->worldUnitsPerPixel = 0.0008f;  // the 120-unit bar is about 10 cm beside the tool
  GameObject* bar = GameObject::create("Fill", canvas);
  bar->addComponent<engine::RectTransform>()->size = {120, 20};
  auto* fill = bar->addComponent<engine::Slider>();
  fill->minValue = ToolCanvas::kStartsAt;
  fill->maxValue = 1.0f;
  fill->color = glm::vec4(1.0f, 0.8f, 0.2f, 1.0f);
  bar->setActive(false);
  auto* gauge = tool->addComponent<ToolCanvas>();
  gauge->targetObjectToFollow = tool;
  gauge->offset = glm::vec3(0.08f, 0.1f, 0.0f);
  gauge->moverScript = mover;
  gauge->Canvas = canvas;
  gauge->fill = fill;
  tool->setActive(false);
  return tool;
}

// A press box over the whole visible tool, handle and head, that takes the tool as its drag
// handle would. It is a trigger, so the rays that sit the tool on the head pass through it.
void addGrip(GameObject* tool, const assets::ToolMeshes& meshes, Dragger* dragger) {
  glm::vec3 lo = meshes.handle->boundsMin(), hi = meshes.handle->boundsMax();
  lo = glm::min(lo, meshes.head->boundsMin() + meshes.headPivot);
  hi = glm::max(hi, meshes.head->boundsMax() + meshes.headPivot);
  constexpr float kMargin = 0.012f;  // a finger's width beyond the drawn edge
  GameObject* grip = GameObject::create("Grip", tool->findChild("Swing")->findChild("Model"));
  auto* box = grip->addComponent<engine::BoxCollider>();
  box->center = (lo + hi) * 0.5f;
  box->size = hi - lo + glm::vec3(2.0f * kMargin);
  box->setTrigger(true);
  grip->addComponent<ToolGrip>()->dragger = dragger;
}

// A small burst thrown from the tool's tip: cut hair, or the tattoo needle's ink.
engine::ParticleSystem* tipBurst(GameObject* parent, const char* name, const glm::vec4& colour, int count) {
  auto* ps = GameObject::create(name, parent)->addComponent<engine::ParticleSystem>();
  ps->emitCount = count;
  ps->startColor = colour;
  ps->startSize = 0.012f;
  ps->startSpeed = 0.6f;
  ps->startLifetime = 0.6f;
  ps->spreadAngle = 60.0f;
  ps->duration = 0.5f;
  return ps;
}

// What a tool does where it touches: its contact, a slim box along the line of sight through
// the working end, on while the tool is held.
TrimmerScript* toolContacts(GameObject* tool, MoverScript* mover, engine::ParticleSystem* burst, bool contactBox) {
  auto* contacts = tool->addComponent<TrimmerScript>();
  contacts->mscript = mover;
  contacts->toolCanvas = tool->getComponent<ToolCanvas>();
  contacts->hairParticle_1 = burst;
  if (contactBox) {
    auto* box = tool->addComponent<engine::BoxCollider>();
    box->size = glm::vec3(kContactWidth, kContactWidth, kContactDepth);
    box->center = glm::vec3(0.0f);
    box->setTrigger(true);
    box->setEnabled(false);
    contacts->boxCollider = box;
  }
  return contacts;
}

// The razor's two clips: it swings out about its edge as it is taken and snaps back as it is
// let go. They move the drawn razor, not its contact, which keeps to the line of sight.
void razorClips(GameObject* razor) {
  auto* animation = razor->addComponent<engine::Animation>();
  engine::Animation::Clip open;
  open.name = "RazorAnimationOpen";
  open.child = "Swing";
  open.rotation = {{0.0f, glm::vec3(0.0f, 0.0f, 35.0f)}, {0.2f, glm::vec3(0.0f)}};
  animation->addClip(open);
  engine::Animation::Clip close;
  close.name = "RazorAnimationClose";
  close.child = "Swing";
  close.rotation = {{0.0f, glm::vec3(0.0f)}, {0.1f, glm::vec3(0.0f, 0.0f, 20.0f)}, {0.25f, glm::vec3(0.0f)}};
  animation->addClip(close);
}

// The drag pad that turns the orbiting camera: the whole play screen under its buttons. Its own
// canvas sorts below the play interface, so every button wins a press over it.
CameraLookPanel* buildLookPanel(GameManager& gm) {
  GameObject* parent = gm.gameCanvas.get();
  if (!parent) {
    engine::Log::error("Salon: no play interface for the camera look panel");
    return nullptr;
  }
  GameObject* pad = &ui::panel(parent, "CameraLookPanel", ui::fullScreen(),
                               glm::vec4(0.0f), true)->gameObject();
  pad->addComponent<engine::Canvas>()->sortingOrder = -1;
  return pad->addComponent<CameraLookPanel>();
}

// The orbit the play camera follows once the camera rig drives it, turned by the look panel.
void buildFreeLook(GameManager& gm, CameraLookPanel* panel) {
  GameObject* camera = gm.FreeLookCamera.get();
  if (!camera) return;
  GameObject* body = gm.Charcter ? gm.Charcter->findChild("Body") : nullptr;
  GameObject* head = body ? body->findChild("Head") : nullptr;
  auto* feeder = camera->addComponent<rig::TouchInputFeeder>();
  auto* orbit = camera->addComponent<rig::FreeLook>();
  orbit->target = head;
  // The same lens as the play camera, so handing over to the rig does not zoom.
  if (auto* lens = camera->getComponent<rig::VirtualCamera>(); lens && gm.gameCamera)
    lens->fieldOfView = gm.gameCamera->fieldOfView;
  feeder->source = panel;
  feeder->freeLook = orbit;
}

// The tool rig: the carrier the mover places, the five tools with their contacts, the tattoo
// tool's painting object, the drag handle, the camera look panel and the free-look orbit.
void buildToolRig(GameManager& gm, engine::Camera* cam) {
  GameObject* rig = GameObject::create("ToolRig");
  auto* mover = rig->addComponent<MoverScript>();
  gm.moverScript = mover;
  mover->gameCamera = cam;
  mover->mask = 1u << salon::kHeadLayer;
  mover->speed = 10.0f;
  mover->cutObject = engine::Template{"CutMark", [](GameObject& root) {
                                        meshObject("Mark", &root, assets::maskPatch(), assets::hairColourMaterial(3));
                                        root.transform().setLocalScale(glm::vec3(0.3f));
                                      }};
  GameObject* carrier = GameObject::create("ToolCarrier", rig);
  mover->objectToPlace = carrier;
  engine::ParticleSystem* hair = tipBurst(carrier, "HairParticle", glm::vec4(0.35f, 0.24f, 0.16f, 1.0f), 14);

  const assets::ToolMeshes meshes[core::ToolSlot::Count] = {assets::trimmer(), assets::razor(), assets::maskPaste(),
                                                            assets::colourBrush(), assets::tattooMachine()};
  const char* const names[core::ToolSlot::Count] = {"Trimmer", "Razor", "MaskPaste", "ColourBrush", "TattooTool"};
  // Where each tool rests: low on the right, above the tool bar and below the Skip button on
  // both the wide and the portrait screen, in front of the face and out of the head's reach.
  const glm::vec3 rest[core::ToolSlot::Count] = {{0.88f, 0.16f, kRestDepth}, {0.88f, 0.16f, kRestDepth},
                                                 {0.88f, 0.16f, kRestDepth}, {0.88f, 0.16f, kRestDepth},
                                                 {0.88f, 0.16f, kRestDepth}};
  for (int s = 0; s < core::ToolSlot::Count; ++s) {
    core::Tool& t = gm.tools[std::size_t(s)];
    t.toolObject = buildTool(carrier, names[s], meshes[s], mover);
    t.positionOffset = restForScreen(rest[s]);
    t.rotationOffset = glm::vec3(0.0f);
    t.PointOffset = glm::vec3(0.0f, kTipAboveFinger, 0.0f);
    t.distance = kToolReach;
  }
  for (int s = 0; s < core::ToolSlot::TattooTool; ++s)
    toolContacts(gm.tools[std::size_t(s)].toolObject.get(), mover, hair, true);
  razorClips(gm.tools[core::ToolSlot::Razor].toolObject.get());

  // The tattoo tool paints instead of touching pieces: its painting object strokes the skin.
  GameObject* tattoo = gm.tools[core::ToolSlot::TattooTool].toolObject.get();
  engine::ParticleSystem* ink = tipBurst(tattoo, "InkParticle", glm::vec4(0.1f, 0.1f, 0.14f, 0.8f), 4);
  TrimmerScript* needle = toolContacts(tattoo, mover, ink, false);
  GameObject* paintGo = GameObject::create("PaintGO", tattoo);
  auto* sphere = paintGo->addComponent<paint::PaintSphere>();
  auto* painter = paintGo->addComponent<ToolPainter>();
  painter->mover = mover;
  painter->paintsphere = sphere;
  painter->trimmer = needle;
  needle->PaintGO = paintGo;
  needle->paintsphere = sphere;
  gm.TattooToolPaint = sphere;
  paintGo->setActive(false);

  // The drag handle at the tool's working end: its trigger tells when the end is within the
  // head's reach. It takes no press: the tool is taken by its grip, where it is drawn, and a
  // press beside it turns the look.
  GameObject* handle = GameObject::create("ObjectDragger", carrier);
  handle->setLayer(kNoPointerLayer);
  auto* range = handle->addComponent<engine::SphereCollider>();
  range->radius = kHandleRange;
  range->setTrigger(true);
  auto* dragger = handle->addComponent<Dragger>();
  dragger->mscript = mover;
  gm.ObjectDraggerGO = handle;
  for (int s = 0; s < core::ToolSlot::Count; ++s) addGrip(gm.tools[std::size_t(s)].toolObject.get(), meshes[s], dragger);

  CameraLookPanel* panel = buildLookPanel(gm);
  dragger->cRotator = panel;
  buildFreeLook(gm, panel);
}

// The required-look model turns on its pedestal with the finger: the spawn point rides the
// rotator, so the model it holds turns with it.
void buildLookRotator(GameManager& gm) {
  if (!gm.Rotator) return;
  gm.Rotator->addComponent<ObjectRotator>()->rotationSpeed = 300.0f;
  if (gm.spawnPoint) gm.spawnPoint->transform().setParent(&gm.Rotator->transform(), false);
}

// A stage with its own camera drawn over the salon view, and a screen canvas.
GameObject* stage(const char* name, const glm::vec3& at, GameObject*& canvasOut) {
  GameObject* go = GameObject::create(name);
  go->transform().setPosition(at);
  // Framed on the model's head and shoulders.
  const float headY = assets::kChairSeatHeight + assets::headCentreOnBody().y;
  GameObject* camGo = GameObject::create("StageCamera", go);
  camGo->transform().setLocalPosition({0.0f, headY + 0.02f, -1.5f});
  camGo->transform().lookAt(at + glm::vec3(0.0f, headY - 0.08f, 0.0f));
  auto* cam = camGo->addComponent<engine::Camera>();
  cam->depth = 1.0f;
  cam->fieldOfView = 40.0f;
  cam->backgroundColor = glm::vec4(0.93f, 0.84f, 0.9f, 1.0f);
  meshObject("Floor", go, assets::carpet(), assets::wallPaintMaterial(2));
  canvasOut = ui::canvas("StageCanvas", 1, go);
  go->setActive(false);
  return go;
}

// The opening cut-scene: the customer walks in; it calls the controller at its marks.
void buildOpeningCutScene(GameManager& gm) {
  GameObject* cut = GameObject::create("StartCutScene");
  gm.StartCutScene = cut;
  // The cut-scene camera lives with the cut-scene, so it is live only while the opening runs.
  if (gm.VCamera) gm.VCamera->transform().setParent(&cut->transform());
  GameObject* walker = GameObject::create("ArrivingCustomer", cut);
  salon::buildCustomer(walker, false);
  auto* walk = walker->addComponent<engine::Animation>();
  engine::Animation::Clip clip;
  clip.name = "WalkIn";
  clip.length = 5.0f;
  clip.position = {{0.0f, glm::vec3(-2.5f, 0.0f, -1.5f)}, {4.0f, glm::vec3(0.0f, 0.0f, 0.0f)}};
  walk->addClip(clip);
  walk->playAutomatically = true;
  auto* timeline = cut->addComponent<engine::Timeline>();
  timeline->duration = 6.0;
  timeline->addSignal(2.0, "GameManager.PlayParticle", engine::reflect::handler(gm, "PlayParticle"));
  timeline->addSignal(3.0, "GameManager.halfCutScenEnd", engine::reflect::handler(gm, "halfCutScenEnd"));
  timeline->addSignal(6.0, "GameManager.StartingCutSceneEnd", engine::reflect::handler(gm, "StartingCutSceneEnd"));
  cut->setActive(false);
}

// The ending: two bursts, then the customer of the level just played admires the result.
void buildEndingCutScene(GameManager& gm, const std::vector<engine::Template>& looks, const glm::vec3& seatAt) {
  GameObject* ending = GameObject::create("EndingScene");
  gm.EndingScene = ending;
  for (int i = 0; i < 2; ++i) {
    GameObject* burst = GameObject::create(i == 0 ? "ConfettiLeft" : "ConfettiRight", ending);
    burst->transform().setPosition(seatAt + glm::vec3(i == 0 ? -0.45f : 0.45f, 1.1f, -0.3f));
    // Thrown up and back, away from the ending camera in front: the steepest paper of the cone
    // still leaves it, so none flies past the lens, where it would fill the screen.
    burst->transform().setRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    auto* ps = burst->addComponent<engine::ParticleSystem>();
    ps->playOnAwake = true;
    ps->emitCount = 60;
    // Paper confetti: thrown up beside the head, drifting down slowly in the ending camera.
    ps->startColor = i == 0 ? glm::vec4(1.0f, 0.45f, 0.7f, 1.0f) : glm::vec4(1.0f, 0.82f, 0.25f, 1.0f);
    ps->startSize = 0.03f;
    ps->startSpeed = 1.6f;
    ps->startLifetime = 2.5f;
    ps->spreadAngle = 25.0f;
    ps->gravity = 1.5f;
    gm.CutSceneParticle.push_back(ps);
  }
  // The ending's own camera: the play camera goes off as the ending starts, and this one, live
  // only while the ending runs, frames the customer in the chair and the confetti above.
  const float headY = assets::kChairSeatHeight + assets::headCentreOnBody().y;
  GameObject* camGo = GameObject::create("EndingCamera", ending);
  camGo->transform().setPosition(seatAt + glm::vec3(0.3f, headY + 0.1f, -1.35f));
  camGo->transform().lookAt(seatAt + glm::vec3(0.0f, headY - 0.1f, 0.0f));
  auto* cam = camGo->addComponent<engine::Camera>();
  cam->fieldOfView = 45.0f;
  cam->nearClipPlane = 0.05f;
  cam->farClipPlane = 50.0f;
  auto* chooser = ending->addComponent<EndingCutSceneEnbleCuting>();
  // A customer for every level, each built the first time it is shown: an ending shows one.
  for (std::size_t i = 0; i < looks.size(); ++i) {
    GameObject* model = GameObject::create(looks[i].name, ending);
    model->transform().setPosition(seatAt);
    model->setActive(false);
    model->addComponent<engine::DeferredBuild>()->recipe = looks[i];
    chooser->Character.push_back(model);
  }
  auto* timeline = ending->addComponent<engine::Timeline>();
  timeline->duration = 4.0;
  timeline->addSignal(0.0, "GameManager.EndingCutSceneStart", engine::reflect::handler(gm, "EndingCutSceneStart"));
  timeline->addSignal(1.0, "GameManager.PlayParticle", engine::reflect::handler(gm, "PlayParticle"));
  timeline->addSignal(2.0, "GameManager.halfCutScenEnd", engine::reflect::handler(gm, "halfCutScenEnd"));
  ending->setActive(false);
}

// The level records, with their pieces resolved on the customer.
void buildLevels(GameManager& gm, const leveldata::Catalogue& catalogue, const salon::Customer& customer,
                 GameObject* tattooGuide) {
  auto refs = [](const std::vector<GameObject*>& list) {
    return std::vector<engine::Ref<GameObject>>(list.begin(), list.end());
  };
  auto* skin = customer.head->getComponent<paint::PaintableTexture>();
  for (std::size_t i = 0; i < catalogue.levels.size(); ++i) {
    const leveldata::LevelSpec& authored = catalogue.levels[i];
    core::Level lvl;
    lvl.selectLevelType = authored.type;
    lvl.requiredPercentage = authored.required;
    lvl.requiredTattoPercentage = authored.requiredTattoo;
    lvl.shouldBeKeptEnabled = refs(customer.select(authored.keep));
    switch (authored.type) {
      case core::LevelType::HairCutting: lvl.shouldBeDisabled = refs(customer.select(authored.cut)); break;
      case core::LevelType::Masking: lvl.shouldBeDisabled = refs(customer.select(authored.mask)); break;
      case core::LevelType::Tattoo: lvl.shouldBeDisabled = refs(customer.select(authored.hide)); break;
      case core::LevelType::Colour: break;
    }
    lvl.ColouredHair = refs(customer.select(authored.colour));
    for (const int design : authored.tattoos) {
      lvl.BeforeTattoo.push_back(assets::tattooBefore(design));
      lvl.AfterTattoo.push_back(assets::tattooAfter(design));
      if (authored.type == core::LevelType::Tattoo) lvl.ObjectiveSpriteForOthers.push_back(assets::tattooObjectiveSprite(design));
    }
    if (authored.type == core::LevelType::Colour)
      for (int c = 0; c < assets::paletteSize(); ++c) lvl.ObjectiveSpriteForOthers.push_back(assets::hairSwatchSprite(c));
    lvl.ObjectiveSpriteForCutting_Mask =
        authored.type == core::LevelType::Masking ? assets::maskObjectiveSprite() : assets::cutObjectiveSprite();
    lvl.paintableTexture = skin;
    lvl.ColorCheck = authored.colorCheck;
    lvl.RequiredTattoGO = tattooGuide;
    lvl.RequiredColor = std::make_shared<engine::Material>(*assets::hairColourMaterial(int(i) % assets::paletteSize()));
    lvl.hasShortHair = authored.shortHair;
    lvl.hasShortBeard = authored.shortBeard;
    lvl.selectMaskColor = authored.maskColor;
    lvl.bodyTexture = bodyTexture(authored.bodyTone);
    lvl.TattooToolPos = authored.tattooToolPos;
    lvl.TattooToolRotc = authored.tattooToolRot;
    lvl.tattoopositionOffset = restForScreen(authored.tattooRestPos);
    lvl.tattoorotationOffset = authored.tattooRestRot;
    lvl.RazorNeed = authored.razor;
    gm.levels.push_back(std::move(lvl));
  }
  gm.LvlClr = catalogue.LvlClr;
}

// The Back key in the salon, the top-most panel first: a choice must be made and a cover
// waited out; the pause panel resumes, the result goes to the menu, and in play Back pauses.
void buildBackRoutes(GameManager& gm) {
  auto& back = *gm.gameObject().addComponent<BackNavigation>();
  backroutes::addSurvivors(back);
  backroutes::add(back, gm.pausePanel.get(), backroutes::find(gm.pausePanel.get(), "ResumeButton"));
  backroutes::add(back, gm.failPanel.get(), backroutes::find(gm.failPanel.get(), "MenuButton"));
  backroutes::add(back, gm.completePanel.get(), backroutes::find(gm.completePanel.get(), "MenuButton"));
  backroutes::add(back, gm.finishPanel.get());
  backroutes::add(back, gm.noAdPanel.get(), backroutes::find(gm.noAdPanel.get(), "Close"));
  backroutes::add(back, gm.PauseGO.get());
  backroutes::add(back, gm.LoadingScenedataIamge.get());
  backroutes::add(back, gm.loadingPanel.get());
  backroutes::add(back, gm.ColorSelection.get());
  backroutes::add(back, gm.TattooSelectionPanel.get());
  backroutes::add(back, gm.TattooTutorial.get(), backroutes::find(gm.TattooTutorial.get(), "CloseButton"));
  backroutes::add(back, gm.TattooTutorial.get());
  backroutes::add(back, gm.requiredLookObject.get(), backroutes::find(gm.requiredLookObject.get(), "StartButton"));
  backroutes::add(back, gm.CenterSelectionObject.get());
  backroutes::add(back, gm.gameCanvas.get(), backroutes::find(gm.gameCanvas.get(), "PauseButton"));
}

void buildSalon() {
  leveldata::Limits limits;
  limits.tattooDesigns = assets::tattooCount();
  limits.tattooChoices = kTattooChoices;
  limits.paletteSize = assets::paletteSize();
  limits.bodyTones = kBodyTones;
  const leveldata::LoadResult data = leveldata::load(GameData::path("levels.json"), limits);
  if (!data.ok()) engine::Log::error("Salon: the level catalogue was refused: " + data.error);

  // Started straight into the salon (tests, the desktop's --scene), the salon brings its own
  // sound controller; after the splash this copy removes itself.
  buildSoundController();
  GameObject* controller = GameObject::create("GameManager");
  auto* gm = controller->addComponent<GameManager>();

  buildSalonRoom();
  const salon::Customer customer = salon::buildCustomer(nullptr, true);
  customer.root->transform().setPosition(kCustomerAt);
  customer.root->addComponent<engine::Animator>();
  customer.root->addComponent<RunAnimationAuto>();
  gm->Charcter = customer.root;
  gm->longHeadHair = customer.groups.at("longHeadHair");
  gm->smallHeadHair = customer.groups.at("smallHeadHair");
  gm->longBeardHair = customer.groups.at("longBeardHair");
  gm->smallBeardHair = customer.groups.at("smallBeardHair");
  gm->faceMaskObject = customer.groups.at("faceMaskObject");
  gm->faceMaskObject->setActive(false);
  gm->paintableShortHair = customer.shortHair;
  gm->paintableShortBeard = customer.shortBeard;
  gm->NormalMaterial = assets::hairMaterial();
  gm->maskMaterial = assets::maskMaterial();
  gm->BodyMatt = std::make_shared<engine::Material>(*assets::skinMaterial());
  customer.body->getComponent<engine::MeshRenderer>()->setMaterial(gm->BodyMatt);
  gm->maskAnimator = gm->faceMaskObject->addComponent<engine::Animator>();
  for (int c = 0; c < assets::paletteSize(); ++c) gm->Colours.push_back(assets::hairColourMaterial(c));
  // The demand beside the objective: ink for a tattoo (the objective shows the chosen design),
  // a lock of hair for a colour.
  gm->HairDemandsSprite = {assets::tattooDemandSprite(), assets::hairSwatchSprite(0)};
  // A white flash, then a quick dark dip as the result comes up. The result shows 0.2 s into
  // the dip, so the dip is over by then: its buttons are never pressed unseen, nor seen and
  // dead under the cover.
  gm->Transition = {transition::TransitionProfile{{1.0f, 1.0f, 1.0f, 1.0f}, 0.25f, 0.3f, 0.6f},
                    transition::TransitionProfile{{0.08f, 0.05f, 0.12f, 0.85f}, 0.12f, 0.0f, 0.06f}};

  const glm::vec3 headAt = customer.head->transform().position();
  engine::Camera* cam = buildGameCamera(*gm, headAt);
  gm->gameCamera = cam;

  salon::buildUi(*gm, kTattooChoices, assets::paletteSize());
  buildToolRig(*gm, cam);
  gm->ShopSpawn = decorTemplate();  // the decor shop's choices, shared with the menu's preview
  gm->ShopSpawing = GameObject::create("ShopSpawing");

  // The finished look of every level, as a model to show and as the ending's customer.
  for (std::size_t i = 0; i < data.catalogue.levels.size(); ++i) {
    const leveldata::LevelSpec authored = data.catalogue.levels[i];
    gm->requiredLooks.push_back(engine::Template{"RequiredLook" + std::to_string(i), [authored, i](GameObject& root) {
                                                   const salon::Customer model = salon::buildCustomer(&root, false);
                                                   salon::dressFinishedLook(model, authored, int(i));
                                                 }});
  }

  // The required-look stage: the model turns on a pedestal; Start closes the view.
  GameObject* lookCanvas = nullptr;
  GameObject* look = stage("requiredLookObject", kLookStageAt, lookCanvas);
  gm->requiredLookObject = look;
  GameObject* spawn = GameObject::create("spawnPoint", look);
  spawn->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
  gm->spawnPoint = spawn;
  gm->Rotator = GameObject::create("Rotator", look);
  buildLookRotator(*gm);
  ui::text(lookCanvas, "Heading", ui::Place{{0.5f, 1.0f}, {0, -120}, {640, 100}}, "Make this look!", 60)->bold = true;
  ui::button(lookCanvas, "StartButton", ui::Place{{0.5f, 0.0f}, {0, 205}, {320, 110}}, "Start",
             "GameManager.StartGameAgain", engine::reflect::handler(*gm, "StartGameAgain"),
             glm::vec4(0.3f, 0.78f, 0.42f, 1.0f));

  // The choice stage shown while a tattoo or colour is picked.
  GameObject* choiceCanvas = nullptr;
  GameObject* choice = stage("CenterSelectionObject", kChoiceStageAt, choiceCanvas);
  gm->CenterSelectionObject = choice;
  // The customer waiting there, built when the stage is first shown: a haircut or mask level
  // never shows it.
  GameObject* sample = GameObject::create("ChoiceCustomer", choice);
  sample->addComponent<engine::DeferredBuild>()->recipe =
      engine::Template{"ChoiceCustomer", [](GameObject& root) { salon::buildCustomer(&root, false); }};

  // What shows once a tattoo is chosen: a stencil hint on the play interface.
  GameObject* guide = ui::group(gm->gameCanvas.get(), "RequiredTattoGO", ui::Place{{0.5f, 1.0f}, {0, -170}, {500, 50}});
  // A dark band behind the words, so that they read over hair and skin alike.
  ui::panel(guide, "Band", ui::Place{{0.5f, 1.0f}, {0, -170}, {440, 56}}, glm::vec4(0.1f, 0.08f, 0.18f, 0.75f), false);
  ui::text(guide, "Hint", ui::Place{{0.5f, 1.0f}, {0, -170}, {500, 50}}, "Paint over the stencil", 32);
  guide->setActive(false);

  buildOpeningCutScene(*gm);
  buildEndingCutScene(*gm, gm->requiredLooks, kCustomerAt);

  // The tutorial video plays into the tutorial picture.
  GameObject* video = GameObject::create("TutorialVideo");
  gm->tutorialvideo = video->addComponent<engine::VideoPlayer>();
  gm->tutorialvideo->length = 8.0;
  gm->tutorialvideo->isLooping = true;
  gm->tutorialvideo->setPictureSize(480, 360);
  gm->TutorialVideoClip = "TattooTutorial";
  engine::VideoClip::add(gm->TutorialVideoClip, &assets::tutorialClip);  // made when first played

  // The authoring helper that places hair pieces at markers; it does nothing in play.
  GameObject* placer = GameObject::create("HairPlacer");
  placer->transform().setPosition({0.0f, 0.0f, -3.0f});
  auto* authoring = placer->addComponent<Instantiatescript>();
  authoring->Hair = engine::Template{"HairPiece", [](GameObject& root) {
                                       addRenderer(&root, assets::hairPiece(), assets::hairMaterial());
                                     }};
  GameObject* markers = GameObject::create("Markers", placer);
  for (int i = 0; i < 4; ++i)
    GameObject::create("Marker" + std::to_string(i), markers)->transform().setLocalPosition({0.05f * float(i), 0.0f, 0.0f});
  authoring->Ref_Parent = markers;
  authoring->ActualParent = GameObject::create("Placed", placer);

  buildLevels(*gm, data.catalogue, customer, guide);
  buildBackRoutes(*gm);
  if (auto* text = gm->CurrentTattoText ? gm->CurrentTattoText->gameObject().getComponent<paint::ChangeCounterText>()
                                        : nullptr)
    text->counter = customer.head->getComponent<paint::ChangeCounter>();
}

}  // namespace

void registerSalonScene(engine::SceneManager& scenes) { scenes.registerScene(kSalonScene, kSalonBuildIndex, buildSalon); }

}  // namespace content

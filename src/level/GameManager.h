#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/RewardRequest.h"
#include "core/Level.h"
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"
#include "platform/packages/transitions/ScreenTransition.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class Image;
class Material;
class ParticleSystem;
class RawImage;
class Slider;
class Text;
class VideoPlayer;
}  // namespace engine
namespace paint {
class PaintSphere;
}
class MoverScript;

// The salon's level controller: plays one level of the catalogue from set-up to outcome.
// Scene fields are wired by the salon scene; run-time state starts cleared with every load.
class GameManager : public engine::Behaviour {
public:
  using Level = core::Level;
  using LevelType = core::LevelType;
  using Tool = core::Tool;
  using ObjectRef = engine::Ref<engine::GameObject>;

  static inline engine::Ref<GameManager> instance;  // the live level controller

  // ---- catalogue ----
  std::vector<Level> levels;                                   // the levels, by index
  std::vector<Tool> tools;                                     // the five tool slots
  std::vector<std::shared_ptr<engine::Material>> Colours;     // the colour palette
  std::vector<engine::Template> requiredLooks;                 // finished-look models, by level
  std::vector<std::shared_ptr<engine::Sprite>> HairDemandsSprite;  // 0: tattoo demand, 1: colour demand
  std::vector<transition::TransitionProfile> Transition;       // screen transitions: 0 first, 1 second
  std::vector<engine::Ref<engine::ParticleSystem>> CutSceneParticle;  // cut-scene bursts

  // ---- customer model ----
  ObjectRef paintableShortHair;                    // short-hair layer
  ObjectRef paintableShortBeard;                   // short-beard layer
  ObjectRef longHeadHair;                          // long hair group
  ObjectRef smallHeadHair;                         // short hair group
  ObjectRef smallBeardHair;                        // short beard group
  ObjectRef longBeardHair;                         // long beard group
  ObjectRef faceMaskObject;                        // the face mask
  ObjectRef Charcter;                              // the customer in the chair
  std::shared_ptr<engine::Material> maskMaterial;  // mask colour
  std::shared_ptr<engine::Material> NormalMaterial;  // plain hair
  std::shared_ptr<engine::Material> BodyMatt;      // body material
  engine::Ref<engine::Animator> maskAnimator;      // mask finish animation

  // ---- tool rig ----
  engine::Ref<MoverScript> moverScript;            // the tool mover
  ObjectRef ObjectDraggerGO;                       // drag handle, on while a tool is in hand
  ObjectRef Tools;                                 // the tool bar
  engine::Ref<paint::PaintSphere> TattooToolPaint; // the tattoo tool's brush
  ObjectRef ToolStore;                             // run time: the selected tool's object

  // ---- cameras ----
  engine::Ref<engine::Camera> gameCamera;          // main camera, carries the camera-rig brain
  ObjectRef VCamera;                               // cut-scene virtual camera
  ObjectRef FreeLookCamera;                        // orbiting camera during play

  // ---- stage ----
  ObjectRef StartCutScene;                         // opening cut-scene
  ObjectRef EndingScene;                           // ending cut-scene
  ObjectRef requiredLookObject;                    // required-look stage
  ObjectRef spawnPoint;                            // where the required-look model stands
  ObjectRef Rotator;                               // turns that model
  ObjectRef Currentplayer;                         // run time: the required-look model
  ObjectRef CenterSelectionObject;                 // stage while a tattoo or colour is chosen
  ObjectRef ColorSelection;                        // colour choice panel
  ObjectRef TattooSelectionPanel;                  // tattoo choice panel
  std::vector<engine::Ref<engine::Image>> ChooseTattooImg;  // pictures on the tattoo choice buttons
  ObjectRef TattooTutorial;                        // tattoo tutorial panel
  engine::Ref<engine::VideoPlayer> tutorialvideo;  // tutorial video player
  std::string TutorialVideoClip;                   // the tutorial clip
  engine::Ref<engine::RawImage> TutorialRawImg;    // shows the video

  // ---- decor ----
  engine::Template ShopSpawn;                      // the decor set
  ObjectRef ShopSpawing;                           // where it is placed
  ObjectRef ShopSpawnObject;                       // run time: the placed decor

  // ---- screens and controls ----
  ObjectRef gameCanvas;              // play interface
  ObjectRef loadingPanel;            // loading cover
  ObjectRef LoadingScenedataIamge;   // cover during set-up
  ObjectRef noAdPanel;               // "no ad available" notice
  ObjectRef completePanel;           // level complete
  ObjectRef failPanel;               // level failed
  ObjectRef pausePanel;              // pause menu
  ObjectRef PauseGO;                 // cover while the pause ad is prepared
  ObjectRef finishPanel;             // finish summary
  ObjectRef finishButton;            // Finish
  ObjectRef ResetlookBtn;            // reset the look
  ObjectRef RequiredLookButton;      // reopen the required look
  ObjectRef Skip_btn;                // skip the level

  // ---- texts and pictures ----
  engine::Ref<engine::Text> requiredAccuracyText;        // target
  engine::Ref<engine::Text> currentAccuracyText;         // score
  engine::Ref<engine::Text> requiredAccuracyFinishText;  // target on the finish panel
  engine::Ref<engine::Text> currentAccuracyFinishText;   // score on the finish panel
  engine::Ref<engine::Text> CurrentTattoText;            // painted share (its object carries the counter text)
  engine::Ref<engine::Slider> progress;                  // score bar
  engine::Ref<engine::Image> LevelObjectiveImg;          // objective picture
  engine::Ref<engine::Image> HairDemandImg;              // demand picture
  int LvlClr = 0;                                        // compared with a level's ColorCheck

  // ---- run-time state ----
  int selectedTool = 0;          // last selected slot
  int levelIndex = 0;            // current level
  float scoreToDecrease = 0.0f;  // lost per kept piece cut
  float scoreToIncrease = 0.0f;  // gained per piece
  int targetScore = 0;           // required score
  float currentScore = 0.0f;     // score, percent points
  float CurrentTatto = 0.0f;     // last painted share
  bool toolSelected = false;     // a tool is in hand
  bool IsColour = false;         // the last scoring contact was the colour brush
  bool IsShopLoad = false;       // set-up has finished
  bool onetimerun = false;       // the mask completion has started
  float storeColr = 0.0f;        // colour score since the last reset
  bool ispauseRewred = false;    // skipped through a rewarded ad
  bool IsGameFinish = false;     // the finish sequence has started

  // ---- engine hooks ----
  void start() override;
  void onDestroy() override;

  // ---- set-up ----
  engine::Routine ShopLoad();
  void InitializeLevel();
  void ShowRequiredLook1();
  void StartGameAgain();
  void AdCall3();
  void ShowRequiredLook();
  void StartLevel();
  void UpdateCurrentAccuracyText();

  // ---- scoring and finish ----
  void ObjectFound(engine::GameObject* go);
  void UpdateScore();
  engine::Routine MaskFinish();
  void Finish();
  engine::Routine delayTransition();
  engine::Routine delay();
  void PlayParticle();

  // ---- outcome, pause and rescue ----
  void LevelCompleted();
  void LevelFailed();
  void AmountAdd(int amountad);
  engine::Routine ShowAdForLevelComplete();
  engine::Routine ShowAdForLevelFailed();
  engine::Routine ShowAdForPause();
  void loadingFlse();
  void LoadingFalse();
  void loadingFailedFalse();
  void RestartLevel();
  void NextLevel();
  void GotoMenu();
  void LevelPause();
  void PausingOff();
  void LevelResume();
  void WatchAdToSkipLevel();
  void SkipLevel();
  void WatchAdToGetReset();
  void ResetLook();
  // The rewarded request of the level's favour `kind` ("skip_level", "resetlook"): what it pays
  // finds the level controller live when the ad pays, and pays nothing without one.
  static RewardRequest rewardRequest(const std::string& kind, int level);
  void HideNoAdPanel();

  // ---- tool selection ----
  void SelectTool(int index);
  void SelectTrimmer();
  void SelectRazor();
  void SelectMaskPaste();
  void SelectBrushTool();
  void SelectTattooTool();
  void SelectTattoo(int tattoindex);
  void SelectColour(int i);
  void AllToolsOff();
  void ColrReset();

  // ---- cut-scenes and tutorial ----
  void StartingCutScene();
  void StartingCutSceneEnd();
  void EndingCutSceneStart();
  void halfCutScenEnd();
  engine::Routine wait();
  void InitializeVideo();
  void TutorialComplete();

  // The current level's record; a fallback empty level when the index is out of range.
  Level& level();
  const Level& level() const;

private:
  void FillTattooChoicePictures();
  void EnableColouredHairColliders();
  void PlayTap() const;
  void PlayTransition(std::size_t which);
  engine::Routine TransitionsToResult();
  void LeaveLevel();

  Level outOfRange_;  // returned for a level index outside the catalogue
};

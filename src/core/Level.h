#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Object.h"

namespace engine {
class GameObject;
class Material;
class Texture;
class Button;
struct Sprite;
}  // namespace engine
namespace paint {
class PaintableTexture;
}

namespace core {

// What the player does in a level.
enum class LevelType : int {
  HairCutting = 0,  // cut hair pieces away with the trimmer (and the razor where allowed)
  Masking = 1,      // spread a face mask with the mask paste
  Tattoo = 2,       // choose a tattoo and paint it with the tattoo tool
  Colour = 3,       // choose a colour and paint hair pieces with the brush
};

// One level's definition: plain data authored with the salon scene.
struct Level {
  std::vector<engine::Ref<engine::GameObject>> shouldBeKeptEnabled;  // pieces that must stay (cutting one costs score)
  std::vector<engine::Ref<engine::GameObject>> shouldBeDisabled;     // pieces to cut, mask patches, or objects off for a tattoo
  std::vector<engine::Ref<engine::GameObject>> ColouredHair;         // pieces to colour
  std::vector<std::shared_ptr<engine::Texture>> BeforeTattoo;        // per tattoo choice: the skin to start from
  std::vector<std::shared_ptr<engine::Texture>> AfterTattoo;         // per tattoo choice: the finished look and its mask
  std::vector<std::shared_ptr<engine::Sprite>> ObjectiveSpriteForOthers;  // per choice: the objective picture
  std::shared_ptr<engine::Sprite> ObjectiveSpriteForCutting_Mask;    // objective picture shown at set-up
  engine::Ref<paint::PaintableTexture> paintableTexture;             // the skin that is painted
  int requiredPercentage = 0;                                        // target score, percent points
  int requiredTattoPercentage = 0;                                   // target painted share, percent
  int ColorCheck = 0;                                                // compared with LvlClr by the colour reset
  engine::Ref<engine::GameObject> RequiredTattoGO;                   // shown once a tattoo is chosen
  std::shared_ptr<engine::Material> RequiredColor;                   // material of coloured pieces
  bool hasShortHair = false;                                         // the short-hair layer shows
  bool hasShortBeard = false;                                        // the short-beard layer shows
  LevelType selectLevelType = LevelType::HairCutting;                // the level's type
  glm::vec4 selectMaskColor{1.0f};                                   // colour of the mask material
  std::shared_ptr<engine::Texture> bodyTexture;                      // main texture of the body material
  glm::vec3 TattooToolPos{0.0f};                                     // tattoo tool's local position when selected
  glm::vec3 TattooToolRotc{0.0f};                                    // tattoo tool's local Euler angles when selected
  glm::vec3 tattoorotationOffset{0.0f};                              // tattoo tool's resting Euler angles for the mover
  glm::vec3 tattoopositionOffset{0.0f};                              // tattoo tool's resting viewport position for the mover
  bool RazorNeed = false;                                            // the razor button is offered
};

// One tool's scene objects and how it is held.
struct Tool {
  engine::Ref<engine::GameObject> toolObject;  // the tool model; carries its activation gauge
  engine::Ref<engine::Button> toolButton;      // its button on the tool bar
  glm::vec3 rotationOffset{0.0f};              // resting Euler angles for the mover
  glm::vec3 positionOffset{0.0f};              // resting viewport position for the mover
  glm::vec3 PointOffset{0.0f};                 // screen offset between finger and tool tip
  float distance = 0.0f;                       // camera distance the tool is held at
};

// Tool slots: the value of GameManager.selectedTool.
namespace ToolSlot {
inline constexpr int Trimmer = 0;
inline constexpr int Razor = 1;
inline constexpr int MaskPaste = 2;
inline constexpr int ColourBrush = 3;
inline constexpr int TattooTool = 4;
inline constexpr int Count = 5;
}  // namespace ToolSlot

// Tags of the customer model's pieces and of the tool's range collider.
namespace PieceTag {
inline constexpr const char* TrimmerHair = "TrimmerHair";  // a hair piece the trimmer and razor cut
inline constexpr const char* LightHair = "Light Hair";     // a fine hair piece only the razor cuts
inline constexpr const char* Finish = "Finish";            // a mask patch
inline constexpr const char* Player = "Player";            // the head collider the tool ranges against
}  // namespace PieceTag

// Level indices run from 0 to 19.
inline constexpr int kFirstLevel = 0;
inline constexpr int kLastLevel = 19;
inline constexpr int kLevelCount = 20;

}  // namespace core

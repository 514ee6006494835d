#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/Level.h"

// The level catalogue as authored in data/levels.json, checked before the salon is built.
namespace leveldata {

// Pieces of one region of the customer, or of a whole group when `region` is empty.
struct PieceSelector {
  std::string group;   // e.g. "longHeadHair"
  std::string region;  // e.g. "top"; empty: every region of the group
};

// One level as written in the data file.
struct LevelSpec {
  core::LevelType type = core::LevelType::HairCutting;  // what the player does
  int required = 0;                      // target score, percent points
  int requiredTattoo = 0;                // target painted share, percent
  std::vector<PieceSelector> cut;        // HairCutting: pieces to cut away
  std::vector<PieceSelector> keep;       // HairCutting, Masking: pieces that must stay
  std::vector<PieceSelector> mask;       // Masking: patches to reveal
  std::vector<PieceSelector> hide;       // Tattoo: objects off for the level
  std::vector<PieceSelector> colour;     // Colour: pieces to colour
  std::vector<int> tattoos;              // Tattoo: design per choice button
  int colorCheck = 0;                    // Colour: compared with the scene's LvlClr
  bool razor = false;                    // the razor is offered
  bool shortHair = false;                // the short-hair layer shows
  bool shortBeard = false;               // the short-beard layer shows
  glm::vec4 maskColor{0.55f, 0.75f, 0.45f, 1.0f};  // Masking: mask tint
  int bodyTone = 0;                      // skin tone of the body texture
  glm::vec3 tattooToolPos{0.0f};         // tattoo tool local position when selected
  glm::vec3 tattooToolRot{0.0f};         // tattoo tool local Euler angles when selected
  // Tattoo tool rest place (viewport x, y, distance): as near as the other tools rest, in the
  // plane the tool is held in, so that a grab neither lags the finger nor slips behind the head.
  glm::vec3 tattooRestPos{0.88f, 0.16f, 0.8f};
  glm::vec3 tattooRestRot{0.0f};         // tattoo tool rest orientation
};

// The whole file.
struct Catalogue {
  std::vector<LevelSpec> levels;  // by level index
  int LvlClr = 0;                 // the scene's colour-check value
};

// What the design data must satisfy that the catalogue cannot check alone.
struct Limits {
  int tattooDesigns = 3;     // designs the assets provide
  int tattooChoices = 3;     // buttons on the tattoo choice panel
  int paletteSize = 6;       // colours the colour choice offers
  int bodyTones = 3;         // skin tones available

  bool operator==(const Limits&) const = default;
};

// The result of a load: the catalogue, or a message naming the file, the level and the field.
struct LoadResult {
  Catalogue catalogue;  // valid only when error is empty
  std::string error;    // why the file was refused
  bool ok() const { return error.empty(); }
};

// Parses and checks a catalogue given as text; `fileName` names it in messages.
LoadResult parse(const std::string& text, const std::string& fileName, const Limits& limits);
// Reads and checks a catalogue file.
LoadResult load(const std::string& path, const Limits& limits);

// Number of pieces a selector list names on the customer.
int countPieces(const std::vector<PieceSelector>& selectors);
// Whether adding 100/n to a 32-bit float score n times reaches `required` once truncated.
bool reachable(int pieces, int required);

}  // namespace leveldata

#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/LevelData.h"

namespace engine {
class GameObject;
}
namespace paint {
class PaintableTexture;
}

namespace salon {

inline constexpr int kHeadLayer = 8;     // the tool's ray hits only the head
inline constexpr int kReachLayer = 2;    // the head's reach: never takes a press nor stops a ray
inline constexpr float kReachRadius = 0.28f;  // the reach round the head's centre: skin, hair and beard within it

// The customer as built: the groups the level switches and every piece by region.
struct Customer {
  engine::GameObject* root = nullptr;                     // chair, body and head
  engine::GameObject* head = nullptr;                     // the head (and its skin)
  engine::GameObject* body = nullptr;                     // seated body
  engine::GameObject* shortHair = nullptr;                // short-hair layer
  engine::GameObject* shortBeard = nullptr;               // short-beard layer
  std::map<std::string, engine::GameObject*> groups;      // by group name
  std::map<std::pair<std::string, std::string>, std::vector<engine::GameObject*>> pieces;  // by (group, region)

  // Every piece the selectors name, in layout order.
  std::vector<engine::GameObject*> select(const std::vector<leveldata::PieceSelector>& selectors) const;
};

// Builds a customer under `parent`. A playable one has the colliders, tags and the paintable
// skin the tools work on; a model (required look, ending) only shows.
Customer buildCustomer(engine::GameObject* parent, bool playable);

// Dresses a model customer in a level's finished look.
void dressFinishedLook(const Customer& model, const leveldata::LevelSpec& authored, int levelIndex);

}  // namespace salon

/*
 * Builds the seated customer, as the playable one the tools work on or as a display model, and
 * dresses a model in a level's finished look. buildCustomer hangs chair, body, head, two short
 * layers and the pieces under one root, and files the pieces by group and region. select reads
 * that filing back, and dressFinishedLook uses it to hide or recolour pieces. Meshes and piece
 * places are worked out once and shared by all customers. dressFinishedLook expects a freshly
 * built model, since it relies on groups being on and mask patches being undrawn.
 */
#include "content/SalonCustomer.h"

#include <cmath>

#include "content/MeshObjects.h"
#include "content/CustomerLayout.h"
#include "content/assets/HeadShape.h"
#include "content/assets/Materials.h"
#include "content/assets/Meshes.h"
#include "content/assets/Palette.h"
#include "content/assets/Textures.h"
#include "core/Level.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Renderer.h"
#include "platform/packages/painting/ChangeCounter.h"
#include "platform/packages/painting/PaintableTexture.h"

namespace salon {
namespace {

using content::addRenderer;

// Turns +Y onto `normal`.
glm::quat upTo(const glm::vec3& normal) {
  const glm::vec3 up(0, 1, 0);
  const glm::vec3 n = glm::normalize(normal);
  const float d = glm::dot(up, n);
  // Near the poles the cross product below shrinks towards zero and normalizing it would give no
  // usable axis, so both ends are answered directly. Straight down takes a half turn about X; any
  // axis across Y would do.
  if (d > 0.9999f) return glm::quat(1, 0, 0, 0);
  if (d < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0));
  // For a normal of (1, 0, 0) the dot is 0, so the angle is 90 degrees, and the axis is (0, 0,
  // -1), which carries +Y onto +X.
  return glm::angleAxis(std::acos(d), glm::normalize(glm::cross(up, n)));
}

// A shell of the head's skin where `keep` holds for the place (by latitude, longitude).
template <class Keep>
std::shared_ptr<const engine::Mesh> headShell(const char* name, Keep keep) {
  const engine::Mesh& headMesh = *assets::head();
  auto shell = std::make_shared<engine::Mesh>();
  // All the head's vertices are kept, even those no kept triangle uses, so the head's index values
  // stay valid in the shell; only the index list is filtered.
  shell->name = name;
  *shell->vertices = *headMesh.vertices;
  shell->normals = headMesh.normals;
  shell->uv = headMesh.uv;
  const auto& ix = *headMesh.indices;
  for (std::size_t t = 0; t + 2 < ix.size(); t += 3) {
    glm::vec3 centre(0.0f);
    for (int k = 0; k < 3; ++k) centre += (*headMesh.vertices)[ix[t + std::size_t(k)]] / 3.0f;
    // Dividing by the stretch undoes the head's vertical scaling before the angle is taken.
    // Latitude is 0 at the centre's height and positive above it.
    const float lat = glm::degrees(std::atan2(centre.y / assets::kHeadStretchY, glm::length(glm::vec2(centre.x, centre.z))));
    // Longitude is 0 at the face, which looks along -Z, 90 towards +X and -90 towards -X, reaching
    // 180 at the back.
    const float lon = glm::degrees(std::atan2(centre.x, -centre.z));
    if (keep(lat, lon)) shell->indices->insert(shell->indices->end(), ix.begin() + long(t), ix.begin() + long(t) + 3);
  }
  return shell;
}

// Covers everything above latitude 35, but between 0 and 35 only the sides and back. At latitude
// 20 a triangle at longitude 0 is left out, so the forehead stays bare, while one at 90 is kept.
// Built on the first call, then shared.
std::shared_ptr<const engine::Mesh> shortHairCap() {
  static const auto mesh = headShell("shortHairCap", [](float lat, float lon) {
    return lat > 35.0f || (lat > 0.0f && std::abs(lon) > 75.0f);
  });
  return mesh;
}

// Covers the lower face from latitude -18 down to -75, up to 80 degrees either side of the front.
// Built once like the cap.
std::shared_ptr<const engine::Mesh> shortBeardShell() {
  static const auto mesh = headShell("shortBeardShell", [](float lat, float lon) {
    return lat < -18.0f && lat > -75.0f && std::abs(lon) < 80.0f;
  });
  return mesh;
}

// Spreads `count` places over a region of the head, evenly and the same every time.
assets::HeadAngles placeInRegion(const layout::Region& r, int i) {
  // Longitudes take the middle of equal slots: a count of 4 gives 0.125, 0.375, 0.625 and 0.875 of
  // the width.
  const float fu = (float(i) + 0.5f) / float(r.count);
  const float golden = 0.6180339887f;
  // Golden-ratio steps scatter the latitudes without random numbers: 0.5, 0.118, 0.736 for the
  // first three pieces, so neighbours in longitude do not line up in a row.
  const float fv = std::fmod(float(i) * golden + 0.5f, 1.0f);
  // Both fractions are centred on 0.5, so each spread is the region's full extent, half to either
  // side of its middle.
  return assets::HeadAngles{r.latitude + (fv - 0.5f) * r.spreadLat, r.longitude + (fu - 0.5f) * r.spreadLon};
}

// Where every piece of every region sits on the head, worked out once: every customer a salon
// load builds places the same 89 pieces.
const assets::HeadPoint& placeOf(const layout::Region& r, int i) {
  static const std::vector<std::vector<assets::HeadPoint>> places = [] {
    std::vector<std::vector<assets::HeadPoint>> all;
    for (const layout::Region& region : layout::regions()) {
      std::vector<assets::HeadPoint>& list = all.emplace_back();
      for (int k = 0; k < region.count; ++k) list.push_back(assets::headSurface(placeInRegion(region, k)));
    }
    return all;
  }();
  // The region's index comes from its address, so `r` must be a reference to an element of
  // layout::regions() itself. A copy of a region would give a meaningless index.
  return places[std::size_t(&r - layout::regions().data())][std::size_t(i)];
}

// Makes piece `i` of a region, standing on the head with its own +Y along the surface normal. The
// tag decides patch or lock, and the group decides which lock mesh and whether it is shortened.
engine::GameObject* makePiece(engine::GameObject* group, const layout::Region& r, int i, bool playable) {
  const assets::HeadPoint& at = placeOf(r, i);
  engine::GameObject* piece = engine::GameObject::create(std::string(r.region) + std::to_string(i), group);
  piece->transform().setLocalPosition(at.position);
  piece->transform().setLocalRotation(upTo(at.normal));
  const bool patch = r.tag == core::PieceTag::Finish;
  const bool beard = r.group == "longBeardHair" || r.group == "smallBeardHair";
  const bool shortHair = r.group == "smallHeadHair" || r.group == "smallBeardHair";
  if (patch) {
    auto* rend = addRenderer(piece, assets::maskPatch(), assets::maskMaterial());
    rend->setEnabled(false);  // patches show only once the paste reaches them
  } else {
    addRenderer(piece, beard ? assets::beardPiece() : assets::hairPiece(), assets::hairMaterial());
    // Y points out from the skin here, so this shortens the lock to 45% without narrowing it.
    if (shortHair) piece->transform().setLocalScale({1.0f, 0.45f, 1.0f});
    // Replaces the scale set above rather than multiplying it, so a light lock in a short group
    // ends at 0.8 of the height, not 0.36.
    if (r.tag == core::PieceTag::LightHair) piece->transform().setLocalScale({0.6f, 0.8f, 0.6f});
  }
  if (playable) {
    // Tags and colliders go to playable customers only; a model's pieces are just drawn.
    piece->setTag(std::string(r.tag));
    auto* box = piece->addComponent<engine::BoxCollider>();
    if (patch) {
      // The paste takes a patch only with the tool's end well inside it: a box nearly as large as the
      // drawn 7 cm patch put paste on the nose from a stroke along the cheek beside it.
      box->size = glm::vec3(0.045f, 0.02f, 0.045f);
    } else {
      // A lock is touched where it is drawn: its box is the drawn lock's own.
      const engine::Mesh& lock = *piece->getComponent<engine::MeshRenderer>()->mesh;
      box->size = lock.boundsMax() - lock.boundsMin();
      box->center = (lock.boundsMax() + lock.boundsMin()) * 0.5f;
    }
  }
  return piece;
}

}  // namespace

// Results follow the selectors' order first, then the layout's within each. Overlapping selectors
// return the same piece more than once, and an empty list returns nothing.
std::vector<engine::GameObject*> Customer::select(const std::vector<leveldata::PieceSelector>& selectors) const {
  std::vector<engine::GameObject*> out;
  for (const leveldata::PieceSelector& s : selectors)
    for (const layout::Region& r : layout::regions()) {
      // An empty region name takes the whole group.
      if (r.group != s.group || (!s.region.empty() && r.region != s.region)) continue;
      auto it = pieces.find({std::string(r.group), std::string(r.region)});
      if (it != pieces.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    }
  return out;
}

Customer buildCustomer(engine::GameObject* parent, bool playable) {
  Customer c;
  c.root = engine::GameObject::create("Charcter", parent);
  engine::GameObject* chair = engine::GameObject::create("Chair", c.root);
  addRenderer(chair, assets::salonChair(), assets::leatherMaterial());
  c.body = engine::GameObject::create("Body", c.root);
  c.body->transform().setLocalPosition({0.0f, assets::kChairSeatHeight, 0.0f});
  addRenderer(c.body, assets::body(), assets::skinMaterial());
  // The chair and the body sit still while a level plays; the hair changes.
  chair->setStatic(true);
  c.body->setStatic(true);

  c.head = engine::GameObject::create("Head", c.body);
  c.head->transform().setLocalPosition(assets::headCentreOnBody());
  // The playable head owns a copy of the material, so changing that material's settings leaves the
  // shared one, which the models draw with, as it was.
  addRenderer(c.head, assets::headDrawn(), playable ? std::make_shared<engine::Material>(*assets::headMaterial())
                                               : assets::headMaterial());
  // The head rests between strokes of paint, and all through a haircut.
  c.head->setStatic(true);
  if (playable) {
    c.head->setLayer(kHeadLayer);
    // The head's reach: a tool's working end inside it is within range, over skin, hair and
    // beard alike. It takes no press and the tool's ray passes through it.
    engine::GameObject* reach = engine::GameObject::create("Reach", c.head);
    // The reach is a child object because it needs a tag and layer of its own, while the head
    // stays on the layer the tool's ray hits.
    reach->setTag(core::PieceTag::Player);
    reach->setLayer(kReachLayer);
    reach->addComponent<engine::SphereCollider>()->radius = kReachRadius;
    c.head->addComponent<engine::MeshCollider>()->setMesh(assets::head());
    c.head->addComponent<paint::PaintableTexture>();
    c.head->addComponent<paint::ChangeCounter>();
  }

  // The short layers: close-cropped hair and stubble drawn just over the skin.
  c.shortHair = engine::GameObject::create("paintableShortHair", c.head);
  // The shell reuses the head's own vertices, so unscaled it would lie on the skin's surface. A
  // scale of 1.04 lifts a point 10 cm from the centre by 4 mm.
  c.shortHair->transform().setLocalScale(glm::vec3(1.04f));
  addRenderer(c.shortHair, shortHairCap(), assets::hairMaterial());
  c.shortBeard = engine::GameObject::create("paintableShortBeard", c.head);
  c.shortBeard->transform().setLocalScale(glm::vec3(1.03f));
  addRenderer(c.shortBeard, shortBeardShell(), assets::hairMaterial());

  for (const layout::Region& r : layout::regions()) {
    const std::string group(r.group);
    engine::GameObject*& g = c.groups[group];
    // Several regions can share a group; the map slot starts null, so the group's object is made
    // by the first of them.
    if (!g) g = engine::GameObject::create(group, c.head);
    auto& list = c.pieces[{group, std::string(r.region)}];
    // `r` goes on by reference from layout::regions(), as placeOf needs.
    for (int i = 0; i < r.count; ++i) list.push_back(makePiece(g, r, i, playable));
  }
  return c;
}

// The model is const, but the scene objects it points to are changed. The short layers follow the
// level's flags for every type; the switch then settles groups, pieces and materials.
void dressFinishedLook(const Customer& model, const leveldata::LevelSpec& authored, int levelIndex) {
  auto groupOn = [&](const char* name, bool on) {
    // A group name the layout lacks is skipped.
    auto it = model.groups.find(name);
    if (it != model.groups.end()) it->second->setActive(on);
  };
  model.shortHair->setActive(authored.shortHair);
  model.shortBeard->setActive(authored.shortBeard);
  switch (authored.type) {
    case core::LevelType::HairCutting:
      // With neither short layer, all hair and beard groups stay on as built. With only short
      // hair, the head groups stay on and both beard groups go off.
      if (authored.shortHair || authored.shortBeard) {
        groupOn("longHeadHair", authored.shortHair), groupOn("smallHeadHair", authored.shortHair);
        groupOn("longBeardHair", authored.shortBeard), groupOn("smallBeardHair", authored.shortBeard);
      }
      // Cut pieces are switched off one by one, so the rest of their group still shows.
      for (engine::GameObject* p : model.select(authored.cut)) p->setActive(false);
      groupOn("faceMaskObject", false);
      break;
    case core::LevelType::Masking: {
      groupOn("longHeadHair", false), groupOn("smallHeadHair", false);
      groupOn("longBeardHair", false), groupOn("smallBeardHair", false);
      // A copy takes the level's mask colour, so the shared mask material keeps its own.
      auto mask = std::make_shared<engine::Material>(*assets::maskMaterial());
      mask->setColor(authored.maskColor);
      for (engine::GameObject* p : model.select(authored.mask))
        if (auto* r = p->getComponent<engine::MeshRenderer>()) {
          r->setMaterial(mask);
          // makePiece leaves patches undrawn, so only the ones the level masks appear; the patch
          // group itself is still on.
          r->setEnabled(true);
        }
      break;
    }
    case core::LevelType::Colour: {
      groupOn("longHeadHair", true), groupOn("smallHeadHair", false);
      groupOn("longBeardHair", false), groupOn("smallBeardHair", false);
      groupOn("faceMaskObject", false);
      // Levels past the palette's end wrap round: with six colours, level index 7 would take
      // colour 1.
      const auto colour = assets::hairColourMaterial(levelIndex % assets::paletteSize());
      for (engine::GameObject* p : model.select(authored.colour))
        if (auto* r = p->getComponent<engine::MeshRenderer>()) r->setMaterial(colour);
      break;
    }
    case core::LevelType::Tattoo: {
      groupOn("longHeadHair", true), groupOn("smallHeadHair", false);
      groupOn("longBeardHair", false), groupOn("smallBeardHair", false);
      groupOn("faceMaskObject", false);
      for (engine::GameObject* p : model.select(authored.hide)) p->setActive(false);
      auto skin = std::make_shared<engine::Material>(*assets::headMaterial());
      // The model wears the first listed design, or design 0 when the level lists none. The skin
      // is a copy, so other heads keep theirs.
      skin->setMainTexture(assets::tattooAfter(authored.tattoos.empty() ? 0 : authored.tattoos[0]));
      if (auto* r = model.head->getComponent<engine::MeshRenderer>()) r->setMaterial(skin);
      break;
    }
  }
}

}  // namespace salon

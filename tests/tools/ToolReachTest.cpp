// Every piece a level wants worked can be worked by putting the tool's drawn working end over
// it where it is drawn, on the wide screen and the phone's, without touching what must stay;
// the tattoo stencil takes ink where its lines show on the skin, however fast the tool comes
// off its rest.
#include <algorithm>
#include <cmath>
#include <optional>

#include "ToolFixture.h"
#include "content/assets/Textures.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Texture.h"
#include "tools/CameraLookPanel.h"

using engine::GameObject;

namespace {

// The screen sizes a player meets: the desktop window and the phone.
struct Layout {
  const char* name;
  int width, height;
};
constexpr Layout kLayouts[] = {{"wide", 1280, 720}, {"phone", 540, 960}};

constexpr float kClearShare = 0.045f;  // share of the screen's height kept between the end and a piece that stays

}  // namespace

class ToolReachTest : public ToolTest {
protected:
  // The screen points of an object's mesh, as the camera draws it (x, y, and its depth).
  std::vector<glm::vec3> projected(const GameObject& go) const {
    std::vector<glm::vec3> out;
    const auto* r = go.getComponent<engine::MeshRenderer>();
    if (!r || !r->mesh) return out;
    const glm::mat4 m = go.transform().localToWorldMatrix();
    for (const glm::vec3& v : *r->mesh->vertices) {
      const glm::vec3 s = GameManager::instance->gameCamera->worldToScreenPoint(glm::vec3(m * glm::vec4(v, 1.0f)));
      if (s.z > 0.0f) out.push_back(s);
    }
    return out;
  }
  // The skin the camera sees at a screen point, if any.
  std::optional<engine::RaycastHit> skinAt(const glm::vec2& p) {
    const engine::Ray ray = GameManager::instance->gameCamera->screenPointToRay(p);
    return engine.physics().raycast(ray.origin, ray.direction, 100.0f, mover().mask, false);
  }
  // Whether a point of a piece shows: no skin lies in front of it.
  bool shows(const glm::vec3& v) {
    const auto skin = skinAt(glm::vec2(v));
    return !skin || GameManager::instance->gameCamera->worldToScreenPoint(skin->point).z >= v.z - 0.03f;
  }
  float clear() const { return kClearShare * float(GameManager::instance->gameCamera->pixelHeight()); }
  // Whether a screen point keeps `margin` pixels from every point where a piece of `pieces`
  // shows, or will show (a patch of mask not yet on).
  bool clearOf(const glm::vec2& p, const std::vector<GameObject*>& pieces, float margin) {
    for (const GameObject* piece : pieces) {
      if (!piece->activeInHierarchy()) continue;
      for (const glm::vec3& v : projected(*piece))
        if (glm::distance(glm::vec2(v), p) < margin && shows(v)) return false;
    }
    return true;
  }
  // Where the tool's working end is drawn: the lowest point of its working part.
  glm::vec2 end() {
    GameObject* head = GameManager::instance->ToolStore->findChild("Swing")->findChild("Model")->findChild("Head");
    const auto& vertices = *head->getComponent<engine::MeshRenderer>()->mesh->vertices;
    float lowest = 1e9f;
    for (const glm::vec3& v : vertices) lowest = std::min(lowest, v.y);
    glm::vec3 sum(0.0f);
    int n = 0;
    for (const glm::vec3& v : vertices)
      if (v.y <= lowest + 0.001f) sum += v, ++n;
    return screenOf(head->transform().transformPoint(sum / float(n)));
  }
  // Slides the finger so that the drawn end comes onto `at`, aiming by where the end shows.
  void endTo(const glm::vec2& at, int frames = 10) {
    for (int i = frames; i >= 1; --i) {
      const glm::vec2 finger = input().mousePosition();
      input().pointerMove(finger + (at - end()) / float(i));
      step();
    }
    for (int i = 0; i < 3 && glm::distance(end(), at) > 1.0f; ++i) {
      input().pointerMove(input().mousePosition() + at - end());
      step();
    }
  }
  // Presses on the middle of the drawn handle of the tool at rest.
  void takeTool() {
    runFor(1.0);
    GameObject* handle = GameManager::instance->ToolStore->findChild("Swing")->findChild("Model")->findChild("Handle");
    glm::vec2 middle(0.0f);
    const std::vector<glm::vec3> body = projected(*handle);
    for (const glm::vec3& v : body) middle += glm::vec2(v) / float(body.size());
    input().pointerDown(middle);
    step();
    ASSERT_TRUE(mover().isHolding);
  }
  // Turns the look with a drag across the look panel, the tool at rest.
  void turnLook(float dx) {
    const float w = float(GameManager::instance->gameCamera->pixelWidth());
    const float h = float(GameManager::instance->gameCamera->pixelHeight());
    input().pointerDown({dx > 0 ? w * 0.1f : w * 0.9f, h * 0.5f});
    step();
    slide(input().mousePosition() + glm::vec2(dx, 0.0f), 40);
    lift();
    runFor(2.5);
  }
  // A point where the piece shows (over skin, if asked), clear of `kept`, and a bare spot beside
  // it clear of every piece in `all`, from which the end slides onto it touching nothing else.
  bool aimAt(const GameObject& piece, const std::vector<GameObject*>& kept, const std::vector<GameObject*>& all,
             bool overSkin, glm::vec2& target, glm::vec2& from) {
    std::vector<glm::vec3> points = projected(piece);
    glm::vec2 middle(0.0f);
    for (const glm::vec3& v : points) middle += glm::vec2(v) / float(points.size());
    std::sort(points.begin(), points.end(), [&](const glm::vec3& a, const glm::vec3& b) {
      const bool skinA = bool(skinAt(a)), skinB = bool(skinAt(b));
      return skinA != skinB ? skinA : glm::distance(glm::vec2(a), middle) < glm::distance(glm::vec2(b), middle);
    });
    const float c = clear();
    const float w = float(GameManager::instance->gameCamera->pixelWidth());
    const float h = float(GameManager::instance->gameCamera->pixelHeight());
    const auto onScreen = [&](const glm::vec2& p) {
      return p.x > 2 && p.y > 2 && p.x < w - 2 && p.y < h - 2 && p.y - mover().pointOffset.y > 2;
    };
    for (std::size_t i = 0; i < points.size(); i += 3) {
      const glm::vec3& v = points[i];
      if (!onScreen(v) || !shows(v) || (overSkin && !skinAt(v)) || !clearOf(v, kept, c)) continue;
      for (float r = 2.0f; r <= 5.0f; r += 1.0f)
        for (int k = 0; k < 12; ++k) {
          const float a = glm::two_pi<float>() * float(k) / 12.0f;
          const glm::vec2 s = glm::vec2(v) + r * c * glm::vec2(std::cos(a), std::sin(a));
          if (!onScreen(s) || !skinAt(s) || !clearOf(s, all, c)) continue;
          bool way = true;
          for (int t = 1; t <= 8 && way; ++t) way = clearOf(s + (glm::vec2(v) - s) * (float(t) / 8.0f), kept, c);
          if (!way) continue;
          target = v;
          from = s;
          return true;
        }
    }
    return false;
  }
  // Whether the tool has done its work on the piece.
  static bool worked(core::LevelType type, const GameObject& piece, const engine::Material* colour) {
    const auto* r = piece.getComponent<engine::MeshRenderer>();
    switch (type) {
      case core::LevelType::Masking: return r->enabled();
      case core::LevelType::Colour: return r->material() && r->material()->color() == colour->color();
      default: return !piece.activeInHierarchy();
    }
  }
};

// For every level and both screens the working end is put over each piece to be cut, masked or
// coloured where that piece is drawn: it is worked, and no piece that must stay is touched.
TEST_F(ToolReachTest, EveryPieceIsWorkedWhereItIsDrawnOnEveryScreen) {
  for (const Layout& layout : kLayouts)
    for (int index = 0; index < 20; ++index) {
      SCOPED_TRACE(std::string(layout.name) + " level " + std::to_string(index));
      engine.screen() = {layout.width, layout.height};
      GameManager& gm = play(index);
      const core::Level& level = gm.levels[std::size_t(index)];
      if (level.selectLevelType == core::LevelType::Tattoo) continue;
      runFor(2.1);
      if (on(gm.ColorSelection)) gm.SelectColour(0);
      switch (level.selectLevelType) {
        case core::LevelType::HairCutting: level.RazorNeed ? gm.SelectRazor() : gm.SelectTrimmer(); break;
        case core::LevelType::Masking: gm.SelectMaskPaste(); break;
        default: gm.SelectBrushTool(); break;
      }
      const auto& wanted = level.selectLevelType == core::LevelType::Colour ? level.ColouredHair : level.shouldBeDisabled;
      std::vector<GameObject*> targets, kept, all;
      for (const auto& p : wanted) targets.push_back(p.get());
      if (level.selectLevelType != core::LevelType::Colour)
        for (const auto& p : level.shouldBeKeptEnabled) kept.push_back(p.get());
      // The gauge runs on skin clear of every piece, so that what the end then reaches counts;
      // colouring a lock beside the one aimed at does no harm.
      if (level.selectLevelType != core::LevelType::Colour) all = targets;
      all.insert(all.end(), kept.begin(), kept.end());
      int turns = 0;
      for (GameObject* piece : targets) {
        if (worked(level.selectLevelType, *piece, level.RequiredColor.get())) continue;
        glm::vec2 target, from;
        // Where it shows over skin, turning the look round the head for it if need be; a lock
        // that shows only past the head's outline is taken there.
        while (!aimAt(*piece, kept, all, true, target, from) && turns < 12) {
          turnLook(250.0f);
          ++turns;
        }
        ASSERT_TRUE(aimAt(*piece, kept, all, true, target, from) || aimAt(*piece, kept, all, false, target, from))
            << piece->name() << " never shows clear of what stays";
        takeTool();
        endTo(from);
        runFor(1.0);
        ASSERT_TRUE(gauge().toolStarted);
        endTo(target, 8);
        step(2);
        EXPECT_TRUE(worked(level.selectLevelType, *piece, level.RequiredColor.get())) << piece->name();
        lift();
      }
      for (const GameObject* piece : kept) EXPECT_TRUE(piece->activeInHierarchy()) << piece->name() << " was cut";
      if (level.selectLevelType == core::LevelType::Masking) {
        for (const auto& p : level.shouldBeKeptEnabled)
          EXPECT_FALSE(p->getComponent<engine::MeshRenderer>()->enabled()) << p->name() << " took paste";
      }
    }
}

// On every tattoo level and both screens the tattoo tool, taken off its rest by its body and
// brought onto the skin in a few quick moves, inks the stencil where its lines show on the skin,
// dragged fast along the rows between them, until Finish shows.
TEST_F(ToolReachTest, TheStencilTakesInkWhereItShowsEvenFromAFastDragOffTheRest) {
  for (const Layout& layout : kLayouts)
    for (const int index : {0, 4, 9, 13, 17}) {
      SCOPED_TRACE(std::string(layout.name) + " level " + std::to_string(index));
      engine.screen() = {layout.width, layout.height};
      GameManager& gm = play(index);
      for (int i = 0; i < 40 && !on(gm.TattooSelectionPanel); ++i) runFor(0.25);
      ASSERT_TRUE(on(gm.TattooSelectionPanel));
      gm.SelectTattoo(0);
      gm.SelectTattooTool();
      const core::Level& level = gm.levels[std::size_t(index)];
      const engine::Texture& skin = *level.paintableTexture->texture();
      const engine::Texture& bare = *assets::headSkinTexture(skin.width());

      // The stencil as the camera shows it: skin whose colour is not the bare skin's.
      const glm::vec2 middle = screenOf(head().transform().position());
      const float reach = 0.45f * float(layout.height);
      std::vector<glm::vec2> stencil;
      for (float y = middle.y - reach; y <= middle.y + reach; y += 3.0f)
        for (float x = middle.x - reach; x <= middle.x + reach; x += 3.0f) {
          const auto hit = skinAt({x, y});
          if (!hit) continue;
          const int u = std::clamp(int(hit->textureCoord.x * float(skin.width())), 0, skin.width() - 1);
          const int v = std::clamp(int(hit->textureCoord.y * float(skin.height())), 0, skin.height() - 1);
          const glm::ivec3 d = glm::abs(glm::ivec3(glm::u8vec3(skin.getPixel(u, v))) - glm::ivec3(glm::u8vec3(bare.getPixel(u, v))));
          if (d.x + d.y + d.z > 24) stencil.push_back({x, y});
        }
      ASSERT_FALSE(stencil.empty()) << "no stencil shows";
      glm::vec2 lo(1e9f), hi(-1e9f);
      for (const glm::vec2& p : stencil) lo = glm::min(lo, p), hi = glm::max(hi, p);

      // Taken by its body and thrown onto the stencil in three moves.
      takeTool();
      const glm::vec2 first = stencil.front();
      for (int i = 0; i < 3; ++i) {
        input().pointerMove(input().mousePosition() + (first - end()) * 0.6f);
        step();
      }
      endTo(first, 2);
      runFor(1.0);
      ASSERT_TRUE(gauge().toolStarted);
      // Fast strokes, row after row, from the first line of the stencil to the last.
      const float row = 0.012f * float(layout.height);
      for (float y = hi.y; y >= lo.y && !on(gm.finishButton); y -= row) {
        float from = 1e9f, to = -1e9f;
        for (const glm::vec2& p : stencil)
          if (std::abs(p.y - y) <= row * 0.5f) from = std::min(from, p.x), to = std::max(to, p.x);
        for (float x = from; x <= to; x += 0.04f * float(layout.height)) endTo({x, y}, 1);
        if (from <= to) endTo({to, y}, 1);
      }
      runFor(0.5);
      EXPECT_TRUE(on(gm.finishButton)) << "painted " << gm.CurrentTatto << "%";
      lift();
    }
}

// The ring over the working end shows only while the tool is held within reach of the head, and
// it is drawn where the end is: a fixed small distance above the finger, on both screens.
TEST_F(ToolReachTest, TheRingMarksTheWorkingEndAFixedStepAboveTheFingerWhileHeldOnTheHead) {
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    engine.screen() = {layout.width, layout.height};
    GameManager& gm = play(1);
    gm.SelectTrimmer();
    GameObject* ring = gm.ToolStore->findChild("ContactMarker");
    ASSERT_NE(ring, nullptr);
    takeTool();
    EXPECT_FALSE(ring->activeInHierarchy()) << "held off the head";
    slide(screenOf(head().transform().position()));
    step(2);  // the tool is placed with the physics steps, which do not come every frame
    EXPECT_TRUE(ring->activeInHierarchy());
    const glm::vec2 finger = input().mousePosition();
    EXPECT_LT(glm::distance(end(), finger + glm::vec2(0.0f, 60.0f)), 1.0f);
    std::vector<glm::vec3> drawnRing = projected(*ring);
    glm::vec2 middle(0.0f);
    for (const glm::vec3& v : drawnRing) middle += glm::vec2(v) / float(drawnRing.size());
    EXPECT_LT(glm::distance(middle, end()), 3.0f);
    lift();
    EXPECT_FALSE(ring->activeInHierarchy()) << "let go";
  }
}

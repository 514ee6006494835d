#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "../engine/EngineFixture.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Texture.h"
#include "platform/engine/UI.h"
#include "platform/packages/painting/ChangeCounter.h"
#include "platform/packages/painting/ChangeCounterText.h"
#include "platform/packages/painting/PaintSphere.h"
#include "platform/packages/painting/PaintableTexture.h"

using engine::GameObject;
using engine::Texture;
using paint::ChangeCounter;
using paint::PaintableTexture;
using paint::PaintSphere;

namespace {

using Picture = std::shared_ptr<Texture>;

// A picture of seeded random colours; alpha random too unless `alpha` is given.
Picture noise(int w, int h, std::mt19937& rng, int alpha = -1) {
  auto t = std::make_shared<Texture>("noise", w, h);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->setPixel(x, y, glm::u8vec4(byte(rng), byte(rng), byte(rng), alpha < 0 ? byte(rng) : alpha));
  return t;
}

Picture filled(int w, int h, glm::u8vec4 colour) { return std::make_shared<Texture>("plain", w, h, colour); }

// Texture coordinate of a pixel's centre.
glm::vec2 uvOf(const Texture& t, float x, float y) { return {(x + 0.5f) / float(t.width()), (y + 0.5f) / float(t.height())}; }

// Mask pixels whose colour is within `threshold` of the target, counted the plain way.
int plainCount(const Texture& painted, const Texture& target, int threshold) {
  int n = 0;
  for (int y = 0; y < painted.height(); ++y)
    for (int x = 0; x < painted.width(); ++x) {
      const glm::u8vec4 p = painted.getPixel(x, y), t = target.getPixel(x, y);
      const int worst = std::max({std::abs(p.r - t.r), std::abs(p.g - t.g), std::abs(p.b - t.b)});
      n += t.a > 127 && worst <= threshold ? 1 : 0;
    }
  return n;
}

}  // namespace

// The tattoo level in small: a skin that takes paint and counts, and a tool with a paint sphere.
class PaintingTest : public EngineTest {
protected:
  void SetUp() override {
    skinObject = GameObject::create("skin");
    skin = skinObject->addComponent<PaintableTexture>();
    counter = skinObject->addComponent<ChangeCounter>();
    sphere = GameObject::create("tool")->addComponent<PaintSphere>();
  }
  // Every pixel of `painted` that is not `expected` at the same place, as "x,y".
  static std::vector<std::string> differences(const Texture& painted, const std::function<glm::u8vec4(int, int)>& expected) {
    std::vector<std::string> out;
    for (int y = 0; y < painted.height(); ++y)
      for (int x = 0; x < painted.width(); ++x)
        if (painted.getPixel(x, y) != expected(x, y)) out.push_back(std::to_string(x) + "," + std::to_string(y));
    return out;
  }

  std::mt19937 rng{20240611};         // seeded: every run paints the same strokes
  GameObject* skinObject = nullptr;   // carries the paintable texture and the counter
  PaintableTexture* skin = nullptr;   // painted picture
  ChangeCounter* counter = nullptr;   // follows the painting
  PaintSphere* sphere = nullptr;      // the tool's brush
};

TEST_F(PaintingTest, HardStampCopiesTheSourceInsideTheRadiusOnlyAndNeverWraps) {
  struct Case {
    float radius, x, y;  // brush radius and centre pixel (may lie off the picture)
  };
  const Case cases[] = {{0.0f, 10, 10}, {1.0f, 10, 10},  {5.5f, 20, 17},  {24.0f, 30, 20}, {7.0f, 0, 0},
                        {7.0f, 60, 44}, {9.0f, -4, 20},  {9.0f, 20, 50},  {3.0f, -9, -9}, {200.0f, 5, 5}};
  const Picture start = noise(61, 45, rng), source = noise(61, 45, rng);
  sphere->setSourceTexture(source);
  sphere->hardness = 1.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE("radius " + std::to_string(c.radius) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    skin->startFrom(start);
    sphere->radius = c.radius;
    skin->texture()->takeChanges();
    const bool inside = c.x > -c.radius - 1 && c.x < 61 + c.radius && c.y > -c.radius - 1 && c.y < 45 + c.radius;
    EXPECT_EQ(sphere->paintAt(*skin, uvOf(*start, c.x, c.y)), inside);
    const auto expected = [&](int x, int y) {
      const float dx = float(x) - c.x, dy = float(y) - c.y;
      if (dx * dx + dy * dy > c.radius * c.radius) return start->getPixel(x, y);
      const glm::u8vec4 s = source->getPixel(x, y);
      return glm::u8vec4(s.r, s.g, s.b, start->getPixel(x, y).a);  // the skin keeps its own alpha
    };
    EXPECT_THAT(differences(*skin->texture(), expected), ::testing::IsEmpty());
    // The renderer is told about a rectangle holding every pixel that changed.
    const engine::PixelRect changed = skin->texture()->takeChanges();
    for (int y = 0; y < 45; ++y)
      for (int x = 0; x < 61; ++x)
        if (skin->texture()->getPixel(x, y) != start->getPixel(x, y)) {
          ASSERT_TRUE(x >= changed.x && x < changed.x + changed.width && y >= changed.y && y < changed.y + changed.height);
        }
  }
}

TEST_F(PaintingTest, CopyAlphaTakesTheSourceAlphaToo) {
  const Picture start = noise(16, 16, rng, 255), source = noise(16, 16, rng);
  skin->startFrom(start);
  sphere->setSourceTexture(source);
  sphere->hardness = 1.0f;
  sphere->copyAlpha = true;
  sphere->radius = 3.0f;
  sphere->paintAt(*skin, uvOf(*start, 8, 8));
  EXPECT_EQ(skin->texture()->getPixel(8, 8), source->getPixel(8, 8));
  EXPECT_EQ(skin->texture()->getPixel(8, 12), start->getPixel(8, 12));
}

TEST_F(PaintingTest, SoftEdgeFadesFromTheSourceToTheSkin) {
  skin->startFrom(filled(64, 8, {0, 0, 0, 255}));
  sphere->setSourceTexture(filled(64, 8, {255, 255, 255, 255}));
  sphere->radius = 20.0f;
  sphere->hardness = 0.25f;
  sphere->paintAt(*skin, uvOf(*skin->texture(), 30, 4));
  const Texture& t = *skin->texture();
  // Full strength in the core, falling off steadily to nothing at the radius.
  for (int dx = 0; dx <= 5; ++dx) EXPECT_EQ(t.getPixel(30 + dx, 4).r, 255) << dx;
  for (int dx = 6; dx <= 20; ++dx) EXPECT_LE(t.getPixel(30 + dx, 4).r, t.getPixel(29 + dx, 4).r) << dx;
  EXPECT_GT(t.getPixel(43, 4).r, 20);
  EXPECT_LT(t.getPixel(43, 4).r, 235);
  EXPECT_EQ(t.getPixel(30 - 13, 4), t.getPixel(30 + 13, 4));  // round, not lopsided
  EXPECT_EQ(t.getPixel(51, 4).r, 0);
}

TEST_F(PaintingTest, LightStampsBlendPartWayAndStillArriveAtTheSource) {
  const glm::u8vec4 dark{10, 200, 90, 255}, ink{250, 0, 93, 255};
  skin->startFrom(filled(8, 8, dark));
  sphere->setSourceTexture(filled(8, 8, ink));
  sphere->hardness = 1.0f;
  sphere->radius = 2.0f;
  sphere->opacity = 0.5f;
  sphere->paintAt(*skin, {0.5f, 0.5f});
  const glm::u8vec4 half = skin->texture()->getPixel(4, 4);
  EXPECT_NEAR(half.r, 130, 1);
  EXPECT_NEAR(half.g, 100, 1);
  EXPECT_NEAR(half.b, 92, 1);
  // Steps round up, so even a faint brush reaches the picture instead of stalling near it.
  sphere->opacity = 0.01f;
  for (int i = 0; i < 300; ++i) sphere->paintAt(*skin, {0.5f, 0.5f});
  EXPECT_EQ(skin->texture()->getPixel(4, 4), ink);
}

TEST_F(PaintingTest, CounterMatchesAFullRecountAfterThousandsOfRandomStrokes) {
  // Odd sizes leave short row ends; strokes run off every edge.
  const int w = 97, h = 83;
  const Picture target = noise(w, h, rng);
  auto nearTarget = std::make_shared<Texture>("near", w, h);  // the right tattoo, give or take the threshold
  std::uniform_int_distribution<int> wobble(-11, 11);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const glm::ivec4 t(target->getPixel(x, y));
      nearTarget->setPixel(x, y, glm::u8vec4(glm::clamp(t + glm::ivec4(wobble(rng), wobble(rng), wobble(rng), 0), 0, 255)));
    }
  const Picture sources[] = {target, nearTarget, noise(w, h, rng), noise(31, 17, rng)};
  counter->setTarget(target);
  skin->startFrom(noise(w, h, rng));
  std::uniform_real_distribution<float> unit(0.0f, 1.0f), spot(-0.25f, 1.25f);
  for (int stroke = 1; stroke <= 3000; ++stroke) {
    sphere->setSourceTexture(sources[stroke % 4 == 0 ? 2 + stroke / 4 % 2 : stroke % 2]);
    sphere->radius = unit(rng) * 30.0f;
    sphere->hardness = unit(rng);
    sphere->opacity = unit(rng) < 0.3f ? 1.0f : unit(rng);
    const glm::vec2 from(spot(rng), spot(rng));
    const glm::vec2 to = from + glm::vec2(unit(rng) - 0.5f, unit(rng) - 0.5f) * 0.2f;
    sphere->paintAt(*skin, from);
    sphere->paintLine(*skin, from, to);
    if (stroke % 500 == 0) counter->setThreshold(stroke % 1000 == 0 ? 8 : 3);
    if (stroke % 250 == 0) {
      SCOPED_TRACE("after stroke " + std::to_string(stroke));
      const int followed = counter->matchingPixels();
      ASSERT_EQ(followed, plainCount(*skin->texture(), *target, counter->threshold()));
      counter->recount();
      ASSERT_EQ(counter->matchingPixels(), followed);
    }
  }
  EXPECT_GT(counter->matchingPixels(), 0);
  EXPECT_LT(counter->matchingPixels(), counter->maskPixels());
}

TEST_F(PaintingTest, WhichPixelsCount) {
  struct Case {
    glm::u8vec4 target, painted;
    int threshold;
    bool counts;
  };
  const Case cases[] = {
      {{100, 100, 100, 255}, {100, 100, 100, 255}, 8, true},
      {{100, 100, 100, 255}, {108, 92, 100, 0}, 8, true},      // at the threshold; painted alpha is ignored
      {{100, 100, 100, 255}, {100, 100, 109, 255}, 8, false},  // one past it in one channel
      {{100, 100, 100, 255}, {100, 100, 101, 255}, 0, false},
      {{3, 252, 0, 255}, {0, 255, 8, 255}, 8, true},           // bounds clamp at black and white
      {{3, 252, 0, 255}, {0, 255, 9, 255}, 8, false},
      {{0, 0, 0, 255}, {255, 255, 255, 255}, 255, true},
      {{100, 100, 100, 128}, {100, 100, 100, 255}, 8, true},   // alpha above 127 is mask
      {{100, 100, 100, 127}, {100, 100, 100, 255}, 8, false},  // alpha 127 is not
      {{0, 0, 0, 0}, {0, 0, 0, 0}, 255, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
    // Five pixels: one column is wanted as the case says, the others are unmasked and already right.
    auto target = filled(5, 1, {c.painted.r, c.painted.g, c.painted.b, 0});
    target->setPixel(2, 0, c.target);
    auto painted = filled(5, 1, c.painted);
    skin->startFrom(painted);
    counter->setThreshold(c.threshold);
    counter->setTarget(target);
    EXPECT_EQ(counter->maskPixels(), c.target.a > 127 ? 1 : 0);
    EXPECT_EQ(counter->matchingPixels(), c.counts ? 1 : 0);
    EXPECT_FLOAT_EQ(counter->percentage(), c.counts ? 100.0f : 0.0f);
  }
}

TEST_F(PaintingTest, RevealingTheWholeTattooReadsAHundredInTheText) {
  // A ring-shaped tattoo on a 200 x 120 skin, revealed with a soft brush swept back and forth.
  auto tattoo = filled(200, 120, {0, 0, 0, 0});
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 200; ++x) {
      const float d = glm::length(glm::vec2(float(x) - 100.0f, float(y) - 60.0f));
      if (d > 20.0f && d < 50.0f) tattoo->setPixel(x, y, {40, 10, 120, 255});
    }
  skin->startFrom(filled(200, 120, {230, 180, 160, 255}));
  counter->setTarget(tattoo);
  sphere->setSourceTexture(tattoo);
  sphere->radius = 12.0f;
  GameObject* label = GameObject::create("CurrentTattoText");
  auto* text = label->addComponent<engine::Text>();
  auto* shown = label->addComponent<paint::ChangeCounterText>();
  shown->counter = counter;
  step();
  EXPECT_EQ(text->text, "0");
  for (float y = 0.0f; y <= 1.0f; y += 0.04f) sphere->paintLine(*skin, {0.0f, y}, {1.0f, y});
  EXPECT_EQ(counter->matchingPixels(), counter->maskPixels());
  EXPECT_FLOAT_EQ(counter->percentage(), 100.0f);
  step();
  EXPECT_EQ(text->text, "100");
  std::string error;
  EXPECT_EQ(engine::reflect::print(engine::reflect::resolve("ChangeCounter.percentage", error)), "100") << error;
}

TEST_F(PaintingTest, TextShowsWholePercentRoundedDownOnlyWhenItChanges) {
  auto target = filled(3, 1, {50, 50, 50, 255});  // three mask pixels: thirds
  skin->startFrom(filled(3, 1, {50, 50, 50, 255}));
  skin->texture()->setPixel(1, 0, {0, 0, 0, 255});
  skin->texture()->setPixel(2, 0, {0, 0, 0, 255});
  counter->setTarget(target);
  auto* text = skinObject->addComponent<engine::Text>();
  auto* shown = skinObject->addComponent<paint::ChangeCounterText>();
  shown->counter = counter;
  shown->format = "{0}%";
  step();
  EXPECT_EQ(text->text, "33%");
  text->text = "left alone";  // nothing changed, so nothing is written
  step(3);
  EXPECT_EQ(text->text, "left alone");
  sphere->setSourceTexture(target);
  sphere->hardness = 1.0f;
  sphere->radius = 0.0f;
  sphere->paintAt(*skin, uvOf(*target, 1, 0));
  step();
  EXPECT_EQ(text->text, "66%");
  shown->format = "{0} of 100, {0}";
  step();
  EXPECT_EQ(text->text, "66 of 100, 66");
}

TEST_F(PaintingTest, StartingAgainRestoresThePictureAndRecounts) {
  const Picture tattoo = noise(40, 30, rng, 255);
  // The counter may wake before the picture exists, and the target may differ in size.
  skin->startFrom(filled(40, 30, {0, 0, 0, 255}));
  auto bigTarget = std::make_shared<Texture>("big", 80, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) bigTarget->setPixel(x, y, tattoo->getPixel(x / 2, y / 2));
  counter->setTarget(bigTarget);
  EXPECT_EQ(counter->maskPixels(), 40 * 30);
  EXPECT_EQ(counter->matchingPixels(), plainCount(*skin->texture(), *tattoo, 8));
  // A source of another size is read at the same place on the skin.
  auto smallSource = std::make_shared<Texture>("small", 20, 15);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) smallSource->setPixel(x, y, tattoo->getPixel(2 * x + 1, 2 * y + 1));
  sphere->setSourceTexture(smallSource);
  sphere->hardness = 1.0f;
  sphere->radius = 100.0f;
  sphere->paintAt(*skin, {0.5f, 0.5f});
  EXPECT_EQ(skin->texture()->getPixel(7, 9), tattoo->getPixel(7, 9));
  EXPECT_EQ(counter->matchingPixels(), plainCount(*skin->texture(), *tattoo, 8));
  EXPECT_GT(counter->matchingPixels(), 40 * 30 / 5);

  const std::shared_ptr<Texture> live = skin->texture();
  skin->reset();
  EXPECT_EQ(skin->texture(), live);  // same size: the renderer keeps its texture
  EXPECT_EQ(skin->texture()->getPixel(7, 9), glm::u8vec4(0, 0, 0, 255));
  EXPECT_EQ(counter->matchingPixels(), plainCount(*skin->texture(), *tattoo, 8));
  skin->startFrom(tattoo);
  EXPECT_EQ(counter->matchingPixels(), 40 * 30);
}

TEST_F(PaintingTest, RayFromTheToolPaintsTheHeadAtTheHitTextureCoordinate) {
  // A head stand-in: one quad facing the tool, turned and scaled, uv (0,0) at its lower left.
  auto mesh = std::make_shared<engine::Mesh>();
  *mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  *mesh->indices = {0, 1, 2, 0, 2, 3};
  skinObject->transform().setPosition({0.0f, 1.5f, 2.0f});
  skinObject->transform().setLocalScale({2.0f, 1.0f, 1.0f});
  auto* renderer = skinObject->addComponent<engine::MeshRenderer>();
  renderer->mesh = mesh;
  skinObject->setActive(false);  // the collider enters the world once it has its mesh
  skinObject->addComponent<engine::MeshCollider>()->mesh = mesh;
  skinObject->setActive(true);
  GameObject* box = GameObject::create("chair");
  box->transform().setPosition({0.0f, -5.0f, 2.0f});
  box->addComponent<engine::BoxCollider>();

  const Picture start = filled(64, 32, {200, 160, 150, 255}), ink = filled(64, 32, {20, 20, 90, 255});
  skin->startFrom(start);
  EXPECT_EQ(renderer->material()->mainTexture(), skin->texture());
  sphere->setSourceTexture(ink);
  sphere->radius = 2.0f;
  sphere->hardness = 1.0f;
  // World (1, 2) on a quad 4 wide and 2 high centred at (0, 1.5): uv (0.75, 0.75).
  const auto hit = engine.physics().raycast({1.0f, 2.0f, -3.0f}, {0, 0, 1}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->textureCoord.x, 0.75f, 1e-4f);
  EXPECT_NEAR(hit->textureCoord.y, 0.75f, 1e-4f);
  EXPECT_TRUE(sphere->paintHit(*hit));
  EXPECT_EQ(skin->texture()->getPixel(48, 24), ink->getPixel(48, 24));
  EXPECT_EQ(skin->texture()->getPixel(44, 24), start->getPixel(44, 24));

  // A drag fills in between nearby hits (8 pixels apart here); a jump past the bridge limit
  // (a seam) stamps afresh; a hit on something unpaintable paints nothing.
  const auto near = engine.physics().raycast({0.5f, 2.0f, -3.0f}, {0, 0, 1}, 20.0f);
  const auto far = engine.physics().raycast({-1.5f, 2.0f, -3.0f}, {0, 0, 1}, 20.0f);
  ASSERT_TRUE(near && far);
  EXPECT_TRUE(sphere->dragHit(*hit));
  EXPECT_TRUE(sphere->dragHit(*near));
  for (int x = 40; x <= 48; ++x) EXPECT_EQ(skin->texture()->getPixel(x, 24), ink->getPixel(x, 24)) << x;
  EXPECT_TRUE(sphere->dragHit(*far));
  EXPECT_EQ(skin->texture()->getPixel(8, 24), ink->getPixel(8, 24));
  EXPECT_EQ(skin->texture()->getPixel(24, 24), start->getPixel(24, 24));
  const auto chair = engine.physics().raycast({0.0f, -5.0f, -3.0f}, {0, 0, 1}, 20.0f);
  ASSERT_TRUE(chair);
  EXPECT_FALSE(sphere->paintHit(*chair));
  EXPECT_FALSE(sphere->dragHit(*chair));
}

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "../engine/EngineFixture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Texture.h"
#include "render/MirrorReflection.h"
#include "render/ObliqueProjection.h"
#include "render/RenderContext.h"
#include "render/Skybox.h"

using engine::Camera;
using engine::GameObject;
using render::MirrorReflection;

namespace {

constexpr float kEps = 1e-4f;

// A renderer that records every camera it is asked to draw, with the state it saw.
class RecordingContext : public render::RenderContext {
public:
  struct Render {
    Camera* camera = nullptr;            // what was drawn
    glm::mat4 worldToCamera{1.0f};       // its view then
    glm::mat4 projection{1.0f};          // its projection then
    glm::vec3 position{0.0f};            // where it stood then
    glm::vec3 euler{0.0f};               // how it was turned then
    bool invertCulling = false;          // face culling then
    int pixelLights = -1;                // per-pixel lights then
    std::uint32_t cullingMask = 0;       // layers drawn
    std::shared_ptr<engine::RenderTexture> target;  // where it drew
    bool insideRendering = false;        // the mirrors' guard then
  };

  std::vector<Render> renders;          // every draw asked for, in order
  std::function<void()> duringRender;   // runs inside each draw (a mirror seen in the reflection)

  void render(Camera& camera) override {
    renders.push_back(Render{&camera, camera.worldToCameraMatrix(), camera.projectionMatrix(),
                             camera.transform().position(), camera.transform().eulerAngles(), invertCulling,
                             pixelLightCount, camera.cullingMask, camera.targetTexture,
                             MirrorReflection::insideRendering()});
    Camera* interrupted = enter(&camera);
    if (duringRender) duringRender();
    leave(interrupted);
  }
  // `viewer` is about to draw the mirror's object.
  void draw(Camera& viewer, engine::Component& mirror) {
    Camera* interrupted = enter(&viewer);
    mirror.onWillRenderObject();
    leave(interrupted);
  }
};

// A quad on the back wall facing the room (-Z), its up axis turned onto -Z, and a camera
// in the room looking at it.
class MirrorTest : public EngineTest {
protected:
  MirrorTest() {
    GameObject* wall = GameObject::create("Mirror");
    wall->transform().setPosition({0.5f, 1.5f, 2.0f});
    wall->transform().setEulerAngles({-90.0f, 0.0f, 0.0f});
    renderer = wall->addComponent<engine::MeshRenderer>();
    auto mesh = std::make_shared<engine::Mesh>();
    *mesh->vertices = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    *mesh->indices = {0, 1, 2, 0, 2, 3};
    renderer->mesh = mesh;
    glass = std::make_shared<engine::Material>("glass", "Mirror");
    glass->setRenderTexture("_ReflectionTex", nullptr);
    renderer->setMaterial(glass);
    mirror = wall->addComponent<MirrorReflection>();
    viewer = makeCamera("Viewer", {0.2f, 1.4f, -2.0f}, {5.0f, 10.0f, 0.0f});
  }

  Camera* makeCamera(const std::string& name, const glm::vec3& at, const glm::vec3& euler) {
    GameObject* go = GameObject::create(name);
    go->transform().setPosition(at);
    go->transform().setEulerAngles(euler);
    auto* cam = go->addComponent<Camera>();
    cam->fieldOfView = 50.0f;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 40.0f;
    return cam;
  }

  // Normalised depth of a world point in the recorded reflection draw: below -1 is clipped by
  // the near plane.
  static float depthInReflection(const RecordingContext::Render& r, const glm::vec3& world) {
    const glm::vec4 clip = r.projection * r.worldToCamera * glm::vec4(world, 1.0f);
    return clip.z / clip.w;
  }

  RecordingContext context;                       // the renderer drawing
  engine::MeshRenderer* renderer = nullptr;       // the mirror's renderer
  std::shared_ptr<engine::Material> glass;        // the mirror's material
  MirrorReflection* mirror = nullptr;             // the component under test
  Camera* viewer = nullptr;                       // the camera looking at the mirror
};

TEST(MirrorMath, PointAndItsReflectionAreSymmetricAboutThePlane) {
  const glm::vec3 normals[] = {{0, 1, 0}, {0, 0, -1}, glm::normalize(glm::vec3(1, 2, -3)), {-1, 0, 0}};
  const float offsets[] = {0.0f, -1.57f, 2.3f};
  const glm::vec3 points[] = {{0, 0, 0}, {1.5f, -2, 0.25f}, {-3, 4, 7}};
  for (const glm::vec3& n : normals)
    for (const float d : offsets) {
      const glm::mat4 r = MirrorReflection::CalculateReflectionMatrix(glm::vec4(n, d));
      for (const glm::vec3& p : points) {
        const glm::vec3 q = glm::vec3(r * glm::vec4(p, 1.0f));
        // The middle of the pair lies on the plane and the pair's line is the plane's normal.
        EXPECT_NEAR(glm::dot(n, (p + q) * 0.5f) + d, 0.0f, kEps);
        EXPECT_NEAR(glm::length(glm::cross(q - p, n)), 0.0f, kEps);
        // Twice reflected is back where it was.
        const glm::vec3 back = glm::vec3(r * glm::vec4(q, 1.0f));
        EXPECT_NEAR(glm::distance(back, p), 0.0f, kEps);
      }
      // A point on the plane stays put.
      const glm::vec3 on = -d * n;
      EXPECT_NEAR(glm::distance(glm::vec3(r * glm::vec4(on, 1.0f)), on), 0.0f, kEps);
    }
}

TEST(MirrorMath, ObliqueProjectionPutsTheNearPlaneOnTheClipPlane) {
  const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f);
  // Planes in view space (looking down -Z), kept side positive: tilted, and square on.
  const glm::vec4 planes[] = {glm::vec4(glm::normalize(glm::vec3(0.3f, -0.2f, -1.0f)), -4.0f),
                              glm::vec4(0.0f, 0.0f, -1.0f, -2.0f)};
  for (const glm::vec4& plane : planes) {
    const glm::mat4 oblique = render::obliqueProjection(projection, plane);
    const glm::vec3 n(plane);
    const glm::vec3 base = -plane.w * n;
    const glm::vec3 along = glm::normalize(glm::cross(n, glm::vec3(0, 1, 0)));
    for (const float s : {-0.5f, 0.0f, 0.7f}) {
      const glm::vec3 onPlane = base + along * s;
      const glm::vec4 c = oblique * glm::vec4(onPlane, 1.0f);
      EXPECT_NEAR(c.z / c.w, -1.0f, 1e-3f);
      const glm::vec4 kept = oblique * glm::vec4(onPlane + n * 0.5f, 1.0f);
      const glm::vec4 cut = oblique * glm::vec4(onPlane - n * 0.5f, 1.0f);
      EXPECT_GT(kept.z / kept.w, -1.0f);
      EXPECT_LT(cut.z / cut.w, -1.0f);
      // Across the picture nothing moves: only depth is bent.
      const glm::vec4 plain = projection * glm::vec4(onPlane, 1.0f);
      EXPECT_NEAR(c.x / c.w, plain.x / plain.w, kEps);
      EXPECT_NEAR(c.y / c.w, plain.y / plain.w, kEps);
    }
  }
  // A plane with no normal cannot bound the view: the projection stays as it was.
  EXPECT_EQ(render::obliqueProjection(projection, glm::vec4(0.0f)), projection);
}

TEST_F(MirrorTest, CameraSpacePlaneIsTheOffsetPlaneInTheCamerasSpace) {
  const glm::vec3 p(0.5f, 1.5f, 2.0f), n(0, 0, -1);
  const glm::vec4 plane = mirror->CameraSpacePlane(*viewer, p, n, 1.0f);
  const glm::mat4 w = viewer->worldToCameraMatrix();
  const auto side = [&](const glm::vec3& world) { return glm::dot(plane, w * glm::vec4(world, 1.0f)); };
  EXPECT_NEAR(side(p + n * mirror->m_ClipPlaneOffset), 0.0f, kEps);
  EXPECT_NEAR(side(p + n * 1.0f), 1.0f - mirror->m_ClipPlaneOffset, kEps);
  EXPECT_NEAR(mirror->CameraSpacePlane(*viewer, p, n, -1.0f).x, -plane.x, kEps);
  // No normal: no direction either.
  const glm::vec4 none = mirror->CameraSpacePlane(*viewer, p, glm::vec3(0.0f), 1.0f);
  EXPECT_EQ(glm::vec3(none), glm::vec3(0.0f));
}

TEST_F(MirrorTest, FirstDrawMakesTheTextureAndReflectionCameraAndRendersOnce) {
  context.pixelLightCount = 4;
  mirror->m_ReflectLayers = 0x5u;
  context.draw(*viewer, *mirror);

  ASSERT_EQ(context.renders.size(), 1u);
  const auto& r = context.renders[0];
  const std::shared_ptr<engine::RenderTexture>& tex = mirror->reflectionTexture();
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width, 256);
  EXPECT_EQ(tex->height, 256);
  EXPECT_EQ(tex->depth, 16);
  EXPECT_TRUE(tex->isPowerOfTwo);
  EXPECT_THAT(tex->name, ::testing::MatchesRegex("__MirrorReflection[0-9]+"));
  EXPECT_EQ(glass->getRenderTexture("_ReflectionTex"), tex);

  Camera* reflection = mirror->reflectionCameraFor(*viewer);
  ASSERT_NE(reflection, nullptr);
  EXPECT_EQ(r.camera, reflection);
  EXPECT_FALSE(reflection->enabled());
  EXPECT_THAT(reflection->gameObject().name(), ::testing::MatchesRegex("Mirror Refl Camera id[0-9]+ for [0-9]+"));
  EXPECT_NE(reflection->gameObject().getComponent<render::Skybox>(), nullptr);
  EXPECT_EQ(r.target, tex);
  EXPECT_EQ(r.cullingMask, 0x5u);
  EXPECT_EQ(reflection->fieldOfView, viewer->fieldOfView);
  EXPECT_EQ(reflection->farClipPlane, viewer->farClipPlane);

  // While it draws: faces swapped, lights per vertex, the guard up; all put back after.
  EXPECT_TRUE(r.invertCulling);
  EXPECT_EQ(r.pixelLights, 0);
  EXPECT_TRUE(r.insideRendering);
  EXPECT_FALSE(context.invertCulling);
  EXPECT_EQ(context.pixelLightCount, 4);
  EXPECT_FALSE(MirrorReflection::insideRendering());

  // It stood at the viewer's mirrored place with no pitch, then went back to the viewer's place.
  const glm::vec3 v = viewer->transform().position();
  const float planeZ = 2.0f - mirror->m_ClipPlaneOffset;
  EXPECT_NEAR(glm::distance(r.position, glm::vec3(v.x, v.y, 2.0f * planeZ - v.z)), 0.0f, kEps);
  EXPECT_NEAR(r.euler.x, 0.0f, 1e-3f);
  EXPECT_NEAR(r.euler.y, viewer->transform().eulerAngles().y, 1e-3f);
  EXPECT_NEAR(glm::distance(reflection->transform().position(), v), 0.0f, kEps);

  // Drawn again: the same texture and camera.
  context.draw(*viewer, *mirror);
  EXPECT_EQ(mirror->reflectionTexture(), tex);
  EXPECT_EQ(mirror->reflectionCameraCount(), 1u);
}

TEST_F(MirrorTest, KeptPixelLightsWhenAsked) {
  mirror->m_DisablePixelLights = false;
  context.pixelLightCount = 3;
  context.draw(*viewer, *mirror);
  ASSERT_EQ(context.renders.size(), 1u);
  EXPECT_EQ(context.renders[0].pixelLights, 3);
}

TEST_F(MirrorTest, ReflectionShowsOnlyWhatIsInFrontOfThePlanePastTheOffset) {
  context.draw(*viewer, *mirror);
  ASSERT_EQ(context.renders.size(), 1u);
  const glm::vec3 centre(0.5f, 1.5f, 2.0f), normal(0, 0, -1);
  struct Case {
    float distance;  // along the normal from the glass
    bool shown;      // not cut by the near plane
  };
  for (const Case c : {Case{-0.5f, false}, Case{0.0f, false}, Case{0.05f, false}, Case{0.1f, true}, Case{1.5f, true}})
    EXPECT_EQ(depthInReflection(context.renders[0], centre + normal * c.distance) > -1.0f, c.shown)
        << "at " << c.distance << " in front of the glass";
  EXPECT_NEAR(depthInReflection(context.renders[0], centre + normal * mirror->m_ClipPlaneOffset), -1.0f, 1e-3f);
}

TEST_F(MirrorTest, FlipYAxisMirrorsTheOtherSide) {
  // The viewer goes behind the wall and the glass faces it there.
  mirror->flipYAxis = true;
  viewer->transform().setPosition({0.2f, 1.4f, 6.0f});
  viewer->transform().setEulerAngles({5.0f, 190.0f, 0.0f});
  context.draw(*viewer, *mirror);
  ASSERT_EQ(context.renders.size(), 1u);
  const glm::vec3 centre(0.5f, 1.5f, 2.0f), flipped(0, 0, 1);
  EXPECT_GT(depthInReflection(context.renders[0], centre + flipped * 1.0f), -1.0f);
  EXPECT_LT(depthInReflection(context.renders[0], centre - flipped * 1.0f), -1.0f);
  EXPECT_LT(depthInReflection(context.renders[0], centre + flipped * 0.05f), -1.0f);
}

TEST_F(MirrorTest, TextureSizeChangeMakesANewTextureForTheMaterial) {
  context.draw(*viewer, *mirror);
  const auto first = mirror->reflectionTexture();
  mirror->m_TextureSize = 128;
  context.draw(*viewer, *mirror);
  const auto second = mirror->reflectionTexture();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->width, 128);
  EXPECT_EQ(glass->getRenderTexture("_ReflectionTex"), second);
  EXPECT_EQ(context.renders.back().target, second);
  EXPECT_EQ(mirror->reflectionCameraCount(), 1u);
}

TEST_F(MirrorTest, EachViewerGetsItsOwnCameraAndTheTextureIsShared) {
  Camera* other = makeCamera("Other", {-1.0f, 1.6f, -1.0f}, {0.0f, 20.0f, 0.0f});
  context.draw(*viewer, *mirror);
  const auto tex = mirror->reflectionTexture();
  context.draw(*other, *mirror);
  EXPECT_EQ(mirror->reflectionCameraCount(), 2u);
  ASSERT_EQ(context.renders.size(), 2u);
  EXPECT_NE(context.renders[0].camera, context.renders[1].camera);
  EXPECT_EQ(context.renders[1].camera, mirror->reflectionCameraFor(*other));
  EXPECT_EQ(mirror->reflectionTexture(), tex);
  EXPECT_EQ(context.renders[1].target, tex);
}

TEST_F(MirrorTest, AMirrorSeenInAReflectionKeepsItsLastPicture) {
  // A second mirror on the side wall, seen while the first one's reflection draws.
  GameObject* side = GameObject::create("SideMirror");
  auto* sideRenderer = side->addComponent<engine::MeshRenderer>();
  sideRenderer->mesh = renderer->mesh;
  sideRenderer->setMaterial(std::make_shared<engine::Material>("side", "Mirror"));
  auto* sideMirror = side->addComponent<MirrorReflection>();
  context.duringRender = [&] {
    mirror->onWillRenderObject();
    sideMirror->onWillRenderObject();
  };
  context.draw(*viewer, *mirror);
  EXPECT_EQ(context.renders.size(), 1u);
  EXPECT_FALSE(sideMirror->reflectionTexture());
  EXPECT_FALSE(MirrorReflection::insideRendering());
}

TEST_F(MirrorTest, NothingIsDrawnWithoutWhatTheReflectionNeeds) {
  struct Case {
    const char* why;                            // what is missing
    std::function<void()> breakIt;              // takes it away
    bool withCamera;                            // a camera is drawing
  };
  const std::vector<Case> cases = {
      {"no material", [this] { renderer->materials.clear(); }, true},
      {"renderer off", [this] { renderer->setEnabled(false); }, true},
      {"mirror off", [this] { mirror->setEnabled(false); }, true},
      {"no size", [this] { mirror->m_TextureSize = 0; }, true},
      {"negative size", [this] { mirror->m_TextureSize = -64; }, true},
      {"no camera drawing", [] {}, false},
  };
  for (const Case& c : cases) {
    renderer->setEnabled(true);
    renderer->setMaterial(glass);
    mirror->setEnabled(true);
    mirror->m_TextureSize = 256;
    context.renders.clear();
    c.breakIt();
    if (c.withCamera)
      context.draw(*viewer, *mirror);
    else
      mirror->onWillRenderObject();
    EXPECT_TRUE(context.renders.empty()) << c.why;
    EXPECT_FALSE(mirror->reflectionTexture()) << c.why;
    EXPECT_FALSE(MirrorReflection::insideRendering()) << c.why;
  }
}

TEST_F(MirrorTest, HugeTextureSizeIsCutDown) {
  mirror->m_TextureSize = 1 << 20;
  context.draw(*viewer, *mirror);
  ASSERT_TRUE(mirror->reflectionTexture());
  EXPECT_EQ(mirror->reflectionTexture()->width, MirrorReflection::kLargestTextureSize);
}

TEST_F(MirrorTest, DisablingRemovesTheTextureAndEveryReflectionCamera) {
  Camera* other = makeCamera("Other", {-1.0f, 1.6f, -1.0f}, {0.0f, 20.0f, 0.0f});
  context.draw(*viewer, *mirror);
  context.draw(*other, *mirror);
  const engine::Ref<Camera> a = mirror->reflectionCameraFor(*viewer), b = mirror->reflectionCameraFor(*other);
  std::weak_ptr<engine::RenderTexture> tex = mirror->reflectionTexture();
  ASSERT_TRUE(a && b);
  context.renders.clear();

  mirror->setEnabled(false);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(tex.expired());
  EXPECT_EQ(glass->getRenderTexture("_ReflectionTex"), nullptr);
  EXPECT_EQ(mirror->reflectionCameraCount(), 0u);

  // Switched on again it starts afresh.
  mirror->setEnabled(true);
  context.draw(*viewer, *mirror);
  EXPECT_TRUE(mirror->reflectionTexture());
  EXPECT_EQ(mirror->reflectionCameraCount(), 1u);
}

TEST_F(MirrorTest, AViewerThatIsGoneLosesItsReflectionCamera) {
  Camera* other = makeCamera("Other", {-1.0f, 1.6f, -1.0f}, {0.0f, 20.0f, 0.0f});
  context.draw(*other, *mirror);
  const engine::Ref<Camera> orphan = mirror->reflectionCameraFor(*other);
  GameObject::destroy(&other->gameObject(), true);
  context.draw(*viewer, *mirror);
  EXPECT_FALSE(orphan);
  EXPECT_EQ(mirror->reflectionCameraCount(), 1u);
}

TEST_F(MirrorTest, DestroyingTheMirrorWithItsSceneIsClean) {
  context.draw(*viewer, *mirror);
  const engine::Ref<Camera> reflection = mirror->reflectionCameraFor(*viewer);
  engine.clearScene();
  EXPECT_FALSE(reflection);
  EXPECT_TRUE(engine.roots().empty());
}

TEST_F(MirrorTest, TheSkyFollowsTheViewer) {
  auto* sky = viewer->gameObject().addComponent<render::Skybox>();
  sky->material = std::make_shared<engine::Material>("sky", "Skybox");
  context.draw(*viewer, *mirror);
  const auto* mine = mirror->reflectionCameraFor(*viewer)->gameObject().getComponent<render::Skybox>();
  EXPECT_TRUE(mine->enabled());
  EXPECT_EQ(mine->material, sky->material);
  sky->setEnabled(false);
  context.draw(*viewer, *mirror);
  EXPECT_FALSE(mine->enabled());
}

}  // namespace

/*
 * Checks the salon's generated meshes, textures, sprites and materials by reading their data
 * directly, with nothing drawn on screen. Helpers in the unnamed namespace gather meshes and test
 * their basic soundness; the tests then look at facing, size, the mapping between head angles,
 * surface and texture, the tattoo masks, and the pictures. The head mapping ties the groups
 * together, since tattoos are textures laid over the head's uv. The assets come from one shared
 * catalogue that makes them on request, so the tests need no set order, and the last one may empty
 * it because an asset asked for again is rebuilt.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/assets/Catalog.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Texture.h"

using assets::HeadAngles;

namespace {

using MeshPtr = std::shared_ptr<const engine::Mesh>;

// Every shared mesh of the salon, tool parts included.
std::vector<MeshPtr> salonMeshes() {
  std::vector<MeshPtr> all = {assets::head(),       assets::headDrawn(),   assets::body(),        assets::hairPiece(),  assets::beardPiece(),
                              assets::maskPatch(),  assets::salonChair(),  assets::roomFloor(),  assets::roomWalls(),
                              assets::roomCeiling(), assets::mirrorFrame(), assets::mirrorGlass(), assets::sofa(),
                              assets::lamp(),       assets::ceilingFan(),  assets::carpet(),     assets::shelf(),
                              assets::stickerQuad()};
  // A tool is two meshes, a handle and a head that moves on its own pivot, so five tools add ten
  // entries to the eighteen above.
  for (const assets::ToolMeshes& tool :
       {assets::trimmer(), assets::razor(), assets::maskPaste(), assets::colourBrush(), assets::tattooMachine()}) {
    all.push_back(tool.handle);
    all.push_back(tool.head);
  }
  return all;
}

// Primitives that enclose their centre, so every normal points away from it.
std::vector<MeshPtr> roundPrimitives() {
  return {assets::box({0.3f, 0.2f, 0.5f}),       assets::sphere(0.5f),
          assets::cylinder(0.2f, 0.1f, 0.6f),     assets::capsule(0.1f, 0.5f),
          assets::capsule(0.2f, 0.4f),            assets::lockShape(0.06f, 0.03f, 0.012f, 0.0f).build("lock"),
          assets::head(), assets::headDrawn()};
}

// Geometric normal of triangle t (not unit).
glm::vec3 faceNormal(const engine::Mesh& m, std::size_t t) {
  const auto& v = *m.vertices;
  const auto& ix = *m.indices;
  // `t` is the position in the index list where the triangle starts, not the triangle's number, so
  // callers step it by 3. The length of the result is twice the triangle's area, which lets
  // callers use zero length as the test for a triangle without area.
  return glm::cross(v[ix[t + 1]] - v[ix[t]], v[ix[t + 2]] - v[ix[t]]);
}

// Checks what every renderer and collider relies on.
void expectWellFormed(const engine::Mesh& m) {
  // A failed ASSERT leaves only this helper, so the calling test goes on to its next mesh; the
  // trace puts the mesh's name into the failure.
  SCOPED_TRACE(m.name);
  const std::size_t n = m.vertices->size();
  ASSERT_GT(n, 0u);
  ASSERT_EQ(m.normals.size(), n);
  ASSERT_EQ(m.uv.size(), n);
  ASSERT_GT(m.indices->size(), 0u);
  ASSERT_EQ(m.indices->size() % 3, 0u);
  // This has to pass before the triangle loop below, which uses the indices to read vertices and
  // normals unchecked.
  for (const std::uint32_t i : *m.indices) ASSERT_LT(i, n);
  for (std::size_t k = 0; k < n; ++k) {
    // Lighting takes normals as unit length; the tolerance accepts 0.999 to 1.001.
    ASSERT_NEAR(glm::length(m.normals[k]), 1.0f, 1e-3f) << "vertex " << k;
    ASSERT_TRUE(m.uv[k].x >= 0.0f && m.uv[k].x <= 1.0f && m.uv[k].y >= 0.0f && m.uv[k].y <= 1.0f)
        << "vertex " << k << " uv " << m.uv[k].x << ", " << m.uv[k].y;
  }
  for (std::size_t t = 0; t < m.indices->size(); t += 3) {
    const glm::vec3 face = faceNormal(m, t);
    ASSERT_GT(glm::length(face), 0.0f) << "triangle " << t / 3 << " has no area";
    // The winding must agree with the normals, or the side shown is the inside.
    const auto& ix = *m.indices;
    // The sum is left unscaled because only the sign of its dot product with the face normal
    // matters.
    const glm::vec3 smooth = m.normals[ix[t]] + m.normals[ix[t + 1]] + m.normals[ix[t + 2]];
    ASSERT_GT(glm::dot(face, smooth), 0.0f) << "triangle " << t / 3 << " is wound against its normals";
  }
}

// Fraction of pixels of `t` whose alpha is 255.
double maskShare(const engine::Texture& t) {
  int on = 0;
  for (int k = 0; k < t.width() * t.height(); ++k) on += t.data()[k].a == 255;
  // Both counts become double before the division; whole-number division would turn a share such
  // as 0.2 into 0.
  return double(on) / double(t.width() * t.height());
}

// A texture's bytes.
std::vector<glm::u8vec4> bytesOf(const engine::Texture& t) {
  // The result is a copy, so it can still be compared after the texture is painted on or released
  // by the catalogue.
  return {t.data(), t.data() + std::size_t(t.width()) * std::size_t(t.height())};
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Meshes

TEST(AssetMeshes, EveryMeshIsWellFormed) {
  for (const MeshPtr& m : salonMeshes()) expectWellFormed(*m);
  for (const MeshPtr& m : roundPrimitives()) expectWellFormed(*m);
  // These three stay out of roundPrimitives: a plane and a quad enclose nothing, and a torus has
  // its centre in the hole, so "away from the centre" does not describe their normals.
  expectWellFormed(*assets::plane(2.0f, 1.0f, 3));
  expectWellFormed(*assets::quad(1.0f, 2.0f));
  expectWellFormed(*assets::torus(0.5f, 0.1f));
}

TEST(AssetMeshes, RoundShapesFaceOutward) {
  for (const MeshPtr& m : roundPrimitives()) {
    SCOPED_TRACE(m->name);
    // The middle of the bounds is used, not the origin, so a shape may sit anywhere in its own
    // space and still be tested.
    const glm::vec3 centre = 0.5f * (m->boundsMin() + m->boundsMax());
    for (std::size_t k = 0; k < m->vertices->size(); ++k)
      ASSERT_GT(glm::dot(m->normals[k], (*m->vertices)[k] - centre), 0.0f) << "vertex " << k;
  }
  // A torus faces away from its tube's core circle.
  const auto ring = assets::torus(0.5f, 0.1f);
  for (std::size_t k = 0; k < ring->vertices->size(); ++k) {
    const glm::vec3 p = (*ring->vertices)[k];
    // The nearest point of the core circle is the vertex flattened to y = 0 and pulled to radius
    // 0.5. A vertex at (0.6, 0, 0) gives (0.5, 0, 0) and must face +X; one at (0.4, 0, 0) has the
    // same core point and must face -X, into the hole.
    const glm::vec3 core = 0.5f * glm::normalize(glm::vec3(p.x, 0.0f, p.z));
    ASSERT_GT(glm::dot(ring->normals[k], p - core), 0.0f);
  }
}

TEST(AssetMeshes, MirroredPartsStayRightSideOut) {
  assets::MeshBuilder b;
  // A scale of -1 on one axis reverses the order in which triangles turn. The builder must make up
  // for it: expectWellFormed fails if winding and normals disagree, and the loop after it fails if
  // both agree but point inward.
  b.append(assets::boxShape(glm::vec3(1.0f)), glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)));
  const auto m = b.build("mirrored box");
  expectWellFormed(*m);
  for (std::size_t k = 0; k < m->vertices->size(); ++k) EXPECT_GT(glm::dot(m->normals[k], (*m->vertices)[k]), 0.0f);
}

TEST(AssetMeshes, FlatPiecesFaceTheWayTheirNamesSay) {
  // Floor up, quads toward the camera at -Z, walls and ceiling into the room.
  const glm::vec3 roomMiddle(0.0f, 0.5f * assets::kRoomHeight, 0.0f);
  // Each mesh here has one facing for its whole surface, so a single direction per entry is
  // enough; the walls look four ways and are tested against the room's middle below.
  const std::vector<std::pair<MeshPtr, glm::vec3>> fixed = {
      {assets::plane(1.0f, 1.0f), {0, 1, 0}},  {assets::quad(1.0f, 1.0f), {0, 0, -1}},
      {assets::roomFloor(), {0, 1, 0}},        {assets::roomCeiling(), {0, -1, 0}},
      {assets::mirrorGlass(), {0, 0, -1}},     {assets::stickerQuad(), {0, 0, -1}},
  };
  for (const auto& [m, facing] : fixed) {
    SCOPED_TRACE(m->name);
    // For unit vectors 0.99 allows a tilt of about 8 degrees.
    for (const glm::vec3& n : m->normals) ASSERT_GT(glm::dot(n, facing), 0.99f);
  }
  const MeshPtr walls = assets::roomWalls();
  for (std::size_t k = 0; k < walls->vertices->size(); ++k)
    ASSERT_GT(glm::dot(walls->normals[k], roomMiddle - (*walls->vertices)[k]), 0.0f) << "vertex " << k;
  // The lowest point of the ceiling is at room height, so no part of it hangs into the room.
  EXPECT_NEAR(assets::roomCeiling()->boundsMin().y, assets::kRoomHeight, 1e-5f);
  // Texture coordinates of a quad read left to right as the camera sees it (+X is right).
  const auto q = assets::quad(1.0f, 1.0f);
  // A one by one quad is centred on the origin, so adding 0.5 turns position into uv: x = -0.5 is
  // u = 0 and x = 0.5 is u = 1. A mirrored picture would fail here even though the mesh is
  // otherwise sound.
  for (std::size_t k = 0; k < q->vertices->size(); ++k) {
    EXPECT_NEAR(q->uv[k].x, (*q->vertices)[k].x + 0.5f, 1e-5f);
    EXPECT_NEAR(q->uv[k].y, (*q->vertices)[k].y + 0.5f, 1e-5f);
  }
}

TEST(AssetMeshes, HairPiecesGrowUpFromTheirRoot) {
  const auto hair = assets::hairPiece(), beard = assets::beardPiece();
  for (const auto& [m, length] : {std::pair{hair, assets::kHairPieceLength}, std::pair{beard, assets::kBeardPieceLength}}) {
    SCOPED_TRACE(m->name);
    // With the root at y = 0, a piece placed at a point of the skin starts exactly there, and the
    // length constant gives the height of its tip.
    EXPECT_NEAR(m->boundsMin().y, 0.0f, 1e-6f);
    EXPECT_NEAR(m->boundsMax().y, length, 1e-6f);
    EXPECT_GE(length, 0.02f);
    EXPECT_LE(length, 0.06f);
  }
  // Width is measured on the built meshes because there is a shared constant only for length:
  // beard pieces must come out shorter but wider than hair pieces.
  const float hairWidth = hair->boundsMax().x - hair->boundsMin().x;
  const float beardWidth = beard->boundsMax().x - beard->boundsMin().x;
  EXPECT_LT(assets::kBeardPieceLength, assets::kHairPieceLength);
  EXPECT_GT(beardWidth, hairWidth);
}

TEST(AssetMeshes, ToolTipsSitAtTheOrigin) {
  const std::vector<std::pair<const char*, assets::ToolMeshes>> tools = {
      {"trimmer", assets::trimmer()},          {"razor", assets::razor()},
      {"mask paste", assets::maskPaste()},     {"colour brush", assets::colourBrush()},
      {"tattoo machine", assets::tattooMachine()}};
  for (const auto& [name, tool] : tools) {
    SCOPED_TRACE(name);
    // The head, placed at its pivot, reaches down to the tip; the handle rises above it.
    EXPECT_NEAR(tool.head->boundsMin().y + tool.headPivot.y, 0.0f, 1e-4f);
    EXPECT_GT(tool.handle->boundsMin().y, -1e-4f);
    EXPECT_GT(tool.handle->boundsMax().y, 0.1f);
    // The head's vertices are relative to its pivot, so the pivot is added to get its place in the
    // tool. The small limit on x keeps the working end centred between left and right.
    const glm::vec3 centre = 0.5f * (tool.head->boundsMin() + tool.head->boundsMax()) + tool.headPivot;
    EXPECT_LT(std::abs(centre.x), 0.005f);
  }
}

TEST(AssetMeshes, RazorBladeFoldsBetweenTheScales) {
  const assets::ToolMeshes razor = assets::razor();
  // Folded: turned half round its hinge's X axis.
  const glm::mat4 folded = glm::rotate(glm::translate(glm::mat4(1.0f), razor.headPivot), glm::radians(180.0f),
                                       glm::vec3(1, 0, 0));
  float innerFace = std::numeric_limits<float>::max();  // nearest scale face to the middle
  for (const glm::vec3& p : *razor.handle->vertices)
    if (std::abs(p.x) > 1e-4f && p.y > razor.headPivot.y + 0.01f) innerFace = std::min(innerFace, std::abs(p.x));
  for (const glm::vec3& p : *razor.head->vertices) {
    // Head vertices have the hinge as their origin, so the half turn keeps x and flips y about the
    // hinge: a blade point 0.05 below it ends 0.05 above. Since x does not change, comparing it
    // with the nearest scale face tells whether the blade fits between them.
    const glm::vec3 q = glm::vec3(folded * glm::vec4(p, 1.0f));
    ASSERT_LT(std::abs(q.x), innerFace);
    // The 0.01 of slack is for the part of the blade that stands above the hinge when open and
    // swings below it when folded.
    ASSERT_GE(q.y, razor.headPivot.y - 0.01f);  // swung up into the handle
    ASSERT_LE(q.y, razor.handle->boundsMax().y);
  }
}

// ---------------------------------------------------------------------------------------
// The head and where its skin goes

TEST(AssetHead, FaceLooksTowardMinusZAndItsLeftIsPlusX) {
  // Angles are {latitude, longitude} in degrees. Zero for both is the nose, facing -Z; longitude
  // 90 lies toward +X. In the texture that origin has u = 0.5, and u and v grow with longitude and
  // latitude, which the last checks of this test pin down.
  const assets::HeadPoint nose = assets::headSurface({0.0f, 0.0f});
  const assets::HeadPoint left = assets::headSurface({0.0f, 90.0f});
  const auto m = assets::head();
  EXPECT_NEAR(nose.position.z, m->boundsMin().z, 0.01f);  // the nose is the front-most point
  EXPECT_LT(nose.normal.z, -0.9f);
  EXPECT_GT(left.position.x, 0.9f * assets::kHeadRadius);
  EXPECT_GT(left.normal.x, 0.5f);
  EXPECT_NEAR(assets::headUv({0.0f, 0.0f}).x, 0.5f, 1e-5f);
  EXPECT_GT(assets::headUv({0.0f, 30.0f}).x, 0.5f);  // the camera's right is further along u
  EXPECT_GT(assets::headUv({30.0f, 0.0f}).y, 0.5f);
}

TEST(AssetHead, SurfacePointsLieOnTheMeshAndRoundTripThroughUv) {
  const auto m = assets::head();
  // The list takes in the face, both sides, the back at 180, a longitude past 180 and a point one
  // degree from the lower pole, where wrapping and pinching would show first.
  const std::vector<HeadAngles> places = {{30, 0}, {-10, 40}, {-10, -40}, {-55, 0}, {3, 93}, {80, 180}, {25, 260}, {-89, 10}};
  for (const HeadAngles& at : places) {
    SCOPED_TRACE(testing::Message() << "lat " << at.latitude << " lon " << at.longitude);
    const assets::HeadPoint p = assets::headSurface(at);
    // The mesh holds only samples of the surface, so the computed point usually falls between
    // vertices. The nearest vertex is searched for, and the limits allow for the spacing of the
    // mesh.
    std::size_t nearest = 0;
    for (std::size_t k = 1; k < m->vertices->size(); ++k)
      if (glm::length((*m->vertices)[k] - p.position) < glm::length((*m->vertices)[nearest] - p.position)) nearest = k;
    EXPECT_LT(glm::length((*m->vertices)[nearest] - p.position), 0.012f);
    EXPECT_GT(glm::dot(m->normals[nearest], p.normal), 0.9f);
    // The texture coordinate leads back to the same spot.
    const HeadAngles back = assets::headAngles(assets::headUv(at));
    // Positions are compared, not angles, because one spot has several names: longitude 260 and
    // longitude -100 are the same place.
    EXPECT_LT(glm::length(assets::headPosition(back) - p.position), 1e-3f);
  }
}

TEST(AssetHead, UvsTileTheTextureOnceWithoutFolds) {
  for (const MeshPtr& m : {assets::head(), assets::headDrawn()}) {
  SCOPED_TRACE(m->name);
  const auto& ix = *m->indices;
  double total = 0.0;
  // A triangle with zero uv area adds false to one of the counters, so it counts for neither
  // direction.
  int forward = 0, backward = 0;
  for (std::size_t t = 0; t < ix.size(); t += 3) {
    const glm::vec2 a = m->uv[ix[t]], b = m->uv[ix[t + 1]], c = m->uv[ix[t + 2]];
    // This area is signed. The corners (0,0), (1,0), (0,1) give 0.5, and the same corners in the
    // opposite order give -0.5, so a folded patch shows up as a triangle of the other sign.
    const double area = 0.5 * double((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    total += area;
    (area > 0 ? forward : backward) += area != 0.0;
  }
  // Every triangle turns the same way in uv (no folds) and together they cover the square
  // once (no repeats); only the slivers at the poles are missing.
  EXPECT_TRUE(forward == 0 || backward == 0) << forward << " one way, " << backward << " the other";
  EXPECT_GT(std::abs(total), 0.97);
  EXPECT_LE(std::abs(total), 1.0 + 1e-6);
  float uMin = 1, uMax = 0, vMin = 1, vMax = 0;
  for (const glm::vec2& uv : m->uv) {
    uMin = std::min(uMin, uv.x), uMax = std::max(uMax, uv.x), vMin = std::min(vMin, uv.y), vMax = std::max(vMax, uv.y);
  }
  // Reaching both 0 and 1 in u means the seam has vertices at each edge of the texture. If the
  // last column of triangles reused the vertices at u = 0, it would run backward across the whole
  // picture.
  EXPECT_NEAR(uMin, 0.0f, 1e-5f);
  EXPECT_NEAR(uMax, 1.0f, 1e-5f);
  EXPECT_NEAR(vMin, 0.0f, 1e-5f);
  EXPECT_NEAR(vMax, 1.0f, 1e-5f);
  }
}

// The head as drawn is the same surface as the one the tools touch, with the same skin, far
// fewer triangles and the nose still standing out.
TEST(AssetHead, TheDrawnHeadIsTheFineHeadsSurfaceInFewerTriangles) {
  const auto fine = assets::head(), drawn = assets::headDrawn();
  // Both lists hold three indices per triangle, so this compares triangle counts: the drawn head
  // must have fewer than a third of the fine head's.
  EXPECT_LT(drawn->indices->size() * 3, fine->indices->size());
  for (std::size_t k = 0; k < drawn->vertices->size(); ++k) {
    // The uv is what the two heads have in common. Turning it back into angles and then into a
    // position gives the place on the tools' surface, so paint put on the skin there appears at
    // this vertex.
    const HeadAngles at = assets::headAngles(drawn->uv[k]);
    const glm::vec3 p = (*drawn->vertices)[k];
    ASSERT_LT(glm::length(assets::headPosition(at) - p), 1e-3f) << "vertex " << k << " is off the skin's place for its uv";
  }
  // A coarser mesh could step over the tip and flatten the nose, so its front-most point is
  // compared as well.
  EXPECT_NEAR(drawn->boundsMin().z, fine->boundsMin().z, 0.002f);  // the tip of the nose
}

TEST(AssetHead, FrontFacingPointsHaveTexelsOfTheirOwn) {
  const auto m = assets::head();
  // Two places that share a texel could not be painted separately. On a 256 texture, u = 0.500 and
  // u = 0.503 both land in column 128 and would clash if v matched too.
  std::set<std::pair<int, int>> texels;
  std::set<std::tuple<float, float, float>> places;
  for (std::size_t k = 0; k < m->vertices->size(); ++k) {
    // Only normals within roughly 73 degrees of the camera's direction are kept.
    if (m->normals[k].z > -0.3f) continue;  // not seen by the camera at -Z
    const glm::vec3 p = (*m->vertices)[k];
    if (!places.insert({p.x, p.y, p.z}).second) continue;  // the same point twice (a seam)
    const glm::vec2 uv = m->uv[k];
    EXPECT_TRUE(texels.insert({int(uv.x * 256.0f), int(uv.y * 256.0f)}).second) << "vertex " << k;
  }
  // Without this, a filter that dropped nearly all vertices would let the test pass on almost no
  // evidence.
  EXPECT_GT(texels.size(), 500u);
}

// ---------------------------------------------------------------------------------------
// Tattoos

TEST(AssetTattoos, StartingSkinShowsTheDesignsOutlineAsAStencil) {
  for (int d = 0; d < assets::tattooCount(); ++d) {
    SCOPED_TRACE(std::string(assets::tattooName(d)));
    const auto skin = assets::headSkinTexture(256), before = assets::tattooBefore(d), after = assets::tattooAfter(d);
    int outline = 0, inside = 0;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        // The finished texture's alpha is the mask: 255 marks the design, and the starting texture
        // is compared with plain skin at the same pixel.
        const bool onMask = after->getPixel(x, y).a == 255;
        inside += onMask;
        if (before->getPixel(x, y) == skin->getPixel(x, y)) continue;
        ASSERT_TRUE(onMask) << "stencil off the design at " << x << "," << y;
        ++outline;
      }
    // A faint line round the design, not the design filled in.
    EXPECT_GT(outline, 50);
    // The inside count includes the outline's own pixels, so a stencil covering half the design or
    // more is too heavy.
    EXPECT_LT(outline, inside / 2);
  }
}

TEST(AssetTattoos, EachPairDiffersOnlyOnItsMask) {
  ASSERT_GE(assets::tattooCount(), 3);
  for (int d = 0; d < assets::tattooCount(); ++d) {
    SCOPED_TRACE(std::string(assets::tattooName(d)));
    const auto before = assets::tattooBefore(d), after = assets::tattooAfter(d);
    ASSERT_TRUE(before && after);
    ASSERT_EQ(before->width(), 256);
    ASSERT_EQ(after->width(), before->width());
    ASSERT_EQ(after->height(), before->height());
    int inked = 0, onMask = 0;
    for (int y = 0; y < after->height(); ++y)
      for (int x = 0; x < after->width(); ++x) {
        const glm::u8vec4 b = before->getPixel(x, y), a = after->getPixel(x, y);
        // Alpha works as a yes or no mask here, so half-covered edge pixels are not allowed;
        // counting pixels with alpha 255 then gives the exact size of the design.
        ASSERT_TRUE(a.a == 0 || a.a == 255) << x << "," << y;
        ASSERT_EQ(b.a, 255);  // the starting skin is opaque
        if (a.a == 0) {
          // The colour under a masked-out pixel must still be the skin's. Alpha alone marks where
          // the design is, and reading colour there shows no border.
          ASSERT_EQ(glm::u8vec3(a), glm::u8vec3(b)) << "outside the mask at " << x << "," << y;
        } else {
          ++onMask;
          inked += glm::u8vec3(a) != glm::u8vec3(b);
        }
      }
    const double share = double(onMask) / double(after->width() * after->height());
    // Of the 65,536 pixels in a 256 texture, the design must take between 3,277 and 26,214.
    EXPECT_GT(share, 0.05);
    EXPECT_LT(share, 0.40);
    // A tenth of the mask may match the starting skin, which already carries the stencil and may
    // happen to have the same colour.
    EXPECT_GT(inked, onMask * 9 / 10);  // the design shows where it is scored
  }
}

TEST(AssetTattoos, DesignsLandOnTheFaceTheCameraSees) {
  const auto m = assets::head();
  for (int d = 0; d < assets::tattooCount(); ++d) {
    SCOPED_TRACE(std::string(assets::tattooName(d)));
    const auto after = assets::tattooAfter(d);
    int covered = 0;
    glm::vec3 facing(0.0f);
    for (std::size_t k = 0; k < m->vertices->size(); ++k) {
      // The mask is looked up at each head vertex through its uv, which shows where on the head
      // the design really ends up.
      if (after->sample(m->uv[k]).a != 255) continue;
      ++covered;
      facing += m->normals[k];
      EXPECT_LT(m->normals[k].z, -0.15f) << "vertex " << k << " is turned away from the camera at -Z";
    }
    EXPECT_GT(covered, 50);
    // The summed normals give the design's average direction; below -0.6 in z keeps it within
    // about 53 degrees of facing the camera.
    EXPECT_LT(glm::normalize(facing).z, -0.6f);  // a cheek or the forehead, not round the side
  }
}

TEST(AssetTattoos, DesignsDifferFromEachOther) {
  for (int a = 0; a < assets::tattooCount(); ++a)
    for (int b = a + 1; b < assets::tattooCount(); ++b) {
      const auto ta = assets::tattooAfter(a), tb = assets::tattooAfter(b);
      int either = 0, both = 0;
      for (int k = 0; k < 256 * 256; ++k) {
        const bool ia = ta->data()[k].a == 255, ib = tb->data()[k].a == 255;
        either += ia || ib;
        both += ia && ib;
      }
      // The overlap is measured against the area covered by either design: if together they cover
      // 8,000 pixels, fewer than 4,000 may be shared.
      EXPECT_LT(both, either / 2) << assets::tattooName(a) << " and " << assets::tattooName(b) << " overlap";
    }
  std::set<std::string_view> names;
  for (int d = 0; d < assets::tattooCount(); ++d) names.insert(assets::tattooName(d));
  // A set drops repeats, so equal counts mean that no two designs have the same name.
  EXPECT_EQ(int(names.size()), assets::tattooCount());
}

TEST(AssetTattoos, SmallerTexturesKeepTheDesignInPlace) {
  for (int d = 0; d < assets::tattooCount(); ++d) {
    SCOPED_TRACE(std::string(assets::tattooName(d)));
    const auto full = assets::tattooAfter(d), small = assets::tattooAfter(d, 64);
    ASSERT_EQ(small->width(), 64);
    ASSERT_EQ(assets::tattooBefore(d, 64)->width(), 64);
    // The share of the picture, not the pixel count, is compared, as the full texture has sixteen
    // times as many pixels.
    EXPECT_NEAR(maskShare(*small), maskShare(*full), 0.01);
    // Where the small mask is set, the full one is mostly set too.
    int agree = 0, on = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        if (small->getPixel(x, y).a == 255) {
          ++on;
          // One small pixel stands for a 4 by 4 block of the full texture, and the added 2 picks a
          // pixel near the middle of that block: (10, 10) reads (42, 42).
          agree += full->getPixel(4 * x + 2, 4 * y + 2).a == 255;
        }
    // A fifth may disagree, since the edge of the design falls differently on the coarser grid.
    EXPECT_GT(agree, on * 8 / 10);
  }
}

TEST(AssetTattoos, CanvasIsAFreshCopyOfTheStartingSkin) {
  // Each call must return its own texture, because a canvas is painted on while the starting skin
  // is shared by whoever asks for it.
  const auto canvas = assets::tattooCanvas(0), again = assets::tattooCanvas(0);
  EXPECT_NE(canvas, again);
  EXPECT_NE(canvas, assets::tattooBefore(0));
  EXPECT_EQ(bytesOf(*canvas), bytesOf(*assets::tattooBefore(0)));
  // The copy is compared before this write; afterwards the shared starting skin must not show the
  // new pixel.
  canvas->setPixel(10, 10, {1, 2, 3, 4});
  EXPECT_NE(assets::tattooBefore(0)->getPixel(10, 10), glm::u8vec4(1, 2, 3, 4));
}

// ---------------------------------------------------------------------------------------
// Pictures, palette and materials

TEST(AssetPictures, SkinHasNoSeamWhereItWraps) {
  for (const auto& t : {assets::skinTexture(), assets::headSkinTexture()}) {
    SCOPED_TRACE(t->name());
    // When the texture repeats, its first and last columns become neighbours, so they are compared
    // row by row like any other pair.
    const int last = t->width() - 1;
    int step = 0, seam = 0;  // largest change between neighbours inside, and across the wrap
    for (int y = 0; y < t->height(); ++y) {
      for (int x = 0; x < last; ++x)
        step = std::max(step, std::abs(int(t->getPixel(x, y).g) - int(t->getPixel(x + 1, y).g)));
      seam = std::max(seam, std::abs(int(t->getPixel(0, y).g) - int(t->getPixel(last, y).g)));
    }
    EXPECT_LE(seam, 4);
    // A texture of one flat colour would have no seam either; requiring some change inside shows
    // that the seam check had something to find.
    EXPECT_GT(step, 0);
  }
}

TEST(AssetPictures, PaletteNamesColoursMaterialsAndSwatchesAgree) {
  ASSERT_GE(assets::paletteSize(), 6);
  std::set<std::string_view> names;
  for (int c = 0; c < assets::paletteSize(); ++c) {
    const std::string_view name = assets::hairColourName(c);
    SCOPED_TRACE(std::string(name));
    names.insert(name);
    // Name and index must lead to each other, so a colour can be stored or passed by either.
    EXPECT_EQ(assets::hairColourIndex(name), c);
    const auto material = assets::hairColourMaterial(c);
    ASSERT_TRUE(material);
    EXPECT_EQ(material->color(), assets::hairColour(c));
    // The palette's materials share one hair texture and differ in their colour value.
    EXPECT_EQ(material->mainTexture(), assets::hairTexture());
    // The swatch's lock is nearer its own colour than any other colour of the palette.
    const auto swatch = assets::hairSwatchSprite(c);
    ASSERT_TRUE(swatch && swatch->texture);
    EXPECT_EQ(swatch->texture->width(), assets::kSpriteSize);
    glm::vec3 sum(0.0f);
    int n = 0;
    // The window of 16 by 32 pixels lies on the lock itself, away from the card's background, and
    // its 512 pixels are averaged to even out the strands.
    for (int y = 48; y < 80; ++y)
      for (int x = 56; x < 72; ++x) {
        sum += glm::vec3(swatch->texture->getPixel(x, y)) / 255.0f;
        ++n;
      }
    const glm::vec3 mean = sum / float(n);
    int nearest = 0;
    // A strict comparison keeps the earlier colour on a tie, so two identical palette entries
    // would make the later one fail.
    for (int o = 1; o < assets::paletteSize(); ++o)
      if (glm::length(mean - glm::vec3(assets::hairColour(o))) < glm::length(mean - glm::vec3(assets::hairColour(nearest))))
        nearest = o;
    EXPECT_EQ(nearest, c);
  }
  EXPECT_EQ(int(names.size()), assets::paletteSize());
  EXPECT_EQ(assets::hairColourIndex("tartan"), -1);
}

TEST(AssetPictures, ObjectivePicturesAreWholeCards) {
  std::vector<std::shared_ptr<engine::Sprite>> sprites = {assets::cutObjectiveSprite(), assets::maskObjectiveSprite()};
  for (int d = 0; d < assets::tattooCount(); ++d) sprites.push_back(assets::tattooObjectiveSprite(d));
  for (const auto& s : sprites) {
    ASSERT_TRUE(s && s->texture);
    SCOPED_TRACE(s->name);
    EXPECT_EQ(s->texture->width(), assets::kSpriteSize);
    EXPECT_EQ(s->texture->height(), assets::kSpriteSize);
    EXPECT_TRUE(s->rect.empty());  // the whole texture
    EXPECT_EQ(s->texture->getPixel(64, 64).a, 255);
    EXPECT_EQ(s->texture->getPixel(0, 0).a, 0);  // rounded corner
  }
  // Each pair is compared once by its bytes, so two objectives cannot be shown with the same
  // picture.
  for (std::size_t a = 0; a < sprites.size(); ++a)
    for (std::size_t b = a + 1; b < sprites.size(); ++b)
      EXPECT_NE(bytesOf(*sprites[a]->texture), bytesOf(*sprites[b]->texture)) << sprites[a]->name << " and " << sprites[b]->name;
}

TEST(AssetPictures, UnknownIndicesAndSizesGiveNothing) {
  // Valid indices run from 0 to the count minus one, which makes the count itself the first bad
  // index. Both ends are tried, along with sizes of zero and below: objects come back null and
  // names come back empty.
  const int tattoos = assets::tattooCount(), colours = assets::paletteSize();
  EXPECT_FALSE(assets::tattooAfter(-1));
  EXPECT_FALSE(assets::tattooAfter(tattoos));
  EXPECT_FALSE(assets::tattooBefore(tattoos));
  EXPECT_FALSE(assets::tattooCanvas(tattoos));
  EXPECT_FALSE(assets::tattooAfter(0, 0));
  EXPECT_FALSE(assets::skinTexture(-4));
  EXPECT_FALSE(assets::tattooObjectiveSprite(tattoos));
  EXPECT_FALSE(assets::hairSwatchSprite(colours));
  EXPECT_FALSE(assets::hairColourMaterial(-1));
  EXPECT_FALSE(assets::hairTintTexture(colours));
  EXPECT_FALSE(assets::wallPaintMaterial(assets::wallPaintCount()));
  EXPECT_TRUE(assets::hairColourName(colours).empty());
  EXPECT_TRUE(assets::tattooName(-1).empty());
}

TEST(AssetPictures, MaterialsCarryTheirPictures) {
  // These compare pointers, so the material must hold the catalogue's own texture, not another one
  // with equal pixels.
  EXPECT_EQ(assets::skinMaterial()->mainTexture(), assets::skinTexture());
  EXPECT_EQ(assets::headMaterial()->mainTexture(), assets::headSkinTexture());
  EXPECT_EQ(assets::woodMaterial()->mainTexture(), assets::woodTexture());
  const glm::vec4 clay = assets::maskMaterial()->color();
  EXPECT_GT(clay.g, clay.r);  // green clay
  EXPECT_GT(clay.g, clay.b);
  EXPECT_GT(assets::metalMaterial()->getFloat("_Metallic"), 0.5f);
  ASSERT_GE(assets::wallPaintCount(), 3);
  std::set<std::string> paints;
  // The number of distinct names must equal the number of paints, so each paint needs a name of
  // its own.
  for (int v = 0; v < assets::wallPaintCount(); ++v) paints.insert(assets::wallPaintMaterial(v)->name);
  EXPECT_EQ(int(paints.size()), assets::wallPaintCount());
}

// ---------------------------------------------------------------------------------------
// Sharing and repeatability

TEST(AssetCatalog, SharedUntilReleasedThenMadeAgainByteForByte) {
  assets::warmUp();
  const std::size_t held = assets::heldAssetCount();
  EXPECT_GT(held, 60u);
  // Equal pointers on two calls show that the catalogue hands out the asset it holds and does not
  // build another.
  EXPECT_EQ(assets::head(), assets::head());
  EXPECT_EQ(assets::tattooAfter(1), assets::tattooAfter(1));
  EXPECT_EQ(assets::hairColourMaterial(2), assets::hairColourMaterial(2));

  // Everything drawn with noise or shapes, and the head's shape, as first made.
  const auto pictures = [] {
    // The lambda runs once before the release and once after. It returns copied bytes, so the
    // first set does not depend on textures the catalogue has let go.
    std::vector<std::vector<glm::u8vec4>> all = {bytesOf(*assets::headSkinTexture()), bytesOf(*assets::skinTexture()),
                                                 bytesOf(*assets::hairTexture()),     bytesOf(*assets::woodTexture()),
                                                 bytesOf(*assets::clayTexture()),     bytesOf(*assets::floorTexture()),
                                                 bytesOf(*assets::maskObjectiveSprite()->texture)};
    for (int d = 0; d < assets::tattooCount(); ++d) {
      all.push_back(bytesOf(*assets::tattooAfter(d)));
      all.push_back(bytesOf(*assets::tattooObjectiveSprite(d)->texture));
    }
    for (int c = 0; c < assets::paletteSize(); ++c) all.push_back(bytesOf(*assets::hairSwatchSprite(c)->texture));
    return all;
  };
  const auto firstPictures = pictures();
  // Keeping this pointer holds the old head in memory past the release. The new head therefore
  // cannot take the same address, which makes the later check that the two differ meaningful.
  const auto firstHead = assets::head();
  const std::vector<glm::vec3> firstShape = *firstHead->vertices;

  // Only the catalogue's own hold ends here; assets still held elsewhere, such as firstHead, stay
  // alive.
  assets::releaseAll();
  EXPECT_EQ(assets::heldAssetCount(), 0u);
  const auto secondHead = assets::head();
  EXPECT_NE(secondHead, firstHead);
  // The floats are compared exactly, with no tolerance: building the head must give identical
  // results each time, and the pictures below must repeat their noise to the byte.
  EXPECT_EQ(*secondHead->vertices, firstShape);
  EXPECT_EQ(pictures(), firstPictures);
}

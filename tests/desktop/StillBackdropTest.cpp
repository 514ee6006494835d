// Which static meshes the 3D picture takes from its kept picture, frame by frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "desktop/StillBackdrop.h"

namespace {

using Plan = StillBackdrop::Plan;

// Stand-ins for renderers and materials: only their addresses count.
int wall, floorMesh, sofa, paper, paint;

struct Seen {
  const void* renderer;
  std::uint64_t print;
};

// One frame through `view` into a picture of `size`, seeing `meshes` (each with the paint
// material); its plan.
Plan frame(StillBackdrop& backdrop, std::uint64_t view, std::initializer_list<Seen> meshes, std::uint64_t size = 1) {
  backdrop.begin(view, size);
  for (const Seen& m : meshes) backdrop.note(m.renderer, &paint, m.print);
  return backdrop.decide();
}

// The room (wall and floor) seen unchanged through view 1 until it is kept and reused.
void keepTheRoom(StillBackdrop& backdrop) {
  for (int i = 0; i < StillBackdrop::kStillFrames; ++i)
    ASSERT_EQ(frame(backdrop, 1, {{&wall, 10}, {&floorMesh, 20}}), Plan::kNone) << "kept before it stood still";
  ASSERT_EQ(frame(backdrop, 1, {{&wall, 10}, {&floorMesh, 20}}), Plan::kKeep);
  ASSERT_EQ(frame(backdrop, 1, {{&wall, 10}, {&floorMesh, 20}}), Plan::kReuse);
  ASSERT_TRUE(backdrop.kept(&wall, &paint));
  ASSERT_TRUE(backdrop.kept(&floorMesh, &paint));
}

TEST(StillBackdrop, KeepsWhatStandsStillAndReusesItWhileNothingInItChanges) {
  StillBackdrop backdrop;
  keepTheRoom(backdrop);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(frame(backdrop, 1, {{&wall, 10}, {&floorMesh, 20}}), Plan::kReuse);
  // A mesh and material pair is one surface: the wall's paper is not its paint.
  EXPECT_FALSE(backdrop.kept(&wall, &paper));
  EXPECT_FALSE(backdrop.kept(&sofa, &paint));
}

TEST(StillBackdrop, AChangeInWhatItHoldsDrawsItAgainWithoutThatMesh) {
  StillBackdrop backdrop;
  keepTheRoom(backdrop);
  // New wallpaper: the floor is kept again at once, the wall is drawn over it until it rests.
  EXPECT_EQ(frame(backdrop, 1, {{&wall, 11}, {&floorMesh, 20}}), Plan::kKeep);
  EXPECT_FALSE(backdrop.kept(&wall, &paint));
  EXPECT_TRUE(backdrop.kept(&floorMesh, &paint));
  EXPECT_EQ(frame(backdrop, 1, {{&wall, 11}, {&floorMesh, 20}}), Plan::kReuse);
  EXPECT_EQ(frame(backdrop, 1, {{&wall, 11}, {&floorMesh, 20}}), Plan::kKeep) << "the rested wall joins";
  EXPECT_TRUE(backdrop.kept(&wall, &paint));
  EXPECT_EQ(frame(backdrop, 1, {{&wall, 11}, {&floorMesh, 20}}), Plan::kReuse);

  // A mesh it holds is hidden (a decor item swapped out): drawn again without it.
  EXPECT_EQ(frame(backdrop, 1, {{&floorMesh, 20}}), Plan::kKeep);
  EXPECT_FALSE(backdrop.kept(&wall, &paint));
}

TEST(StillBackdrop, WhatKeepsChangingIsDrawnOverItAndNeverKept) {
  StillBackdrop backdrop;
  keepTheRoom(backdrop);
  // A new sofa that changes every frame is drawn over the kept room, which holds.
  for (std::uint64_t i = 0; i < 20; ++i)
    ASSERT_EQ(frame(backdrop, 1, {{&wall, 10}, {&floorMesh, 20}, {&sofa, 100 + i}}), Plan::kReuse);
  EXPECT_FALSE(backdrop.kept(&sofa, &paint));
}

TEST(StillBackdrop, AMovingViewKeepsNothing) {
  StillBackdrop backdrop;
  keepTheRoom(backdrop);
  // While the camera moves, nothing is kept, and the room is drawn every frame.
  for (std::uint64_t view = 2; view < 10; ++view) {
    ASSERT_EQ(frame(backdrop, view, {{&wall, 10}, {&floorMesh, 20}}), Plan::kNone);
    ASSERT_FALSE(backdrop.kept(&wall, &paint));
  }
  // Once it rests, the room is kept again, through the new view.
  for (int i = 0; i < StillBackdrop::kStillFrames - 1; ++i)
    ASSERT_EQ(frame(backdrop, 9, {{&wall, 10}, {&floorMesh, 20}}), Plan::kNone);
  EXPECT_EQ(frame(backdrop, 9, {{&wall, 10}, {&floorMesh, 20}}), Plan::kKeep);
  EXPECT_EQ(frame(backdrop, 9, {{&wall, 10}, {&floorMesh, 20}}), Plan::kReuse);
  // Back to the first view: the picture kept through view 9 does not serve it.
  EXPECT_EQ(frame(backdrop, 1, {{&wall, 10}, {&floorMesh, 20}}), Plan::kNone);
}

TEST(StillBackdrop, ANewPictureSizeDrawsItAgainAtOnce) {
  StillBackdrop backdrop;
  keepTheRoom(backdrop);
  // The 3D picture's size follows the frame times: the room rested, so it is kept again at once.
  EXPECT_EQ(frame(backdrop, 1, {{&wall, 10}, {&floorMesh, 20}}, 2), Plan::kKeep);
  EXPECT_EQ(frame(backdrop, 1, {{&wall, 10}, {&floorMesh, 20}}, 2), Plan::kReuse);
  EXPECT_EQ(frame(backdrop, 1, {{&wall, 10}, {&floorMesh, 20}}, 1), Plan::kKeep);
}

TEST(StillBackdrop, ADroppedPictureIsDrawnAgain) {
  StillBackdrop backdrop;
  keepTheRoom(backdrop);
  backdrop.drop();
  EXPECT_FALSE(backdrop.kept(&wall, &paint));
  EXPECT_EQ(frame(backdrop, 1, {{&wall, 10}, {&floorMesh, 20}}), Plan::kKeep);
  EXPECT_EQ(frame(backdrop, 1, {{&wall, 10}, {&floorMesh, 20}}), Plan::kReuse);
}

}  // namespace

// The following camera: framed on its first frame, eased toward its place at the same pace
// whatever the frame rate, exact with no easing, and still where it was once the target is
// gone.

#include <cmath>

#include <gtest/gtest.h>

#include "core/components/CameraFollow.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"
#include "support/Graph.h"
#include "support/Matchers.h"
#include "support/World.h"

using Vorn::Testing::Vec3Near;

using namespace Vorn;
using Core::Components::CameraFollow;
using Engine::Vec3;
using Testing::GraphBuilder;

namespace {

class CameraFollowTest : public Testing::WorldTest {
 protected:
  // A target at `at` and a follower of it, spawned in that order.
  CameraFollow& Follow(const Vec3& at, const Vec3& offset, float speed) {
    auto target = Testing::World::Inert("Creature");
    target->GetTransform().SetPosition(at);
    creature = &world.Spawn(std::move(target));
    GraphBuilder graph("Camera");
    auto& follow = graph.Component<CameraFollow>();
    follow.target.Reset(&creature->GetTransform());
    follow.offset = offset;
    follow.followSpeed = speed;
    camera = &world.Spawn(graph.Release());
    return follow;
  }

  Engine::SceneObject* creature = nullptr;
  Engine::SceneObject* camera = nullptr;
};

}  // namespace

TEST_F(CameraFollowTest, StartsFramedLookingAtTheTargetAndEasesAtTheSamePaceAtAnyFrameRate) {
  Follow({2, 0, 3}, {0, 6, -8}, 4);
  EXPECT_THAT(camera->GetTransform().Position(), Vec3Near({2, 6, -5}));
  const Vec3 look = glm::normalize(Vec3(0, -6, 8));
  EXPECT_THAT(camera->GetTransform().Forward(), Vec3Near(look));

  // A second of 60 frames and one of 15 frames leave the camera the same share of the way.
  creature->GetTransform().SetPosition({12, 0, 3});
  world.Step(60);
  const float left = std::exp(-4.0f);
  EXPECT_THAT(camera->GetTransform().Position(), Vec3Near({12 - 10 * left, 6, -5}, 1e-3f));
  creature->GetTransform().SetPosition({22, 0, 3});
  world.Step(15, 1.0f / 15.0f);
  EXPECT_THAT(camera->GetTransform().Position(), Vec3Near({22 - (10 + 10 * left) * left, 6, -5}, 1e-3f));
  // Still turned toward the target while it lags.
  const Vec3 toTarget = glm::normalize(creature->GetTransform().Position() - camera->GetTransform().Position());
  EXPECT_THAT(camera->GetTransform().Forward(), Vec3Near(toTarget, 1e-3f));
}

TEST_F(CameraFollowTest, WithoutEasingItKeepsTheOffsetExactlyAndAGoneTargetLeavesItInPlace) {
  auto& follow = Follow({0, 0, 0}, {1, 2, -3}, 0);
  creature->GetTransform().SetPosition({5, 0, 5});
  world.Step(1);
  EXPECT_THAT(camera->GetTransform().Position(), Vec3Near({6, 2, 2}));

  world.App().Destroy(*creature);
  world.Step(2);
  EXPECT_THAT(camera->GetTransform().Position(), Vec3Near({6, 2, 2}));
  EXPECT_TRUE(world.LogLines().Texts(Engine::LogLevel::Error).empty());
  follow.SnapToTarget();  // nothing to snap to: no crash, no move
  EXPECT_THAT(camera->GetTransform().Position(), Vec3Near({6, 2, 2}));
}

TEST_F(CameraFollowTest, StraightAboveTheTargetItKeepsItsFacing) {
  Follow({0, 0, 0}, {0, 10, 0}, 0);
  EXPECT_FALSE(std::isnan(camera->GetTransform().Forward().x));
  EXPECT_THAT(camera->GetTransform().Position(), Vec3Near({0, 10, 0}));
}

TEST_F(CameraFollowTest, AMissingTargetOrABadSpeedIsReported) {
  GraphBuilder graph("Camera");
  graph.Component<CameraFollow>();
  world.Spawn(graph.Release());
  const auto errors = world.LogLines().Texts(Engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("target is not set"), std::string::npos) << errors[0];

  for (const float speed : {-1.0f, NAN}) {
    CameraFollow follow;
    follow.followSpeed = speed;
    std::vector<Engine::Reflection::SettingProblem> problems;
    follow.CheckSettings(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].field, "followSpeed");
    EXPECT_FLOAT_EQ(follow.followSpeed, 5.0f);
  }
}

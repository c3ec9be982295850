// The following camera: framed on its first frame, eased toward its place at the same pace
// whatever the frame rate, exact with no easing, and still where it was once the target is
// gone.

#include <cmath>

#include <gtest/gtest.h>

#include "core/components/CameraFollow.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"
#include "support/Graph.h"
#include "support/World.h"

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

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST_F(CameraFollowTest, StartsFramedLookingAtTheTargetAndEasesAtTheSamePaceAtAnyFrameRate) {
  Follow({2, 0, 3}, {0, 6, -8}, 4);
  ExpectNear(camera->GetTransform().Position(), {2, 6, -5});
  const Vec3 look = glm::normalize(Vec3(0, -6, 8));
  ExpectNear(camera->GetTransform().Forward(), look);

  // A second of 60 frames and one of 15 frames leave the camera the same share of the way.
  creature->GetTransform().SetPosition({12, 0, 3});
  world.Step(60);
  const float left = std::exp(-4.0f);
  ExpectNear(camera->GetTransform().Position(), {12 - 10 * left, 6, -5}, 1e-3f);
  creature->GetTransform().SetPosition({22, 0, 3});
  world.Step(15, 1.0f / 15.0f);
  ExpectNear(camera->GetTransform().Position(), {22 - (10 + 10 * left) * left, 6, -5}, 1e-3f);
  // Still turned toward the target while it lags.
  const Vec3 toTarget = glm::normalize(creature->GetTransform().Position() - camera->GetTransform().Position());
  ExpectNear(camera->GetTransform().Forward(), toTarget, 1e-3f);
}

TEST_F(CameraFollowTest, WithoutEasingItKeepsTheOffsetExactlyAndAGoneTargetLeavesItInPlace) {
  auto& follow = Follow({0, 0, 0}, {1, 2, -3}, 0);
  creature->GetTransform().SetPosition({5, 0, 5});
  world.Step(1);
  ExpectNear(camera->GetTransform().Position(), {6, 2, 2});

  world.App().Destroy(*creature);
  world.Step(2);
  ExpectNear(camera->GetTransform().Position(), {6, 2, 2});
  EXPECT_TRUE(world.LogLines().Texts(Engine::LogLevel::Error).empty());
  follow.SnapToTarget();  // nothing to snap to: no crash, no move
  ExpectNear(camera->GetTransform().Position(), {6, 2, 2});
}

TEST_F(CameraFollowTest, StraightAboveTheTargetItKeepsItsFacing) {
  Follow({0, 0, 0}, {0, 10, 0}, 0);
  EXPECT_FALSE(std::isnan(camera->GetTransform().Forward().x));
  ExpectNear(camera->GetTransform().Position(), {0, 10, 0});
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

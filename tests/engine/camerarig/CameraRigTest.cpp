// The camera rig headless: the camera transform follows the live virtual camera's target
// with damping, looks at its look-at target, is pulled by the offset extension and shaken
// by impulses that decay to nothing.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/camerarig/CameraRig.h"
#include "engine/render/Camera.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"
#include "support/World.h"

using namespace Vorn::Engine;

namespace {

// The scene the tests share, built afresh for each one by member initialisers. They run in
// declaration order after the base has made the world, so a member may use only those above it:
// camera and rig sit on one object, the virtual camera on its child, and the creature serves as
// target.
class CameraRigTest : public Vorn::Testing::WorldTest {
 protected:
  SceneObject& cameraObject = world.Create("Main Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  CameraRig& rig = cameraObject.AddComponent<CameraRig>();
  SceneObject& shot = cameraObject.CreateChild("Shot");
  VirtualCamera& virtualCamera = shot.AddComponent<VirtualCamera>();
  SceneObject& creature = world.Create("Creature");

  Vec3 CameraAt() const { return cameraObject.GetTransform().Position(); }
};

TEST_F(CameraRigTest, FollowsTheTargetAtTheOffsetWithDamping) {
  VirtualCamera* found = VirtualCamera::FindUnder(cameraObject);
  ASSERT_EQ(found, &virtualCamera) << "the virtual camera under the camera";
  found->SetFollow(&creature.GetTransform());
  found->SetLookAt(&creature.GetTransform());
  found->SetFollowOffset({0, 5, -6});
  world.Step();
  // The creature stands at the origin, so the expected position is the follow offset itself.
  // Damping must not apply to the first frame of a new target.
  EXPECT_LT(glm::distance(CameraAt(), Vec3(0, 5, -6)), 1e-5f) << "a new target is framed at once";
  EXPECT_EQ(rig.LiveCamera(), &virtualCamera);

  creature.GetTransform().SetPosition({10, 0, 0});
  // A single step after a jump of 10 units has to land strictly between start and goal: at 0 the
  // rig would not be following, at 10 it would not be damping.
  world.Step();
  const float movedX = CameraAt().x;
  EXPECT_GT(movedX, 0.0f);
  EXPECT_LT(movedX, 10.0f) << "damping lets the camera lag behind";
  // Enough further steps for the lag to die out: the camera ends at target plus offset, (10, 0, 0)
  // + (0, 5, -6) = (10, 5, -6), within a thousandth.
  world.Step(180);
  EXPECT_LT(glm::distance(CameraAt(), Vec3(10, 5, -6)), 1e-3f);
  // Both vectors have unit length, so the dot product is the cosine of the angle between them.
  // Above 0.9999 means less than about 0.8 degrees off the creature.
  const Vec3 towards = glm::normalize(Vec3(10, 0, 0) - CameraAt());
  EXPECT_GT(glm::dot(cameraObject.GetTransform().Forward(), towards), 0.9999f) << "looking at the creature";

  virtualCamera.body.damping = Vec3(0);
  creature.GetTransform().SetPosition({-4, 0, 3});
  // With zero damping one step is enough: (-4, 0, 3) + (0, 5, -6) = (-4, 5, -3).
  world.Step();
  EXPECT_LT(glm::distance(CameraAt(), Vec3(-4, 5, -3)), 1e-5f) << "no damping: exactly in place";
}

TEST_F(CameraRigTest, TheOffsetExtensionPullsTheCameraBackAlongItsView) {
  virtualCamera.SetFollow(&creature.GetTransform());
  virtualCamera.SetLookAt(&creature.GetTransform());
  auto& extension = shot.AddComponent<CameraOffset>();
  // The extension is already attached but its offset is still the default, so this step gives the
  // baseline pose that the pull is measured from.
  world.Step();
  const Vec3 before = CameraAt();
  const Vec3 forward = cameraObject.GetTransform().Forward();
  // As a car's camera controller drives it: z = -(squared speed times distance).
  extension.offset = {0, 0, -10};
  world.Step();
  // The offset is applied in the camera's own axes: z = -10 moves it ten units against its forward
  // direction, whichever way it is looking.
  EXPECT_LT(glm::distance(CameraAt(), before - forward * 10.0f), 1e-4f);
  EXPECT_LT(glm::distance(virtualCamera.StatePosition(), before), 1e-4f) << "the body's pose is left as it was";
}

TEST_F(CameraRigTest, ImpulsesShakeTheCameraAndDecayToNothing) {
  virtualCamera.SetFollow(&creature.GetTransform());
  // Without damping the camera sits exactly at its framed position, so any distance from rest
  // measured below comes from the impulse alone.
  virtualCamera.body.damping = Vec3(0);
  auto& source = creature.AddComponent<ShakeImpulseSource>();
  source.amplitude = 0.1f;
  source.duration = 0.5f;
  world.Step();
  const Vec3 rest = CameraAt();

  // A body's speed as the strength: 4 units a second shake up to 0.4 units.
  source.GenerateImpulse(4.0f);
  float largest = 0;
  float early = 0;
  float late = 0;
  // A shaking camera also passes close to rest at full strength, so two single frames would say
  // little about decay. The peak of the first ten frames is compared with the peak of the last ten
  // instead.
  for (int frame = 0; frame < 30; ++frame) {
    world.Step();
    const float away = glm::length(CameraAt() - rest);
    largest = std::max(largest, away);
    if (frame < 10) early = std::max(early, away);
    if (frame >= 20) late = std::max(late, away);
    // The limit of 0.1 * 4 = 0.4 holds for each axis. With all three axes at their peak the
    // distance is 0.4 * sqrt(3), about 0.69, plus a little for rounding.
    EXPECT_LE(away, 0.4f * std::sqrt(3.0f) + 1e-4f);
  }
  EXPECT_GT(largest, 0.05f) << "the impulse shook nothing";
  EXPECT_LT(late, early) << "the shake does not decay";
  world.Step(2);
  EXPECT_LT(glm::distance(CameraAt(), rest), 1e-5f) << "back at rest once the impulse is over";
  EXPECT_EQ(CameraRigSystem::Of(world.App()).LiveImpulses(), 0u);

  // Strengths that must start no impulse. NaN needs its own case because every ordered comparison
  // with it is false, so a test for "zero or less" alone would let it through.
  for (float nothing : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) source.GenerateImpulse(nothing);
  world.Step();
  EXPECT_EQ(CameraRigSystem::Of(world.App()).LiveImpulses(), 0u);
  EXPECT_LT(glm::distance(CameraAt(), rest), 1e-5f);
}

TEST_F(CameraRigTest, TheHighestPriorityShowsAndHandsOverWhenDisabled) {
  virtualCamera.SetFollow(&creature.GetTransform());
  virtualCamera.body.damping = Vec3(0);
  SceneObject& overview = world.Create("Overview");
  overview.GetTransform().SetPosition({0, 40, 0});
  auto& high = overview.AddComponent<VirtualCamera>();
  // Has to outrank the fixture's virtual camera, which keeps its default priority. The rig then
  // shows this one although the other has a target to follow.
  high.priority = 20;
  world.Step();
  EXPECT_EQ(rig.LiveCamera(), &high);
  EXPECT_LT(glm::distance(CameraAt(), Vec3(0, 40, 0)), 1e-5f) << "without targets a shot keeps its own pose";
  high.SetEnabled(false);
  world.Step();
  EXPECT_EQ(rig.LiveCamera(), &virtualCamera);
  // No follow offset is set in this test, so with the creature at the origin the expected (0, 6,
  // -7) is the default offset. Damping is zero, which lets the handover finish within one step.
  EXPECT_LT(glm::distance(CameraAt(), Vec3(0, 6, -7)), 1e-5f);
}

TEST_F(CameraRigTest, ATargetThatGoesLeavesTheCameraWhereItWas) {
  virtualCamera.SetFollow(&creature.GetTransform());
  virtualCamera.SetLookAt(&creature.GetTransform());
  creature.GetTransform().SetPosition({3, 0, 3});
  world.Step();
  const Vec3 before = CameraAt();
  // The virtual camera was given this object's transform as both targets. Once it is destroyed the
  // rig must neither read it nor fall back to another pose.
  world.App().DestroyImmediate(creature);
  world.Step(5);
  // Compared without a tolerance: over five steps the camera must not drift at all.
  EXPECT_EQ(CameraAt(), before);
  EXPECT_EQ(VirtualCamera::FindUnder(world.Create("Empty")), nullptr);
}

}  // namespace

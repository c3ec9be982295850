/*
 * Checks how a camera maps between pixels and world space, and which camera counts as the main
 * one. The tests place cameras in the fixture's world, then compare projection, unprojection and
 * pixel rays with each other or with the camera's own axes. One test carries a pixel ray on into a
 * physics query. The last two change tags, depths and lifetimes between calls to the main camera
 * lookup.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/runtime/SceneObject.h"
#include "support/Matchers.h"
#include "support/World.h"

using Vorn::Testing::Vec3Near;

using namespace Vorn::Engine;
using Vorn::Testing::WorldTest;

namespace {

// The camera belongs to its new scene object, so the reference is good only until that object or
// the component is destroyed. No tag is set here: the main camera lookup passes such a camera over
// until a test tags its owner.
Camera& MakeCamera(Vorn::Testing::World& world, bool orthographic, const Vec3& at, const Vec3& eulerDegrees) {
  SceneObject& o = world.Create("Camera");
  o.GetTransform().SetPosition(at);
  o.GetTransform().SetEulerAngles(eulerDegrees);
  auto& camera = o.AddComponent<Camera>();
  camera.orthographic = orthographic;
  return camera;
}

}  // namespace

TEST_F(WorldTest, AScreenPointRoundTripsThroughTheWorld) {
  for (bool orthographic : {false, true}) {
    SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
    Camera& camera = MakeCamera(world, orthographic, {1, 8, -6}, {40, 15, 0});
    // The third component is depth, which has to survive both conversions along with the pixel,
    // here from 0.5 to 25.
    for (const Vec3 screen : {Vec3(540, 960, 10), Vec3(0, 0, 4), Vec3(1080, 1920, 25), Vec3(100, 1500, 0.5f)}) {
      const Vec3 worldPoint = camera.UnprojectFromScreen(screen);
      EXPECT_THAT(camera.ProjectToScreen(worldPoint), Vec3Near(screen, 2e-2f));
    }
    // And a world point in front of the camera comes back to itself.
    const Vec3 p = camera.GetTransform().Position() + camera.GetTransform().Forward() * 12.0f + Vec3(1, -2, 0.5f);
    // The offset is about 2.3 long, so the point stays at least 9.7 in front of the camera
    // whichever way it is turned.
    EXPECT_THAT(camera.UnprojectFromScreen(camera.ProjectToScreen(p)), Vec3Near(p, 2e-3f));
    // Must come last in the pass, since it ends the life of the object that `camera` refers to.
    world.App().DestroyImmediate(camera.Owner());
  }
}

TEST_F(WorldTest, TheRayThroughTheScreenCentreIsTheCameraForward) {
  Camera& camera = MakeCamera(world, false, {0, 5, 0}, {30, 60, 0});
  const Ray ray = camera.RayThroughPixel({camera.pixelWidth / 2, camera.pixelHeight / 2});
  EXPECT_THAT(ray.direction, Vec3Near(camera.GetTransform().Forward(), 1e-4f));
  // Projecting the origin's offset onto the forward axis gives its distance in front of the
  // camera.
  const float along = glm::dot(ray.origin - camera.GetTransform().Position(), camera.GetTransform().Forward());
  EXPECT_NEAR(along, camera.nearClipPlane, 1e-4f) << "the ray starts on the near plane";
  // A point right of centre gives a ray leaning to the camera's right.
  const Ray right = camera.RayThroughPixel({camera.pixelWidth, camera.pixelHeight / 2});
  EXPECT_GT(glm::dot(right.direction, camera.GetTransform().Right()), 0.1f);
}

TEST_F(WorldTest, OrthographicRaysAreParallel) {
  Camera& camera = MakeCamera(world, true, {0, 10, 0}, {90, 0, 0});
  camera.orthographicSize = 4;
  const Ray a = camera.RayThroughPixel({0, 0});
  const Ray b = camera.RayThroughPixel({camera.pixelWidth, camera.pixelHeight});
  EXPECT_THAT(a.direction, Vec3Near(b.direction, 1e-5f));
  EXPECT_THAT(a.direction, Vec3Near(Vec3(0, -1, 0), 1e-5f));
  // Looking straight down, the screen's vertical runs along world z, so the two corners differ
  // there by 2 * 4 = 8.
  EXPECT_NEAR(b.origin.z - a.origin.z, 8.0f, 1e-3f) << "the screen's height spans twice the size";
}

TEST_F(WorldTest, ThePointerRayHitsTheBoardSlotUnderIt) {
  // A board of two slots seen from above at an angle; the pointer over each slot's screen
  // position finds that slot's collider.
  Camera& camera = MakeCamera(world, false, {0, 10, -8}, {50, 0, 0});
  camera.Owner().SetTag(Camera::MainCameraTag);
  for (int i = 0; i < 2; ++i) {
    SceneObject& slot = world.Create(i == 0 ? "Slot0" : "Slot1");
    slot.GetTransform().SetPosition({i == 0 ? -1.5f : 1.5f, 0, 0});
    // The layer has to match the mask given to the ray tests below.
    slot.SetLayer(5);
    slot.AddComponent<BoxCollider>().SetSize({1.2f, 0.2f, 1.2f});
  }
  Camera* main = Camera::Main(world.App());
  ASSERT_EQ(main, &camera);
  auto& physics = PhysicsWorld::Of(world.App());
  for (const char* name : {"Slot0", "Slot1"}) {
    // Only the pixel part of the projected point is used for the ray; the depth is dropped, so
    // physics has to find the slot itself.
    const Vec3 screen = main->ProjectToScreen(world.App().Find(name)->GetTransform().Position());
    RayHit hit;
    ASSERT_TRUE(physics.RayTest(main->RayThroughPixel(Vec2(screen)), hit, Infinity, Layers::Mask(5)));
    EXPECT_EQ(hit.sceneObject->Name(), name);
  }
  RayHit miss;
  EXPECT_FALSE(physics.RayTest(main->RayThroughPixel({5, 5}), miss, Infinity, Layers::Mask(5)));
}

TEST_F(WorldTest, TheMainCameraIsTheTaggedEnabledOneWithTheLowestDepth) {
  EXPECT_EQ(Camera::Main(world.App()), nullptr);
  Camera& untagged = MakeCamera(world, false, {}, {});
  Camera& deep = MakeCamera(world, false, {}, {});
  Camera& shallow = MakeCamera(world, false, {}, {});
  deep.Owner().SetTag(Camera::MainCameraTag);
  shallow.Owner().SetTag(Camera::MainCameraTag);
  deep.depth = 5;
  shallow.depth = -1;
  EXPECT_EQ(Camera::Main(world.App()), &shallow);
  shallow.SetEnabled(false);
  EXPECT_EQ(Camera::Main(world.App()), &deep);
  deep.Owner().SetActive(false);
  EXPECT_EQ(Camera::Main(world.App()), nullptr);
  (void)untagged;
}

// The lookup runs around each change, so an answer kept from an earlier call would show as stale.
TEST_F(WorldTest, TheMainCameraFoundOnceFollowsTagsDepthsAndDestruction) {
  Camera& first = MakeCamera(world, false, {}, {});
  Camera& second = MakeCamera(world, false, {}, {});
  first.Owner().SetTag(Camera::MainCameraTag);
  ASSERT_EQ(Camera::Main(world.App()), &first);

  second.Owner().SetTag(Camera::MainCameraTag);
  second.depth = -3;
  EXPECT_EQ(Camera::Main(world.App()), &second) << "a newly tagged camera counts";
  second.depth = 3;
  EXPECT_EQ(Camera::Main(world.App()), &first) << "depth is read on each call";
  first.Owner().SetTag("Untagged");
  EXPECT_EQ(Camera::Main(world.App()), &second) << "an untagged camera stops counting";

  world.App().DestroyImmediate(second.Owner());
  EXPECT_EQ(Camera::Main(world.App()), nullptr);
  Camera& third = MakeCamera(world, false, {}, {});
  third.Owner().SetTag(Camera::MainCameraTag);
  EXPECT_EQ(Camera::Main(world.App()), &third);
  // Destroys the component alone, whereas the second camera went with its whole object.
  world.App().DestroyImmediate(third);
  EXPECT_EQ(Camera::Main(world.App()), nullptr) << "nor does a destroyed camera component";
  world.Step();
}

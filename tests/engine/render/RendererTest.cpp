// Renderers: shared materials and the renderer's own copies, world bounds, the
// became-visible and became-invisible callbacks of the visibility pass, and the draw list
// culled with the same test.
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"
#include "support/World.h"

using namespace Vorn::Engine;
using Vorn::Testing::World;

namespace {

// Counts the visibility hooks its object receives.
class SightProbe final : public Component {
 public:
  int seen = 0;
  int unseen = 0;
  // Optional. It runs inside the visibility pass, after the count has gone up, so a test can
  // change or destroy objects while the pass is still under way.
  std::function<void()> onSeen;

 protected:
  void BecameVisible() override {
    ++seen;
    if (onSeen) onSeen();
  }
  void BecameInvisible() override { ++unseen; }
};

// The fixture owns the box mesh and the material, and the renderers made by Thing only refer to
// them. That is why the tests can compare drawn meshes and materials by address.
class RendererTest : public Vorn::Testing::WorldTest {
 protected:
  std::unique_ptr<Mesh> box = Mesh::Box(Vec3(1));
  Material asset{"Fur"};

  // A camera at the origin looking along +z, tagged as the main one.
  Camera& MainCamera() {
    auto& camera = world.Create("Eye").AddComponent<Camera>();
    camera.Owner().SetTag(Camera::MainCameraTag);
    return camera;
  }
  // A unit box drawn at `at`, with a probe.
  MeshRenderer& Thing(const Vec3& at, const char* name = "Thing") {
    // The object is put together before it is spawned, so its mesh, material and probe are all in
    // place by the first visibility pass. The renderer reference is taken before the move, because
    // `object` must not be used after it.
    auto object = World::Inert(name);
    object->GetTransform().SetPosition(at);
    object->AddComponent<MeshFilter>().mesh.Reset(box.get());
    auto& renderer = object->AddComponent<MeshRenderer>();
    renderer.sharedMaterials.emplace_back(&asset);
    object->AddComponent<SightProbe>();
    world.Spawn(std::move(object));
    return renderer;
  }
  // Dereferences the lookup unchecked, so it may only be called for a renderer whose object still
  // has a probe, as those made by Thing do.
  static SightProbe& Probe(const Renderer& r) { return *r.GetComponent<SightProbe>(); }
};

}  // namespace

// --- materials ---------------------------------------------------------------------------

TEST_F(RendererTest, MaterialMakesTheRenderersOwnCopyOnceAndLeavesTheAssetAlone) {
  asset.SetColor("_Color", {1, 0, 0, 1});
  MeshRenderer& a = Thing({0, 0, 5}, "A");
  MeshRenderer& b = Thing({0, 0, 5}, "B");
  EXPECT_FALSE(a.HasOwnMaterial());
  EXPECT_EQ(a.DrawnMaterial(0), &asset);

  // The first call to material() makes the copy. Merely asking for the drawn material, as above,
  // must not make one, or every drawn renderer would end up with its own.
  Material* own = a.material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, &asset);
  EXPECT_EQ(a.material(), own) << "made once";
  EXPECT_EQ(own->GetColor("_Color"), (Color{1, 0, 0, 1})) << "a copy of the asset";
  own->SetColor("_Color", {0, 1, 0, 1});
  EXPECT_EQ(asset.GetColor("_Color"), (Color{1, 0, 0, 1}));
  EXPECT_EQ(a.sharedMaterial(), &asset) << "the shared material stays the asset";
  EXPECT_EQ(a.DrawnMaterial(0), own);
  EXPECT_EQ(b.DrawnMaterial(0), &asset) << "another renderer of the asset is untouched";
}

TEST_F(RendererTest, ChangingTheSharedMaterialsDropsTheCopyOfTheOldOne) {
  MeshRenderer& r = Thing({0, 0, 5});
  Material* firstCopy = r.material();
  Material other("Scales");

  // The list is a plain field assigned without a setter, so the renderer has to notice by itself,
  // at the next read, that its copy belongs to a material it no longer uses.
  r.sharedMaterials = {Ref<Material>(&other)};
  EXPECT_EQ(r.DrawnMaterial(0), &other) << "the new shared material is drawn, not the old copy";
  EXPECT_FALSE(r.HasOwnMaterial());
  Material* secondCopy = r.material();
  EXPECT_NE(secondCopy, firstCopy);
  // The copy's name joins the name of the material it came from with the name of the renderer's
  // object.
  EXPECT_EQ(secondCopy->Name(), "Scales (copy for Thing)");

  r.SetMaterial(&asset);
  EXPECT_EQ(r.DrawnMaterial(0), &asset) << "setting the material draws it";
  EXPECT_EQ(r.sharedMaterial(), &asset);

  // secondCopy was made from the other material and is now set as the shared one. The renderer
  // must recognise it as its own, or each round of reading and setting would add a further copy.
  r.SetMaterial(secondCopy);
  EXPECT_EQ(r.material(), secondCopy) << "a copy handed back is not copied again";
}

TEST_F(RendererTest, WithoutAnyMaterialTheRendererMakesADefaultOneOfItsOwn) {
  auto object = World::Inert("Bare");
  auto& r = object->AddComponent<MeshRenderer>();
  world.Spawn(std::move(object));
  EXPECT_EQ(r.sharedMaterial(), nullptr);
  EXPECT_EQ(r.DrawnMaterial(0), nullptr);
  // With no shared material to copy, the new one also becomes the shared material, so both getters
  // below return the same pointer.
  Material* own = r.material();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->color(), (Color{1, 1, 1, 1}));
  EXPECT_EQ(r.sharedMaterial(), own);
  EXPECT_EQ(r.material(), own);
  EXPECT_EQ(r.materials(), std::vector<Material*>{own});
}

TEST_F(RendererTest, WorldBoundsFollowTheObjectsPoseAndScale) {
  MeshRenderer& r = Thing({1, 2, 3});
  r.GetTransform().SetLocalScale({2, 1, 1});
  r.GetTransform().SetRotation(Math::AngleAxis(90, Math::Up));
  const Bounds b = r.WorldBounds();
  // The unit box has half extents of 0.5. Scaling x by 2 makes that one 1.0, and the quarter turn
  // about the up axis swaps x and z, giving 0.5, 0.5 and 1.0. The centre stays at the object's
  // position.
  EXPECT_NEAR(glm::distance(b.center, Vec3(1, 2, 3)), 0, 1e-5f);
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f) << "the scaled x axis now lies along z";
  EXPECT_NEAR(b.extents.z, 1.0f, 1e-5f);
  EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
}

// --- visibility --------------------------------------------------------------------------

TEST_F(RendererTest, ComponentsHearWhenTheirRendererEntersAndLeavesTheView) {
  MainCamera();
  MeshRenderer& r = Thing({0, 0, 10});
  SightProbe& probe = Probe(r);
  EXPECT_FALSE(r.IsVisible()) << "nothing is known before the first pass";
  world.Step();
  EXPECT_TRUE(r.IsVisible());
  EXPECT_EQ(probe.seen, 1);
  world.Step(3);
  EXPECT_EQ(probe.seen, 1) << "only a change is told";

  r.GetTransform().SetPosition({0, 0, -10});  // behind the camera
  world.Step();
  EXPECT_FALSE(r.IsVisible());
  EXPECT_EQ(probe.unseen, 1);

  r.GetTransform().SetPosition({0, 0, 2000});  // past the far plane
  world.Step();
  // Going from behind the camera to beyond the far plane is a move from unseen to unseen, so
  // neither hook runs.
  EXPECT_EQ(probe.seen, 1);
  // The portrait view is some 3.25 wide either side at that distance.
  r.GetTransform().SetPosition({4.0f, 0, 10});
  world.Step();
  EXPECT_EQ(probe.seen, 1) << "just outside the narrow side";
  // The box reaches 0.5 to either side. At x = 4.0 its near edge is at 3.5, outside the half width
  // of 3.25; at 3.6 it is at 3.1, inside, though the centre is still out of view.
  r.GetTransform().SetPosition({3.6f, 0, 10});
  world.Step();
  EXPECT_EQ(probe.seen, 2) << "the box's edge pokes into the view";
}

TEST_F(RendererTest, ADisabledRendererOrInactiveObjectBecomesInvisible) {
  MainCamera();
  MeshRenderer& r = Thing({0, 0, 10});
  SightProbe& probe = Probe(r);
  world.Step();
  ASSERT_EQ(probe.seen, 1);

  r.SetEnabled(false);
  world.Step();
  EXPECT_FALSE(r.IsVisible());
  EXPECT_EQ(probe.unseen, 1);
  r.SetEnabled(true);
  world.Step();
  EXPECT_EQ(probe.seen, 2);

  // The pass compares the state it finds with that of the previous pass, so a change undone
  // between two passes leaves no trace.
  r.SetEnabled(false);
  r.SetEnabled(true);
  world.Step();
  EXPECT_EQ(probe.unseen, 1) << "off and on again within a frame changes nothing";

  r.Owner().SetActive(false);
  world.Step();
  EXPECT_EQ(probe.unseen, 2) << "the object's enabled components hear it though the object is off";
  r.Owner().SetActive(true);
  world.Step();
  EXPECT_EQ(probe.seen, 3);
}

TEST_F(RendererTest, WithoutAMainCameraNothingIsVisible) {
  MeshRenderer& r = Thing({0, 0, 10});
  world.Step();
  EXPECT_FALSE(r.IsVisible());
  EXPECT_EQ(Probe(r).seen, 0);

  Camera& camera = MainCamera();
  world.Step();
  EXPECT_EQ(Probe(r).seen, 1);
  // Losing the main camera counts as everything leaving the view, so a renderer that was seen gets
  // its invisible hook instead of keeping its old state.
  camera.Owner().SetTag("Untagged");
  world.Step();
  EXPECT_EQ(Probe(r).unseen, 1) << "the camera is no longer the main one";
}

TEST_F(RendererTest, ARendererWithoutAMeshIsNeverSeen) {
  MainCamera();
  MeshRenderer& r = Thing({0, 0, 10});
  // The mesh is taken away before the first pass, so the renderer goes from unknown to unseen and
  // no hook is due.
  r.GetComponent<MeshFilter>()->mesh.Reset();
  world.Step();
  EXPECT_FALSE(r.IsVisible());
  EXPECT_EQ(Probe(r).seen, 0);
}

TEST_F(RendererTest, RenderersDestroyedDuringThePassAreNotTouched) {
  MainCamera();
  MeshRenderer& first = Thing({0, 0, 10}, "First");
  MeshRenderer& second = Thing({0, 0, 12}, "Second");
  MeshRenderer& third = Thing({0, 0, 14}, "Third");
  MeshRenderer& self = Thing({0, 0, 16}, "Self");
  // These objects are destroyed during the step, so they are held through Ref, which tests false
  // once its target is gone. The third object loses only its renderer, so a plain reference to it
  // stays valid.
  const Ref<SceneObject> secondObject(&second.Owner());
  SceneObject& thirdObject = third.Owner();
  const Ref<SceneObject> selfObject(&self.Owner());
  // Seeing the first destroys the second's object at once and the third's renderer alone;
  // the last destroys its own object from its hook.
  Probe(first).onSeen = [&] {
    // Both targets are in view and would be told in this same pass. The zero count expected for
    // the third shows that the first one's hook has to run before the third's turn, and that the
    // pass then skips what has gone.
    world.App().DestroyImmediate(*secondObject);
    world.App().DestroyImmediate(*thirdObject.GetComponent<MeshRenderer>());
  };
  // The hook destroys the object whose component is running it, so the pass must not use that
  // renderer again after the call returns.
  Probe(self).onSeen = [&] { world.App().DestroyImmediate(*selfObject); };
  world.Step();
  EXPECT_TRUE(first.IsVisible());
  EXPECT_FALSE(secondObject);
  EXPECT_FALSE(selfObject);
  EXPECT_EQ(thirdObject.GetComponent<SightProbe>()->seen, 0);
  world.Step();
  // Never told it was seen, so the third object's probe hears nothing either way.
  EXPECT_EQ(thirdObject.GetComponent<SightProbe>()->unseen, 0);
  // Only the first renderer is left: the second and the last went with their objects, and the
  // third was destroyed alone.
  EXPECT_EQ(RenderSystem::Find(world.App())->RendererCount(), 1u);
}

TEST_F(RendererTest, DestroyingASeenRendererTellsTheRestOfItsObject) {
  MainCamera();
  MeshRenderer& r = Thing({0, 0, 10});
  SightProbe& probe = Probe(r);
  world.Step();
  ASSERT_EQ(probe.seen, 1);
  world.App().Destroy(r);
  // Two steps are run, so the test does not fix which of them delivers the call, only that it
  // comes exactly once.
  world.Step();
  world.Step();
  EXPECT_EQ(probe.unseen, 1);
}

// --- draw list ---------------------------------------------------------------------------

TEST_F(RendererTest, TheDrawListHoldsWhatTheCameraSeesOneItemPerMaterial) {
  Camera& camera = MainCamera();
  MeshRenderer& near = Thing({0, 0, 10}, "Near");
  MeshRenderer& behind = Thing({0, 0, -10}, "Behind");
  MeshRenderer& off = Thing({0, 0, 12}, "Off");
  MeshRenderer& hidden = Thing({0, 0, 14}, "Hidden");
  MeshRenderer& broken = Thing({0, 0, 16}, "Broken");
  Material outline("Outline");
  near.sharedMaterials.emplace_back(&outline);
  near.shadowCastingMode = ShadowCastingMode::TwoSided;
  near.receiveShadows = false;
  off.SetEnabled(false);
  hidden.Owner().SetActive(false);
  Mesh bad("Bad");
  bad.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Index 7 does not exist among three vertices, which makes the mesh invalid. Its renderer is in
  // view and enabled, so validity alone keeps it off the list.
  bad.triangles = {0, 1, 7};
  broken.GetComponent<MeshFilter>()->mesh.Reset(&bad);
  (void)behind;

  std::vector<DrawItem> items;
  // No step has run in this test, so the list has to be culled from the camera and the bounds
  // themselves, not from results of an earlier visibility pass.
  CollectDrawItems(world.App(), camera, items);
  ASSERT_EQ(items.size(), 2u) << "only the near box, once per material";
  EXPECT_EQ(items[0].mesh, box.get());
  EXPECT_EQ(items[0].material, &asset);
  EXPECT_EQ(items[1].material, &outline);
  EXPECT_EQ(items[0].shadows, ShadowCastingMode::TwoSided);
  EXPECT_FALSE(items[0].receiveShadows);
  // glm matrices are indexed by column and then row, so [3][2] is the z part of the translation.
  EXPECT_NEAR(items[0].world[3][2], 10.0f, 1e-5f);

  Material* own = near.material();
  items.clear();
  CollectDrawItems(world.App(), camera, items);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0].material, own) << "the renderer's own copy is what it draws";
}

TEST(ViewVolume, AnOrthographicViewSeesABoxOnlyInsideItsRectangle) {
  World world;
  auto& camera = world.Create("Eye").AddComponent<Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 5;
  // Equal pixel sizes give an aspect of 1, so the view reaches 5 units sideways as well as up and
  // down.
  camera.pixelWidth = camera.pixelHeight = 100;
  const ViewVolume volume(camera);
  const Vec3 h(0.5f);
  struct Case {
    Vec3 centre;
    bool seen;
  };
  // With half extents of 0.5, a centre at 5.4 leaves the box's edge at 4.9, inside the limit of 5,
  // while 5.6 puts it at 5.1, outside. At z = -1 the box ends at -0.5, behind the camera; at 0.1
  // it reaches 0.6 and is seen.
  const Case cases[] = {{{0, 0, 10}, true},      {{5.4f, 0, 10}, true}, {{5.6f, 0, 10}, false}, {{0, -5.4f, 10}, true},
                        {{0, -5.6f, 10}, false}, {{0, 0, -1}, false},   {{0, 0, 0.1f}, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(volume.Intersects({c.centre, h}), c.seen) << c.centre.x << ", " << c.centre.y << ", " << c.centre.z;
  }
  // Every ordered comparison with NaN is false, so a test that only looks for a reason to reject
  // would let such a box through. This case holds the volume to the opposite answer.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(volume.Intersects({Vec3(nan), h})) << "a broken position is never seen";
}

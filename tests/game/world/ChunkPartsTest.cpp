// The pieces a chunk is made of: regrowing food keeps its own mesh when the chunk's statics
// are merged, the creature's reach wakes jointed bodies and lets them sleep again, the look
// switch along a ray (the old object reverts before the new one changes, the same one hit
// twice fires nothing), and the visibility events.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/components/TransformComponent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshCombiner.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"
#include "engine/runtime/SceneObject.h"
#include "game/brumo/actions/ReplaceMaterial.h"
#include "game/brumo/actions/RevertMaterial.h"
#include "game/brumo/actions/VisibleCast.h"
#include "game/brumo/components/CameraVisibleHandler.h"
#include "game/brumo/components/LeafEnabler.h"
#include "game/brumo/components/MaterialSwitcher.h"
#include "game/brumo/components/RegenerateComponent.h"
#include "game/brumo/components/VisibleCaster.h"
#include "support/Graph.h"
#include "support/TestNodes.h"
#include "support/World.h"

namespace Game::Brumo {
namespace {

using Vorn::Engine::SceneObject;
using Vorn::Engine::Vec3;
using Vorn::Testing::GraphBuilder;

class ChunkParts : public Vorn::Testing::WorldTest {
 protected:
  // The trace is reached through a free function and not owned by the fixture, so it is emptied
  // before each test to drop what an earlier one left.
  ChunkParts() { Vorn::Testing::Trace().clear(); }

  // Gives each object the same mesh and the same material, so nothing about their looks keeps two
  // of them from being merged. The fixture owns both, and the objects refer to them.
  SceneObject& Drawn(SceneObject& parent, const std::string& name, const Vec3& at) {
    SceneObject& o = parent.CreateChild(name);
    o.GetTransform().SetLocalPosition(at);
    o.AddComponent<Vorn::Engine::MeshFilter>().mesh.Reset(mesh.get());
    o.AddComponent<Vorn::Engine::MeshRenderer>().sharedMaterials = {&leaves};
    return o;
  }

  std::unique_ptr<Vorn::Engine::Mesh> mesh = Vorn::Engine::Shapes::Icosphere(0.5f);
  Vorn::Engine::Material leaves{"Leaves"};
};

TEST_F(ChunkParts, RegrowingFoodKeepsItsOwnMeshWhenTheStaticsAreMerged) {
  auto chunk = Vorn::Testing::World::Inert("Chunk");
  SceneObject& statics = chunk->CreateChild("Statics");
  statics.AddComponent<Vorn::Engine::MeshFilter>();
  statics.AddComponent<Vorn::Engine::MeshRenderer>().sharedMaterials = {&leaves};
  auto& combiner = statics.AddComponent<MeshCombiner>();
  Drawn(statics, "Bush", {2, 0, 0});
  SceneObject& berry = Drawn(statics, "Berry", {-2, 0, 0});
  // The one difference that matters between the berry and the bush: without this component both
  // would be merged and the count below would be 2.
  berry.AddComponent<Components::RegenerateComponent>();
  world.Spawn(std::move(chunk));
  combiner.Combine();
  EXPECT_EQ(combiner.CombinedCount(), 1u) << "the bush only";
  // Merging removes the bush's own object, so its absence shows that it went into the combined
  // mesh.
  EXPECT_EQ(statics.FindChild("Bush"), nullptr);
  ASSERT_EQ(statics.FindChild("Berry"), &berry);
  EXPECT_NE(berry.GetComponent<Vorn::Engine::MeshRenderer>(), nullptr) << "the berry still draws itself";
}

TEST_F(ChunkParts, TheReachWakesJointedBodiesAndLetsThemSleepWhenItLeaves) {
  auto creature = Vorn::Testing::World::Inert("Creature");
  // The reach has a radius of 3, so from x 20 it touches neither body and both must still be
  // asleep at the first check.
  creature->GetTransform().SetPosition({20, 0, 0});
  // The moving body is on the creature while the trigger sits on its child, so the test shifts the
  // parent and the reach goes with it.
  creature->AddComponent<Vorn::Engine::Rigidbody>().SetKinematic(true);
  GraphBuilder reach("Reach");
  reach.Component<Components::LeafEnabler>();
  auto& trigger = reach.Object().AddComponent<Vorn::Engine::SphereCollider>();
  trigger.SetTrigger(true);
  trigger.SetRadius(3);
  creature->AddChild(reach.Release());
  SceneObject& mover = world.Spawn(std::move(creature));
  auto body = [&](const std::string& name, bool jointed, const Vec3& at) -> Vorn::Engine::Rigidbody& {
    // Built inert and spawned when complete, so the body is already kinematic and its joint in
    // place when it enters the world.
    auto o = Vorn::Testing::World::Inert(name);
    o->GetTransform().SetPosition(at);
    auto& b = o->AddComponent<Vorn::Engine::Rigidbody>();
    // Once woken, a body under gravity would fall out of the reach; without it the leaf stays
    // where the test put it.
    b.SetAffectedByGravity(false);
    b.SetKinematic(true);  // as a chunk puts it to sleep
    o->AddComponent<Vorn::Engine::SphereCollider>().SetRadius(0.3f);
    if (jointed) o->AddComponent<Vorn::Engine::ConfigurableJoint>();
    world.Spawn(std::move(o));
    return b;
  };
  auto& leaf = body("Leaf", true, {0, 0, 0});
  auto& crate = body("Crate", false, {1, 0, 0});
  world.Step(2);
  EXPECT_TRUE(leaf.Kinematic());
  // From x 0.5 the leaf at 0 and the crate at 1 are equally near, so the joint alone decides which
  // one wakes.
  mover.GetTransform().SetPosition({0.5f, 0, 0});
  world.Step(3);
  EXPECT_FALSE(leaf.Kinematic()) << "woken by the reach";
  EXPECT_TRUE(crate.Kinematic()) << "a body without a joint is left alone";
  mover.GetTransform().SetPosition({30, 0, 0});
  // The reach has to be seen leaving before the leaf is put back to sleep, which is why a few
  // steps pass before the check.
  world.Step(3);
  EXPECT_TRUE(leaf.Kinematic()) << "asleep again once the reach has left";
}

// Records which switcher the caster names when a switcher's look is changed or restored.
struct LookLog {
  // Note reads the caster's switcher at the moment of the call. "revert A" therefore shows that
  // the caster still named A while A's look was being restored, not merely that a revert happened.
  Components::VisibleCaster* caster = nullptr;
  std::vector<std::string> calls;
  void Note(const char* what) {
    calls.push_back(std::string(what) + " " + (caster->switcher ? caster->switcher->Owner().Name() : "none"));
  }
};

TEST_F(ChunkParts, TheCastRevertsTheObjectLeftBeforeTheNewOneChangesAndFiresOnceAnObject) {
  auto wall = [&](const std::string& name, const Vec3& at, int layer) -> Components::MaterialSwitcher& {
    GraphBuilder g(name);
    g.Object().GetTransform().SetPosition(at);
    g.Object().SetLayer(layer);
    g.Object().AddComponent<Vorn::Engine::BoxCollider>().SetSize({2, 2, 2});
    auto& switcher = g.Component<Components::MaterialSwitcher>();
    world.Spawn(g.Release());
    return switcher;
  };
  // A stands ahead along z and B to the side along x, each 6 from the eye at the origin, so
  // turning the eye is enough to go from one to the other.
  auto& a = wall("A", {0, 0, 6}, Actions::VisibleCast::SwitcherLayer);
  auto& b = wall("B", {6, 0, 0}, Actions::VisibleCast::SwitcherLayer);
  wall("Elsewhere", {0, 20, 6}, 0);
  GraphBuilder g("Caster");
  g.Component<Vorn::Core::Components::TransformComponent>();
  auto& caster = g.Component<Components::VisibleCaster>();
  auto& cast = g.Action<Actions::VisibleCast>();
  auto& replace = g.Action<Actions::ReplaceMaterial>();
  auto& revert = g.Action<Actions::RevertMaterial>();
  // The cast finds and announces switchers; changing the look is left to the two actions. The
  // order of the log therefore depends on the cast firing its exit event before its enter event.
  GraphBuilder::Connect(cast.CastedSwitcherEntered, replace.Execute);
  GraphBuilder::Connect(cast.CastedSwitcherExited, revert.Execute);
  SceneObject& eye = world.Spawn(g.Release());
  LookLog log;
  log.caster = &caster;
  // The delegate binds a member function to a plain object pointer, so each pairing of log and
  // word needs an object of its own.
  struct Hook {
    LookLog* log;
    const char* what;
    void Run() { log->Note(what); }
  };
  // Held by unique_ptr because the vector moves its elements as it grows. The hooks themselves
  // stay put, and the pointers bound to them remain valid.
  std::vector<std::unique_ptr<Hook>> hooks;
  for (auto* s : {&a, &b}) {
    hooks.push_back(std::make_unique<Hook>(Hook{&log, "replace"}));
    s->onReplace.AddListener(Vorn::Engine::Delegate<>::Bind<&Hook::Run>(hooks.back().get()));
    hooks.push_back(std::make_unique<Hook>(Hook{&log, "revert"}));
    s->onRevert.AddListener(Vorn::Engine::Delegate<>::Bind<&Hook::Run>(hooks.back().get()));
  }
  world.Step(1);
  const auto face = [&](float degrees) {
    // Turning about y takes the forward axis z towards x: 0 degrees looks at A and 90 degrees
    // looks at B.
    eye.GetTransform().SetRotation(glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0)));
    cast.Execute.Invoke();
  };
  face(0);  // A, straight ahead
  face(0);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"replace A"})) << "the same switcher twice fires nothing more";
  face(90);  // B
  // Between the second and third entry the caster went from A to B. Reversed, the revert would act
  // on B and leave A with its changed look.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"replace A", "revert A", "replace B"}));
  EXPECT_EQ(caster.switcher.Get(), &b);
  // Raised to y 20 the eye faces the wall called Elsewhere, whose layer is 0. The cast must look
  // past it, which counts as leaving B with nothing entered.
  eye.GetTransform().SetPosition({0, 20, 0});
  face(0);  // only a wall on another layer ahead: nothing is hit
  EXPECT_EQ(log.calls.back(), "revert B");
  EXPECT_FALSE(caster.switcher);
  log.calls.clear();
  face(0);
  // Invoked directly, without the cast, to show that the actions themselves cope with an empty
  // switcher.
  replace.Execute.Invoke();
  revert.Execute.Invoke();
  EXPECT_TRUE(log.calls.empty()) << "no switcher: the look actions do nothing and stop their chain";
}

TEST_F(ChunkParts, VisibilityEventsFollowTheMainCamerasView) {
  SceneObject& eye = world.Create("Eye");
  eye.SetTag("MainCamera");
  eye.AddComponent<Vorn::Engine::Camera>();
  // At z -10 and unrotated the camera looks along z, so the flower at the origin starts in view.
  eye.GetTransform().SetPosition({0, 0, -10});
  GraphBuilder g("Flower");
  g.Object().AddComponent<Vorn::Engine::MeshFilter>().mesh.Reset(mesh.get());
  g.Object().AddComponent<Vorn::Engine::MeshRenderer>().sharedMaterials = {&leaves};
  auto& handler = g.Component<Components::CameraVisibleHandler>();
  SceneObject& flower = world.Spawn(g.Release());
  int seen = 0, unseen = 0;
  // Holds a pointer to the counter because the delegate needs an object to bind to; both objects
  // live until the end of the test.
  struct Count {
    int* n;
    void Run() { ++*n; }
  } seenCount{&seen}, unseenCount{&unseen};
  handler.onVisible.AddListener(Vorn::Engine::Delegate<>::Bind<&Count::Run>(&seenCount));
  handler.onInvisible.AddListener(Vorn::Engine::Delegate<>::Bind<&Count::Run>(&unseenCount));
  // Two steps but one event: onVisible fires when the flower comes into view, not on each frame it
  // stays there.
  world.Step(2);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(unseen, 0);
  flower.GetTransform().SetPosition({0, 0, -30});  // behind the camera
  world.Step(2);
  // Leaving the view raises the other event once and must not repeat the first.
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(unseen, 1);
}

}  // namespace
}  // namespace Game::Brumo

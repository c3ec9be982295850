// The victim-side AI: the player distance check against what the detector remembers, the
// transform mover along a path (overshooting, turning back, arriving), the flags that stop
// it, and going back to the local position a victim was made at.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/components/FixedUpdateHandler.h"
#include "core/components/TransformComponent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/SceneObject.h"
#include "modules/joystick/TransformMovable.h"
#include "modules/pathfinding/components/PathComponent.h"
#include "modules/tags/PlayerTag.h"
#include "modules/tags/PlayerTagTriggerDetector.h"
#include "modules/victims/CheckPlayerDistance.h"
#include "modules/victims/MoveVictimToTarget.h"
#include "modules/victims/VictimAIComponent.h"
#include "support/Graph.h"
#include "support/TestNodes.h"
#include "support/World.h"

namespace Vorn::VictimAI {
namespace {

using Components::VictimAIComponent;
using Engine::Vec3;
using Testing::GraphBuilder;
using Testing::Recorder;

// Seconds per physics step. The expected distances below are built on it: a sensitivity of 2 moves
// a victim 2 * 0.02 = 0.04 units a step.
constexpr float Step = 0.02f;

// A spawned victim with its graph wired to counters. The pointers are not owning: the world passed
// in holds the object once it is spawned, so it must outlive this struct. Each Recorder counts one
// port, which lets a test tell a detection, a pass, an arrival and a completed move apart.
struct Victim {
  Engine::SceneObject* object = nullptr;
  VictimAIComponent* ai = nullptr;
  Pathfinding::Components::PathComponent* path = nullptr;
  BaseTags::Components::PlayerTagTriggerDetector* detector = nullptr;
  Core::Packages::Joystick::Components::TransformMovable* movable = nullptr;
  Components::CheckPlayerDistance* check = nullptr;
  Components::MoveVictimToTarget* move = nullptr;
  Recorder* detected = nullptr;
  Recorder* passed = nullptr;
  Recorder* reached = nullptr;
  Recorder* moved = nullptr;

  // With `moving`, the physics step runs MoveVictimToTarget.
  Victim(Testing::World& world, const Vec3& at, bool moving) {
    GraphBuilder g("Victim");
    g.Object().GetTransform().SetPosition(at);
    g.Object().AddComponent<Engine::Rigidbody>().SetKinematic(true);
    auto& zone = g.Object().AddComponent<Engine::SphereCollider>();
    zone.SetTrigger(true);
    zone.SetRadius(3);
    g.Component<Core::Components::TransformComponent>();
    auto& fixed = g.Component<Core::Components::FixedUpdateHandler>();
    ai = &g.Component<VictimAIComponent>();
    path = &g.Component<Pathfinding::Components::PathComponent>();
    // Sits on the same object as the trigger sphere and the body, so what enters the sphere
    // reaches this detector.
    detector = &g.Component<BaseTags::Components::PlayerTagTriggerDetector>();
    movable = &g.Component<Core::Packages::Joystick::Components::TransformMovable>();
    check = &g.Action<Components::CheckPlayerDistance>();
    move = &g.Action<Components::MoveVictimToTarget>();
    detected = &g.Action<Recorder>();
    passed = &g.Action<Recorder>();
    reached = &g.Action<Recorder>();
    moved = &g.Action<Recorder>();
    GraphBuilder::Connect(check->Detected, detected->Execute);
    GraphBuilder::Connect(check->Passed, passed->Execute);
    GraphBuilder::Connect(ai->TargetReached, reached->Execute);
    GraphBuilder::Connect(move->OnExecuted, moved->Execute);
    // Left out when a test fires its actions by hand, so that the victim stays at the position the
    // distances are measured from.
    if (moving) GraphBuilder::Connect(fixed.OnFixedUpdate, move->Execute);
    // Release gives up only ownership. The object stays at its address, so the component and
    // action pointers taken above remain good.
    object = &world.Spawn(g.Release());
  }
  Vec3 Position() const { return object->GetTransform().Position(); }
};

// A tagged player the victim's detector can notice. The rigidbody is required, because the
// detector ignores a tagged collider that has no body.
Engine::SceneObject& Player(Testing::World& world, const Vec3& at) {
  GraphBuilder g("Player");
  g.Object().GetTransform().SetPosition(at);
  g.Object().AddComponent<Engine::Rigidbody>().SetKinematic(true);
  g.Object().AddComponent<Engine::SphereCollider>();
  g.Component<BaseTags::Components::PlayerTag>();
  return world.Spawn(g.Release());
}

// Runs the check by hand at several distances. Exactly one of Detected and Passed must fire per
// call, and the limit itself is outside: 4.9 detects, 5 does not.
TEST(CheckPlayerDistance, DetectsOnlyAPlayerCloserThanTheDetectDistance) {
  Testing::World world;
  Victim victim(world, {0, 0, 0}, false);
  victim.check->Execute.Invoke();
  EXPECT_EQ(victim.passed->count, 1) << "no player seen yet";

  Engine::SceneObject& player = Player(world, {2, 0, 0});
  // The player starts inside the trigger and physics runs before the first case, so the detector
  // already remembers it when the farther positions are tried.
  world.Step(2);
  struct Case {
    float x;
    bool detected;
  };
  // The trigger reaches 3 units, the check 5: the detector remembers a player that left.
  const Case cases[] = {{2, true}, {4.9f, true}, {5, false}, {7, false}, {-4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    player.GetTransform().SetPosition({c.x, 0, 0});
    world.Step(2);
    // The counters run on through all cases, and Passed already stands at 1 from the call without
    // a player, so each case compares the increase and not the total.
    const int detected = victim.detected->count, passed = victim.passed->count;
    victim.check->Execute.Invoke();
    EXPECT_EQ(victim.detected->count - detected, c.detected ? 1 : 0);
    EXPECT_EQ(victim.passed->count - passed, c.detected ? 0 : 1);
  }
  EXPECT_NE(victim.detector->Player(), nullptr);
}

// Gives each test a baked floor, since a path can only be found once the navigation mesh is built.
class MoveVictim : public Testing::WorldTest {
 protected:
  void SetUp() override {
    Engine::SceneObject& floor = world.Create("Floor");
    // The floor is 1 unit high, so lowering its centre by half of that puts its top at y = 0,
    // where the victims stand.
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<Engine::NavMeshSource>().size = {20, 1, 20};
    ASSERT_TRUE(Engine::NavigationWorld::Of(world.App()).Build());
  }
  // A straight path from the victim to (x, 0, 0), heading for its end.
  void PathTo(Victim& victim, float x) {
    ASSERT_TRUE(Engine::NavigationWorld::Of(world.App())
                    .FindPath(victim.Position(), {x, 0, 0}, Engine::NavAreas::All, victim.path->path));
    // Two corners mean a straight line: corner 0 is the start and corner 1 the end. Index 1
    // therefore heads for the target at once.
    ASSERT_EQ(victim.path->CornerCount(), 2);
    victim.path->currentCorner = 1;
  }
};

TEST_F(MoveVictim, MovesItsSpeedTowardsTheCornerEveryStepAndReportsArrival) {
  Victim victim(world, {0, 0, 0}, true);
  victim.movable->sensitivity = 2;
  victim.ai->minMoveDistance = 0.1f;
  PathTo(victim, 3);
  world.Step(1, Step);
  EXPECT_NEAR(victim.Position().x, 0.04f, 1e-4f);
  world.Step(72, Step);  // 2.92 units: 0.08 short of the corner
  EXPECT_EQ(victim.reached->count, 1) << "within 0.1 of the corner";
  EXPECT_NEAR(victim.Position().x, 2.92f, 1e-3f);
}

// A speed of 20 gives 0.4 units a step, so the victim jumps over a corner 0.3 away. Being 0.1 past
// it counts as arrival with a distance of 0.15 but not with 0.05.
TEST_F(MoveVictim, AStepPastTheCornerArrivesOnlyWithinTheDistanceOrTurnsBack) {
  struct Case {
    float minMoveDistance;
    bool arrives;
  };
  // 0.3 to go in steps of 0.4: the first step ends 0.1 past the corner.
  for (const Case& c : {Case{0.15f, true}, Case{0.05f, false}}) {
    SCOPED_TRACE(c.minMoveDistance);
    // A world per case, with its own floor and mesh, so the second case does not start from where
    // the first left its victim.
    Testing::World local;
    Engine::SceneObject& floor = local.Create("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<Engine::NavMeshSource>().size = {20, 1, 20};
    ASSERT_TRUE(Engine::NavigationWorld::Of(local.App()).Build());
    Victim victim(local, {0, 0, 0}, true);
    victim.movable->sensitivity = 20;
    victim.ai->minMoveDistance = c.minMoveDistance;
    ASSERT_TRUE(Engine::NavigationWorld::Of(local.App())
                    .FindPath({0, 0, 0}, {0.3f, 0, 0}, Engine::NavAreas::All, victim.path->path));
    victim.path->currentCorner = 1;
    // Read back from the path, so the expectations follow the corner the victim really heads for,
    // not the requested 0.3.
    const float corner = victim.path->CurrentCornerPoint().x;
    local.Step(1, Step);
    EXPECT_NEAR(victim.Position().x, corner + 0.1f, 1e-3f) << "past the corner";
    EXPECT_EQ(victim.reached->count, c.arrives ? 1 : 0);
    local.Step(1, Step);
    // From 0.1 past the corner, 0.4 back ends 0.3 before it. This holds in both cases: reporting
    // arrival does not by itself stop the mover while the corner index stays the same.
    EXPECT_NEAR(victim.Position().x, corner - 0.3f, 1e-3f) << "back towards it";
  }
}

// Either condition alone must hold the victim: first the flag with a corner still ahead, then no
// corner left with the flag cleared.
TEST_F(MoveVictim, AVictimMarkedPointReachedOrAtTheEndOfItsPathStaysWhereItIs) {
  Victim victim(world, {0, 0, 0}, true);
  PathTo(victim, 5);
  victim.ai->PointReached = true;
  world.Step(10, Step);
  EXPECT_EQ(victim.Position(), Vec3(0.0f));
  // OnExecuted stays silent too, so whatever is chained after the move does not run while the
  // victim is held.
  EXPECT_EQ(victim.moved->count, 0);

  victim.ai->PointReached = false;
  // Equal to the corner count, so the index is one past the last corner. Running out of path this
  // way must not report an arrival either.
  victim.path->currentCorner = 2;
  world.Step(10, Step);
  EXPECT_EQ(victim.Position(), Vec3(0.0f));
  EXPECT_EQ(victim.moved->count, 0);
  EXPECT_EQ(victim.reached->count, 0);
}

// Moves both child and parent before the reset, so that restoring a world position would give a
// different result from restoring the local one.
TEST(VictimAIComponent, ResetPositionRestoresTheLocalPositionSoAMovedParentCarriesIt) {
  Testing::World world;
  Engine::SceneObject& parent = world.Create("Herd");
  GraphBuilder g("Victim");
  g.Object().GetTransform().SetLocalPosition({1, 0, 2});
  auto& ai = g.Component<VictimAIComponent>();
  auto& reached = g.Action<Recorder>();
  GraphBuilder::Connect(ai.TargetReached, reached.Execute);
  Engine::SceneObject& victim = parent.AddChild(g.Release());
  // The starting position is expected to be recorded by the end of the first frame, so this step
  // has to come before the victim is moved.
  world.Step(1);
  EXPECT_EQ(ai.InitialLocalPosition(), Vec3(1, 0, 2));

  victim.GetTransform().SetPosition({-7, 0, 4});
  parent.GetTransform().SetPosition({10, 0, 0});
  ai.ResetPosition.Invoke();
  EXPECT_EQ(victim.GetTransform().LocalPosition(), Vec3(1, 0, 2));
  // Parent at 10 plus local 1 gives 11. A restored world position would have left the victim at x
  // = 1.
  EXPECT_EQ(victim.GetTransform().Position(), Vec3(11, 0, 2));

  // Called directly, without a mover or a path: the method itself fires the TargetReached port,
  // once per call.
  ai.OnTargetReached();
  EXPECT_EQ(reached.count, 1);
}

}  // namespace
}  // namespace Vorn::VictimAI

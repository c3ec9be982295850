// The physical victims' movers under the physics step: turning towards the next corner or
// the straight target, driving along the facing with the dynamic or full speed, arrival
// distances in both modes, the end of a path, victims that only report arrival, the player
// approach, and no NaN where a direction has no length.

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/components/FixedUpdateHandler.h"
#include "core/components/RigidbodyComponent.h"
#include "core/components/TransformComponent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/SceneObject.h"
#include "game/brumo/actions/GeneratePathToPlayer.h"
#include "game/brumo/actions/KinematicMoveAI.h"
#include "game/brumo/actions/KinematicRotateAI.h"
#include "modules/kinematics/KinematicMovable.h"
#include "modules/pathfinding/components/PathComponent.h"
#include "modules/tags/PlayerTag.h"
#include "modules/tags/PlayerTagTriggerDetector.h"
#include "modules/victims/VictimAIComponent.h"
#include "support/Graph.h"
#include "support/Matchers.h"
#include "support/TestNodes.h"
#include "support/World.h"

namespace Game::Brumo {
namespace {

using Vorn::Engine::Vec3;
using Vorn::Testing::GraphBuilder;
using Vorn::Testing::Recorder;
using Vorn::Testing::Vec3Near;

// Length in seconds of the step that Steps passes to the world. The expected tenths of a turn or
// of a speed, and the arrival counts per step, rely on the movers running once in each such step.
constexpr float Step = 0.02f;

// A weightless victim whose physics step runs both movers, each on its own connection.
struct Victim {
  Vorn::Engine::SceneObject* object = nullptr;
  Vorn::Engine::Rigidbody* body = nullptr;
  Vorn::JoysticToRigidbody::Components::KinematicMovable* movable = nullptr;
  Vorn::VictimAI::Components::VictimAIComponent* ai = nullptr;
  Vorn::Pathfinding::Components::PathComponent* path = nullptr;
  Actions::KinematicMoveAI* move = nullptr;
  Actions::KinematicRotateAI* rotate = nullptr;
  Actions::GeneratePathToPlayer* approach = nullptr;
  Recorder* reached = nullptr;
  Recorder* moved = nullptr;
  Recorder* turned = nullptr;
  Recorder* incorrect = nullptr;

  // Builds the whole graph before spawning it. The pointers taken on the way are used after the
  // spawn, and stay good until the object is destroyed.
  Victim(Vorn::Testing::World& world, const Vec3& at) {
    GraphBuilder g("Victim");
    g.Object().GetTransform().SetPosition(at);
    body = &g.Object().AddComponent<Vorn::Engine::Rigidbody>();
    // Without gravity the body's speed and height come from the movers and from what a test sets.
    body->SetAffectedByGravity(false);
    auto& zone = g.Object().AddComponent<Vorn::Engine::SphereCollider>();
    zone.SetTrigger(true);
    // Wide enough to notice the player of the approach test: from the origin to (2, 3, 1) is about
    // 3.74, just inside 4.
    zone.SetRadius(4);
    g.Component<Vorn::Core::Components::TransformComponent>();
    g.Component<Vorn::Core::Components::RigidbodyComponent>().Rigidbody = body;
    auto& fixed = g.Component<Vorn::Core::Components::FixedUpdateHandler>();
    movable = &g.Component<Vorn::JoysticToRigidbody::Components::KinematicMovable>();
    ai = &g.Component<Vorn::VictimAI::Components::VictimAIComponent>();
    path = &g.Component<Vorn::Pathfinding::Components::PathComponent>();
    g.Component<Vorn::BaseTags::Components::PlayerTagTriggerDetector>();
    rotate = &g.Action<Actions::KinematicRotateAI>();
    move = &g.Action<Actions::KinematicMoveAI>();
    approach = &g.Action<Actions::GeneratePathToPlayer>();
    reached = &g.Action<Recorder>();
    moved = &g.Action<Recorder>();
    turned = &g.Action<Recorder>();
    incorrect = &g.Action<Recorder>();
    // Turning is connected before moving, so within a step the body is driven along the facing it
    // has just been given; the first test checks this after a single step.
    GraphBuilder::Connect(fixed.OnFixedUpdate, rotate->Execute);
    GraphBuilder::Connect(fixed.OnFixedUpdate, move->Execute);
    GraphBuilder::Connect(rotate->OnExecuted, turned->Execute);
    GraphBuilder::Connect(move->OnExecuted, moved->Execute);
    // Arrival is signalled by the AI component, not by the movers' OnExecuted, so it is counted
    // apart from the moved and turned steps.
    GraphBuilder::Connect(ai->TargetReached, reached->Execute);
    GraphBuilder::Connect(approach->Incorrect, incorrect->Execute);
    object = &world.Spawn(g.Release());
  }
  Vorn::Engine::Transform& Transform() const { return object->GetTransform(); }
  // Switches to forward mode, where the victim heads straight for one point and the corners of the
  // path play no part.
  void Straight(const Vec3& target) {
    path->forwardPath = true;
    path->forwardPoint = target;
  }
};

class KinematicAI : public Vorn::Testing::WorldTest {
 protected:
  void SetUp() override {
    Vorn::Engine::SceneObject& floor = world.Create("Floor");
    // The box is one unit thick, so a centre at -0.5 puts its top at y 0, the height at which the
    // victims stand.
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<Vorn::Engine::NavMeshSource>().size = {40, 1, 40};
    ASSERT_TRUE(Vorn::Engine::NavigationWorld::Of(world.App()).Build());
  }
  void Steps(int n) { world.Step(n, Step); }
  // A path from the victim to `to`, heading for its end.
  void PathTo(Victim& v, const Vec3& to) {
    ASSERT_TRUE(Vorn::Engine::NavigationWorld::Of(world.App())
                    .FindPath(v.Transform().Position(), to, Vorn::Engine::NavAreas::All, v.path->path));
    // Aims at the last corner. The first corners of a path lie at its start, where the victim
    // already is.
    v.path->currentCorner = v.path->CornerCount() - 1;
  }
};

TEST_F(KinematicAI, TheVictimTurnsTowardsItsCornerAndDrivesAlongItsFacing) {
  Victim v(world, {0, 0, 0});
  PathTo(v, {10, 0, 0});
  Steps(1);
  const Vec3 first = v.Transform().Forward();
  // The victim starts out facing +z and the corner lies towards +x, a quarter turn away, so one
  // step should turn it 9 of the 90 degrees. The arguments are x before z because the angle is
  // measured from +z.
  EXPECT_NEAR(std::atan2(first.x, first.z), 0.1f * glm::half_pi<float>(), 1e-3f) << "a tenth of the turn";
  EXPECT_NEAR(glm::length(v.body->Velocity()), 0.2f, 1e-3f) << "a tenth of the way to full speed";
  EXPECT_THAT(glm::normalize(v.body->Velocity()), Vec3Near(first, 1e-4f)) << "along the facing, not at the corner";
  // Three more seconds, long enough for both the turn and the speed to settle.
  Steps(150);
  const Vec3 toCorner = v.path->CurrentCornerPoint() - v.Transform().Position();
  EXPECT_THAT(v.Transform().Forward(), Vec3Near(glm::normalize(Vec3(toCorner.x, 0, toCorner.z)), 1e-2f))
      << "facing the corner";
  EXPECT_GT(v.Transform().Position().x, 3.0f);
  // MoveSpeed is the speed as a share of the top speed of 2, so it approaches 1 at full speed.
  EXPECT_NEAR(v.movable->MoveSpeed(), glm::length(v.body->Velocity()) / 2.0f, 1e-5f);
  EXPECT_NEAR(v.movable->MoveSpeed(), 1.0f, 1e-2f);
}

TEST_F(KinematicAI, TheDynamicSpeedSlowsOnTheLastThirdOfAUnitAndTheFullSpeedDoesNot) {
  struct Case {
    bool dynamicSpeed;
    float expected;
  };
  // 0.2 from the corner, facing it, smoothed in one step: 3 x 0.2 x 2 against the top speed.
  for (const Case& c : {Case{true, 1.2f}, Case{false, 2.0f}}) {
    SCOPED_TRACE(c.dynamicSpeed);
    Victim v(world, {5, 0, 5});
    v.move->dynamicSpeed = c.dynamicSpeed;
    v.movable->smoothSpeed = 1e4f;
    // Far below the gap of 0.2, so the victim is still under way when its speed is read.
    v.ai->minMoveDistance = 0.01f;
    v.Transform().SetForward({1, 0, 0});
    PathTo(v, {5.2f, 0, 5});
    // Measured from the corner the mesh returned, which may lie slightly off the requested point.
    // With a gap of 0.2 the dynamic speed is 3 x 0.2 x 2 = 1.2; from a third of a unit outwards
    // the factor would reach 1, the full speed.
    const float gap = v.path->CurrentCornerPoint().x - 5;
    Steps(1);
    EXPECT_NEAR(glm::length(v.body->Velocity()), c.dynamicSpeed ? 3 * gap * 2 : 2.0f, 1e-3f);
    // Removed at once so that the next case's victim does not share the spot with this one.
    world.App().DestroyImmediate(*v.object);
  }
}

TEST_F(KinematicAI, ArrivalIsWithinMinMoveDistanceOnAPathAndHalfOfItInForwardMode) {
  struct Case {
    bool forward;
    float distance;
    bool arrives;
  };
  // The limits are 0.1 on a path and 0.05 in forward mode, and the distances lie on both sides of
  // each. The last one, 0.07, would count as arrival on a path but is too far in forward mode.
  const Case cases[] = {{false, 0.08f, true}, {false, 0.12f, false}, {true, 0.04f, true}, {true, 0.07f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.forward ? "forward " : "path ") << c.distance);
    Victim v(world, {-5, 0, -5});
    v.movable->sensitivity = 0;  // stand still: only the distance counts
    if (c.forward) {
      v.Straight({-5 + c.distance, 0, -5});
    } else {
      // The path is made half a unit longer than needed and the victim is then set down at the
      // wanted distance from its last corner. The distance is therefore exact wherever the mesh
      // put that corner.
      PathTo(v, {-5 + c.distance + 0.5f, 0, -5});
      v.Transform().SetPosition(v.path->CurrentCornerPoint() - Vec3(c.distance, 0, 0));
    }
    Steps(1);
    EXPECT_EQ(v.reached->count, c.arrives ? 1 : 0);
    world.App().DestroyImmediate(*v.object);
  }
}

TEST_F(KinematicAI, AStraightTargetAboveTheGroundIsWalkedToOnTheGround) {
  Victim v(world, {0, 0, 0});
  GraphBuilder p("Player");
  p.Object().GetTransform().SetPosition({2, 3, 1});
  // A kinematic body stays where it was placed, so the target does not fall or get pushed.
  p.Object().AddComponent<Vorn::Engine::Rigidbody>().SetKinematic(true);
  p.Object().AddComponent<Vorn::Engine::SphereCollider>();
  p.Component<Vorn::BaseTags::Components::PlayerTag>();
  // The player is built but not yet spawned, so the approach finds nobody, takes its Incorrect
  // exit and leaves the path mode alone.
  v.approach->Execute.Invoke();
  EXPECT_EQ(v.incorrect->count, 1) << "no player seen yet";
  EXPECT_FALSE(v.path->forwardPath);

  world.Spawn(p.Release());
  // The steps let the trigger zone notice the player that has just been spawned.
  Steps(2);  // the path is empty meanwhile: arrival is reported
  v.reached->count = 0;
  v.Transform().SetForward({2, 0, 1});  // facing it: it walks straight there
  // A leftover corner index, there to show that the approach sets it back to 0.
  v.path->currentCorner = 3;
  v.approach->Execute.Invoke();
  EXPECT_TRUE(v.path->forwardPath);
  // The player's height of 3 is replaced by the ground's 0, so the point can be reached on foot.
  EXPECT_EQ(v.path->forwardPoint, Vec3(2, 0, 1));
  EXPECT_EQ(v.path->currentCorner, 0);
  float closest = 100;
  // The target is about 2.24 away and the top speed is 2, so a little over a second is needed and
  // 200 steps allow four. The loop ends at the first report of arrival.
  for (int i = 0; i < 200 && v.reached->count == 0; ++i) {
    Steps(1);
    const Vec3 p = v.Transform().Position();
    closest = std::min(closest, std::hypot(p.x - 2, p.z - 1));
    ASSERT_NEAR(p.y, 0.0f, 1e-4f) << "on the ground all the way";
  }
  EXPECT_EQ(v.reached->count, 1);
  EXPECT_LT(closest, 0.05f) << "within half of minMoveDistance";
}

TEST_F(KinematicAI, AVictimMarkedPointReachedReportsArrivalEveryStepAndIsNeverDriven) {
  Victim v(world, {0, 0, 0});
  // The corner is ten units off, so the arrivals counted below come from the flag and not from the
  // distance.
  PathTo(v, {10, 0, 0});
  v.ai->PointReached = true;
  // A speed that either driving or braking would change, which makes it visible if the mover
  // touches the body.
  v.body->SetVelocity({0, 0, 1});
  Steps(5);
  EXPECT_EQ(v.reached->count, 5);
  EXPECT_EQ(v.moved->count, 0);
  EXPECT_EQ(v.turned->count, 0);
  EXPECT_THAT(v.body->Velocity(), Vec3Near(Vec3(0, 0, 1), 1e-5f)) << "the body is left alone";
  EXPECT_THAT(v.Transform().Forward(), Vec3Near(Vec3(0, 0, 1), 1e-5f)) << "and not turned";
}

TEST_F(KinematicAI, AtTheEndOfItsPathTheVictimReportsArrivalAndBrakes) {
  Victim v(world, {0, 0, 0});
  v.body->SetVelocity({2, 0, 0});
  Steps(1);  // an empty path
  EXPECT_EQ(v.reached->count, 1);
  EXPECT_EQ(v.moved->count, 0) << "the chain stops";
  EXPECT_EQ(v.turned->count, 0);
  EXPECT_NEAR(v.body->Velocity().x, 1.8f, 1e-3f) << "a tenth of the way to rest";
  // Each step leaves nine tenths of the speed, and 0.9 to the power of 200 is below a billionth,
  // so the limits below are met by a wide margin.
  Steps(200);
  EXPECT_LT(glm::length(v.body->Velocity()), 1e-3f);
  EXPECT_LT(v.movable->MoveSpeed(), 1e-3f);
}

// Normalising a vector of no length divides by zero and gives NaN, which would spread from the
// facing to the velocity and the position. The first target gives a zero vector at once; the
// second is (0, 5, 0) away and becomes zero once its height is dropped.
TEST_F(KinematicAI, ADirectionWithoutLengthLeavesTheFacingAndPutsNoNaNAnywhere) {
  struct Case {
    const char* what;
    Vec3 target;
  };
  // On the target itself, and straight under a target above.
  for (const Case& c : {Case{"on it", {3, 0, 3}}, Case{"under it", {3, 5, 3}}}) {
    SCOPED_TRACE(c.what);
    Victim v(world, {3, 0, 3});
    v.Straight(c.target);
    Steps(20);
    EXPECT_TRUE(Vorn::Engine::Math::IsFinite(v.Transform().Position()));
    EXPECT_TRUE(Vorn::Engine::Math::IsFinite(v.Transform().Rotation()));
    EXPECT_TRUE(Vorn::Engine::Math::IsFinite(v.body->Velocity()));
    EXPECT_THAT(v.Transform().Forward(), Vec3Near(Vec3(0, 0, 1), 1e-5f)) << "the facing stays";
    // Turning still passes control on in each of the 20 steps, unlike at the end of a path, where
    // the chain stops.
    EXPECT_EQ(v.turned->count, 20) << "there is a target, only no way to face it";
    world.App().DestroyImmediate(*v.object);
  }
}

}  // namespace
}  // namespace Game::Brumo

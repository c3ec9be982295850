// The wandering AI: the brain's wished direction and axis, the random and obstacle
// direction changes, the wait between changes (cancelled, restarted, ended with its host),
// the brain steering a body as a joystick would, and the wait's loop as a stored graph.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/components/FixedUpdateHandler.h"
#include "core/components/RigidbodyComponent.h"
#include "core/components/StartHandler.h"
#include "core/components/TransformComponent.h"
#include "core/components/UpdateHandler.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneFile.h"
#include "modules/ai/actions/ChangeDirectionDelay.h"
#include "modules/ai/actions/ChangeDirectionFromObstacleCollision.h"
#include "modules/ai/actions/ChangeDirectionRandom.h"
#include "modules/ai/actions/LerpDirectionToAxis.h"
#include "modules/ai/components/AIBrain.h"
#include "modules/ai/components/AIMovementBrain.h"
#include "modules/ai/components/CollisionWithObstacleHandler.h"
#include "modules/ai/components/Obstacle.h"
#include "modules/kinematics/KinematicMovable.h"
#include "modules/kinematics/KinematicMove.h"
#include "modules/kinematics/KinematicRotate.h"
#include "support/Graph.h"
#include "support/TestNodes.h"
#include "support/World.h"

namespace Vorn::SimpleAI {
namespace {

using Components::AIMovementBrain;
using Engine::Vec2;
using Engine::Vec3;
using Testing::GraphBuilder;
using Testing::Recorder;

// A brain with every direction action; recorders count DirectionChanged and the wait's end.
struct Wanderer {
  // The world takes the spawned object over, so these stay plain pointers into it and are usable
  // only while the test's world lives.
  Engine::SceneObject* object = nullptr;
  AIMovementBrain* brain = nullptr;
  Actions::ChangeDirectionDelay* delay = nullptr;
  Actions::ChangeDirectionRandom* random = nullptr;
  Recorder* changed = nullptr;
  Recorder* elapsed = nullptr;
  // Counts the delay's OnExecuted, which a refused Execute does not raise. Comparing it with
  // elapsed tells a wait that was accepted from one that has ended.
  Recorder* delayStarted = nullptr;

  // x is the shortest wait and y the longest, in seconds. Equal ends, as in the default, leave
  // nothing to chance, so a test can count frames up to the end of the wait.
  explicit Wanderer(Testing::World& world, Vec2 changeTime = {1, 1}) {
    GraphBuilder g("Wanderer");
    g.Component<Core::Components::TransformComponent>();
    brain = &g.Component<AIMovementBrain>();
    brain->changeDirectionTime = changeTime;
    delay = &g.Action<Actions::ChangeDirectionDelay>();
    random = &g.Action<Actions::ChangeDirectionRandom>();
    changed = &g.Action<Recorder>();
    elapsed = &g.Action<Recorder>();
    delayStarted = &g.Action<Recorder>();
    GraphBuilder::Connect(brain->DirectionChanged, changed->Execute);
    GraphBuilder::Connect(delay->OnTimeElapsed, elapsed->Execute);
    GraphBuilder::Connect(delay->OnExecuted, delayStarted->Execute);
    object = &world.Spawn(g.Release());
  }
};

TEST(AIMovementBrain, TheSameDirectionTwiceChangesNothingTheSecondTime) {
  Testing::World world;
  Wanderer w(world);
  // A new brain's direction is zero, so this first call is a real change and accounts for the
  // single count expected below.
  w.brain->SetCurrentDirection({0.5f, -0.25f});
  w.brain->SetCurrentDirection({0.5f, -0.25f});
  // Floats near 0.5 lie about 6e-8 apart, so adding 1e-6 gives a truly different number. The call
  // therefore tests the tolerance and not just plain equality.
  w.brain->SetCurrentDirection({0.5f + 1e-6f, -0.25f});  // closer than 1e-5: the same
  EXPECT_EQ(w.changed->count, 1);
  // Only y differs, by 0.5, which shows that a change on one axis is enough to be reported.
  w.brain->SetCurrentDirection({0.5f, 0.25f});
  EXPECT_EQ(w.changed->count, 2);
  EXPECT_EQ(w.brain->CurrentDirection(), Vec2(0.5f, 0.25f));
  EXPECT_EQ(w.brain->Axis(), Vec2(0.0f)) << "the axis follows only through LerpDirectionToAxis";
}

TEST(AIMovementBrain, ARandomDirectionHasEachAxisAnywhereInMinusOneToOne) {
  Testing::World world;
  Wanderer w(world);
  // Each starts at the opposite end of the range, so the first draw replaces both and the later
  // ones widen the span.
  Vec2 low(1.0f), high(-1.0f);
  for (int i = 0; i < 200; ++i) {
    w.random->Execute.Invoke();
    const Vec2 d = w.brain->CurrentDirection();
    // Asserts, so that the first draw out of range ends the test and does not repeat the failure
    // for the rest of the 200.
    ASSERT_LE(std::abs(d.x), 1.0f);
    ASSERT_LE(std::abs(d.y), 1.0f);
    low = glm::min(low, d);
    high = glm::max(high, d);
  }
  // With even draws, one axis misses the lowest twentieth of its range 200 times running with a
  // chance of 0.95^200, about 1 in 28000. A failure here thus points to a narrowed range and
  // hardly to bad luck.
  EXPECT_LT(low.x, -0.9f);
  EXPECT_LT(low.y, -0.9f);
  EXPECT_GT(high.x, 0.9f);
  EXPECT_GT(high.y, 0.9f);
  // Holds because two draws in a row would have to agree within 1e-5 on both axes for a change to
  // go unreported.
  EXPECT_EQ(w.changed->count, 200);
}

TEST(LerpDirectionToAxis, TheAxisEasesByTheFramesShareAndJumpsOnLongFrames) {
  struct Case {
    float frame;
    float speed;
    float expected;  // the axis's x after one frame towards 1
  };
  // The share is frame times speed, held to at most 1: 0.02 * 10 moves the axis by 0.2, and 0.1 *
  // 10 reaches the direction exactly. 0.25 * 10 would be 2.5 and overshoot, so it stops at 1. A
  // speed of 0 never moves the axis.
  const Case cases[] = {{0.02f, 10, 0.2f}, {0.1f, 10, 1.0f}, {0.25f, 10, 1.0f}, {0.02f, 0, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.frame << " s at " << c.speed);
    // A new world and brain for each case, since the expected values count from an axis at zero.
    Testing::World world;
    GraphBuilder g("Wanderer");
    auto& brain = g.Component<AIMovementBrain>();
    brain.lerpDirectionSpeed = c.speed;
    auto& update = g.Component<Core::Components::UpdateHandler>();
    GraphBuilder::Connect(update.OnUpdate, g.Action<Actions::LerpDirectionToAxis>().Execute);
    world.Spawn(g.Release());
    // The two axes get opposite signs, so that mixing them up or losing the sign would show in the
    // checks below.
    brain.SetCurrentDirection({1, -1});
    // Exactly one update runs, and it lasts the whole frame. A second one would ease further, from
    // 0.2 to 0.36 in the first case.
    world.Step(1, c.frame);
    EXPECT_NEAR(brain.Axis().x, c.expected, 1e-5f);
    EXPECT_NEAR(brain.Axis().y, -c.expected, 1e-5f);
  }
}

TEST(ChangeDirectionDelay, ASecondExecuteWhileWaitingIsRefusedAndTheFirstWaitGoesOn) {
  Testing::World world;
  Wanderer w(world, {0.5f, 0.5f});
  w.delay->Execute.Invoke();
  world.Step(15);  // 0.25 s
  // restartOnExecute is off here, so the running wait wins over the new call.
  w.delay->Execute.Invoke();
  EXPECT_EQ(w.delayStarted->count, 1) << "refused: the chain stops";
  EXPECT_TRUE(w.delay->Triggered());
  // 31 frames in all, one more than the 30 that make up 0.5 s, which leaves a frame of room for
  // rounding and for when the wait is looked at.
  world.Step(16);  // 0.52 s
  EXPECT_EQ(w.elapsed->count, 1);
  EXPECT_FALSE(w.delay->Triggered());
  // A second wait begun at 0.25 s would end near 0.75 s, well inside this extra second, and would
  // raise the count to 2.
  world.Step(60);
  EXPECT_EQ(w.elapsed->count, 1) << "one wait, one end";
}

TEST(ChangeDirectionDelay, RestartOnExecuteCancelsTheRunningWaitAndStartsAnew) {
  Testing::World world;
  Wanderer w(world, {0.5f, 0.5f});
  w.delay->restartOnExecute = true;
  w.delay->Execute.Invoke();
  world.Step(18);  // 0.3 s
  w.delay->Execute.Invoke();
  // Unlike a refused call, a restart counts as executed, so what is chained to OnExecuted runs
  // again.
  EXPECT_EQ(w.delayStarted->count, 2);
  // 33 frames since the first Execute but only 15 since the second. A first wait that was still
  // running would have fired by now, and the new one is due at about 0.8 s.
  world.Step(15);  // 0.55 s: the first wait would have ended
  EXPECT_EQ(w.elapsed->count, 0);
  world.Step(18);  // 0.85 s
  EXPECT_EQ(w.elapsed->count, 1);
}

TEST(ChangeDirectionDelay, ResetCancelsTheWaitAndNothingFires) {
  Testing::World world;
  Wanderer w(world, {0.5f, 0.5f});
  w.delay->Execute.Invoke();
  world.Step(10);
  // The wait is 10 frames old, about 0.17 s, so it is cut off well before its end. Triggered goes
  // false at once, without another frame.
  w.delay->Reset.Invoke();
  EXPECT_FALSE(w.delay->Triggered());
  world.Step(60);
  EXPECT_EQ(w.elapsed->count, 0);
}

TEST(ChangeDirectionDelay, TheWaitIsDrawnFromTheBrainsRangeWhenItStarts) {
  Testing::World world;
  // The only wait here with unequal ends, so that its length can vary between rounds.
  Wanderer w(world, {0.2f, 0.6f});
  std::vector<float> waits;
  for (int i = 0; i < 12; ++i) {
    // Accepted in each round, because the loop below returns only after the previous wait has
    // ended and freed the action.
    w.delay->Execute.Invoke();
    // Game time is read before the first step, so the measured length includes the whole frame in
    // which the wait ends. With i waits already ended, the loop below steps until the count passes
    // i.
    const double start = world.App().GetTime().GameTime();
    while (w.elapsed->count == i) world.Step(1, 0.01f);
    waits.push_back(static_cast<float>(world.App().GetTime().GameTime() - start));
  }
  // Both start outside the range of 0.2 to 0.6, so the first wait replaces them.
  float shortest = 1, longest = 0;
  for (float wait : waits) {
    EXPECT_GE(wait, 0.2f - 1e-3f);
    // A wait can end only on a frame, so it may measure up to one 0.01 s frame too long. The last
    // 0.001 is for rounding, as is the margin on the lower bound.
    EXPECT_LE(wait, 0.6f + 0.011f);
    shortest = std::min(shortest, wait);
    longest = std::max(longest, wait);
  }
  // Twelve even draws from a range 0.4 s wide almost never fall within 0.1 s of each other,
  // whereas a length drawn once and reused would always do so.
  EXPECT_GT(longest - shortest, 0.1f) << "the waits vary";
}

TEST(ChangeDirectionDelay, AWaitEndedWithItsHostLeavesTheActionFreeToStartAgain) {
  Testing::World world;
  Wanderer w(world, {0.5f, 0.5f});
  w.delay->Execute.Invoke();
  world.Step(5);
  w.object->SetActive(false);  // the host's routines end
  // A full second passes while the object is inactive, twice the length of the wait, and still
  // nothing may fire.
  world.Step(60);
  w.object->SetActive(true);
  EXPECT_EQ(w.elapsed->count, 0);
  // The action must have let go of its triggered state when the routine was ended from outside. If
  // it had not, this Execute would be refused, as restartOnExecute is off, and the brain would
  // never turn again.
  w.delay->Execute.Invoke();
  EXPECT_EQ(w.delayStarted->count, 2);
  world.Step(31);
  EXPECT_EQ(w.elapsed->count, 1);
}

// --- obstacles ------------------------------------------------------------------------------

struct Bumper {
  Engine::SceneObject* object = nullptr;
  AIMovementBrain* brain = nullptr;
  Components::CollisionWithObstacleHandler* handler = nullptr;
  Recorder* collided = nullptr;

  // Builds a body that flies along +x from the origin. The listeners are connected in order, so
  // the brain has turned by the time the recorder counts the hit.
  explicit Bumper(Testing::World& world) {
    GraphBuilder g("Bumper");
    auto& body = g.Object().AddComponent<Engine::Rigidbody>();
    // Without gravity the body keeps to the x axis and meets the box head on, which gives a
    // contact normal free of any y or z part.
    body.SetAffectedByGravity(false);
    g.Object().AddComponent<Engine::SphereCollider>();
    brain = &g.Component<AIMovementBrain>();
    handler = &g.Component<Components::CollisionWithObstacleHandler>();
    collided = &g.Action<Recorder>();
    auto& turn = g.Action<Actions::ChangeDirectionFromObstacleCollision>();
    GraphBuilder::Connect(handler->Collided, turn.Execute);
    GraphBuilder::Connect(handler->Collided, collided->Execute);
    object = &world.Spawn(g.Release());
    // At 4 units a second, the 60 frames of a test would carry it past a box centred at x = 3, so
    // it is sure to meet the box in that time.
    object->GetComponent<Engine::Rigidbody>()->SetVelocity({4, 0, 0});
  }
};

// Rock and bush have the same shape and differ, apart from the name, only in the Obstacle
// component. What the two tests see differently therefore comes from that component alone.
Engine::SceneObject& Box(Testing::World& world, const Vec3& at, bool obstacle) {
  GraphBuilder g(obstacle ? "Rock" : "Bush");
  g.Object().GetTransform().SetPosition(at);
  g.Object().AddComponent<Engine::BoxCollider>().SetSize({1, 4, 4});
  if (obstacle) g.Component<Components::Obstacle>();
  return world.Spawn(g.Release());
}

TEST(CollisionWithObstacleHandler, AnObstacleHitTurnsTheBrainAlongTheContactNormal) {
  Testing::World world;
  Bumper bumper(world);
  Engine::SceneObject& rock = Box(world, {3, 0, 0}, true);
  world.Step(60);
  // At least one, since the body may touch the box more than once. It asserts because the checks
  // below read what the handler kept from a hit.
  ASSERT_GE(bumper.collided->count, 1);
  EXPECT_EQ(bumper.handler->Obstacle(), rock.GetComponent<Components::Obstacle>());
  ASSERT_GT(bumper.handler->Collision().ContactCount(), 0u);
  EXPECT_NEAR(bumper.handler->Collision().ContactAt(0).normal.x, -1.0f, 1e-3f) << "from the rock to the bumper";
  const Vec2 away = bumper.brain->CurrentDirection();
  // The direction may stray from the normal by up to 0.1 on each axis: x may lie between -1.1 and
  // -0.9 and y between -0.1 and 0.1, plus a little for rounding.
  EXPECT_NEAR(away.x, -1.0f, 0.1f + 1e-3f);
  EXPECT_NEAR(away.y, 0.0f, 0.1f + 1e-3f);
}

TEST(CollisionWithObstacleHandler, OtherCollisionsLeaveWhatItKeptAsItWas) {
  Testing::World world;
  Bumper bumper(world);
  Box(world, {3, 0, 0}, false);
  world.Step(60);
  // The body does run into the bush, but without an Obstacle the handler neither raises Collided
  // nor stores the collision, so the brain keeps its starting direction of zero.
  EXPECT_EQ(bumper.collided->count, 0);
  EXPECT_EQ(bumper.handler->Obstacle(), nullptr);
  EXPECT_EQ(bumper.handler->Collision().ContactCount(), 0u);
  EXPECT_EQ(bumper.brain->CurrentDirection(), Vec2(0.0f));
}

TEST(ChangeDirectionFromObstacleCollision, WithNoCollisionKeptThereIsNothingToTurnFrom) {
  Testing::World world;
  GraphBuilder g("Bumper");
  auto& brain = g.Component<AIMovementBrain>();
  // The handler is present but has seen no hit, so this covers an empty collision and not a
  // missing component.
  g.Component<Components::CollisionWithObstacleHandler>();
  auto& turn = g.Action<Actions::ChangeDirectionFromObstacleCollision>();
  auto& done = g.Action<Recorder>();
  GraphBuilder::Connect(turn.OnExecuted, done.Execute);
  world.Spawn(g.Release());
  turn.Execute.Invoke();
  // The action stops before OnExecuted, so a chain behind it does not run as if the brain had
  // turned.
  EXPECT_EQ(done.count, 0);
  EXPECT_EQ(brain.CurrentDirection(), Vec2(0.0f));
}

// --- the brain as a stick --------------------------------------------------------------------

TEST(AIMovementBrain, SteersAKinematicBodyAsTheJoystickWould) {
  Testing::World world;
  GraphBuilder g("Wanderer");
  auto& body = g.Object().AddComponent<Engine::Rigidbody>();
  body.SetAffectedByGravity(false);
  g.Object().AddComponent<Engine::SphereCollider>();
  g.Component<Core::Components::TransformComponent>();
  g.Component<Core::Components::RigidbodyComponent>().Rigidbody = &body;
  auto& brain = g.Component<AIMovementBrain>();
  auto& movable = g.Component<JoysticToRigidbody::Components::KinematicMovable>();
  // The brain stands in for the joystick as the source of the axis. The direction set below
  // becomes the axis on each update through the lerp action, and the fixed updates turn and move
  // the body by it.
  movable.InputAxis.Set(&brain);
  auto& update = g.Component<Core::Components::UpdateHandler>();
  auto& fixed = g.Component<Core::Components::FixedUpdateHandler>();
  GraphBuilder::Connect(update.OnUpdate, g.Action<Actions::LerpDirectionToAxis>().Execute);
  GraphBuilder::Connect(fixed.OnFixedUpdate, g.Action<JoysticToRigidbody::Actions::KinematicRotate>().Execute);
  GraphBuilder::Connect(fixed.OnFixedUpdate, g.Action<JoysticToRigidbody::Actions::KinematicMove>().Execute);
  Engine::SceneObject& wanderer = world.Spawn(g.Release());
  brain.SetCurrentDirection({1, 0});
  world.Step(180);
  // Three seconds at the top speed of 2 would cover 6 units. Asking for more than 3 leaves room
  // for easing the axis and picking up speed.
  EXPECT_GT(wanderer.GetTransform().Position().x, 3.0f);
  EXPECT_NEAR(wanderer.GetTransform().Forward().x, 1.0f, 1e-2f);
  EXPECT_NEAR(glm::length(body.Velocity()), 2.0f, 0.05f) << "the mover's top speed";
}

TEST(AIBrain, AnUnknownStateIsRefusedAndRoamingKept) {
  Components::AIBrain brain;
  brain.state = static_cast<Components::States>(9);
  std::vector<Engine::Reflection::SettingProblem> problems;
  // The check both reports the problem and puts a valid state back, so the brain can go on with
  // Roaming.
  brain.CheckSettings(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].field, "state");
  EXPECT_EQ(brain.state, Components::States::Roaming);
}

// The loop of the wait as a scene writes it: the wait's end picks a direction, and picking
// starts the next wait. The wait ends in a later frame, so this is no ring.
TEST(WanderingGraph, TheWaitsLoopLoadsWithoutAFindingAndChangesDirectionOncePerWait) {
  // OnStart begins the loop by picking once, and without it neither action would ever run. Both
  // ends of the time range are 0.5, so the number of changes can be foretold.
  const std::string scene = R"({"format": "vorn.scene", "version": 1, "name": "S", "objects": [{"name": "Wanderer",
    "components": [
      {"type": "TransformComponent"},
      {"type": "AIMovementBrain", "name": "Brain",
       "fields": {"changeDirectionTime": {"x": 0.5, "y": 0.5}}},
      {"type": "StartHandler", "fields": {"OnStart": ["Pick.Execute"]}}],
    "actions": [
      {"type": "ChangeDirectionDelay", "name": "Wait", "fields": {"OnTimeElapsed": ["Pick.Execute"]}},
      {"type": "ChangeDirectionRandom", "name": "Pick", "fields": {"OnExecuted": ["Wait.Execute"]}}]}]})";
  Testing::World world;
  auto loaded = Engine::SceneFile::ReadScene(scene, "Wander.scene.json");
  for (const auto& issue : loaded.issues) ADD_FAILURE() << issue.path << ": " << issue.message;
  ASSERT_EQ(loaded.roots.size(), 1u);
  // The world takes the object over, so loaded.roots[0] is empty from here on and the brain is
  // looked up on the spawned object.
  Engine::SceneObject& wanderer = world.Spawn(std::move(loaded.roots[0]));
  auto* brain = wanderer.GetComponent<AIMovementBrain>();
  ASSERT_NE(brain, nullptr);
  std::vector<Vec2> directions;
  // Added before the first step, so that the direction picked at the start is recorded too.
  brain->DirectionChanged.AddListener(Engine::Callback::From([&] { directions.push_back(brain->CurrentDirection()); }));
  world.Step(60 * 3);  // 3 s: the start's direction and one per half second after it
  // Changes fall at 0, 0.5, 1, 1.5, 2 and 2.5 s, which makes six. The seventh, due at 3 s, sits on
  // the last frame: with waits of 31 frames instead of 30 it would come at frame 186 of 180 and be
  // missed.
  EXPECT_GE(directions.size(), 6u);
  EXPECT_LE(directions.size(), 7u);
}

}  // namespace
}  // namespace Vorn::SimpleAI

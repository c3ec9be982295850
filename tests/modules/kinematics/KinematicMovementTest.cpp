// Joystick-driven kinematic movement under the physics step: the ground pair turns the
// body toward the stick and sets its speed from the deflection, the forward pair flies
// toward +z, "MoveSpeed" follows the velocity, and missing parts are configuration errors.
// The last test steers a body with the real joystick through pointer events.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/components/FixedUpdateHandler.h"
#include "core/components/RigidbodyComponent.h"
#include "core/components/TransformComponent.h"
#include "engine/input/PointerSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "modules/joystick/Drag.h"
#include "modules/joystick/Joystick.h"
#include "modules/joystick/PointerDown.h"
#include "modules/joystick/PointerUp.h"
#include "modules/kinematics/KinematicForwardMove.h"
#include "modules/kinematics/KinematicForwardRotate.h"
#include "modules/kinematics/KinematicMovable.h"
#include "modules/kinematics/KinematicMove.h"
#include "modules/kinematics/KinematicRotate.h"
#include "support/Graph.h"
#include "support/Matchers.h"
#include "support/World.h"

using Vorn::Testing::Vec3Near;

using namespace Vorn;
using namespace Vorn::JoysticToRigidbody;
using Components::KinematicMovable;
using Core::Components::FixedUpdateHandler;
using Core::Components::RigidbodyComponent;
using Core::Components::TransformComponent;
using Engine::Vec2;
using Engine::Vec3;
using Testing::GraphBuilder;
namespace Joy = Vorn::Core::Packages::Joystick;

namespace {

constexpr float Step = 0.02f;  // the default physics step

class Stick final : public Engine::Component, public Joy::Interfaces::IAxis2D {
 public:
  Vec2 value{0.0f};
  Vec2 Axis() const override { return value; }
  void SetAxis(const Vec2& axis) override { value = axis; }
};

// A weightless sphere whose physics step runs the chosen kinematic actions in order.
struct Creature {
  // These pointers own nothing. They reach into the object spawned into the world, so a Creature
  // must not be used after its world is gone.
  Engine::SceneObject* object = nullptr;
  Engine::Rigidbody* body = nullptr;
  KinematicMovable* movable = nullptr;

  using Build = std::function<void(GraphBuilder&, FixedUpdateHandler&)>;
  // Assembles the whole graph first and spawns it last: components, then the stick, then the
  // caller's settings, then the actions. Whatever runs at creation therefore finds the final
  // values in place.
  Creature(Testing::World& world, Engine::Component* stick, const Build& actions,
           const std::function<void(KinematicMovable&)>& settings = {}, Vec3 at = Vec3(0.0f),
           bool withRigidbodyComponent = true) {
    GraphBuilder g("Creature");
    g.Object().GetTransform().SetPosition(at);
    body = &g.Object().AddComponent<Engine::Rigidbody>();
    body->SetAffectedByGravity(false);
    g.Object().AddComponent<Engine::SphereCollider>();
    g.Component<TransformComponent>();
    // Without this component the actions have no route to the body, which the configuration error
    // test uses on purpose.
    if (withRigidbodyComponent) g.Component<RigidbodyComponent>().Rigidbody = body;
    auto& fixed = g.Component<FixedUpdateHandler>();
    movable = &g.Component<KinematicMovable>();
    // The stick arrives as a plain component so that both the test Stick and the real Joystick
    // fit. The dynamic_cast crosses over to the interface and gives null for a component that does
    // not implement it.
    if (stick) movable->InputAxis.Set(dynamic_cast<Joy::Interfaces::IAxis2D*>(stick));
    if (settings) settings(*movable);
    actions(g, fixed);
    // The body and movable pointers were taken before this call and are used after it, so the
    // parts must keep their addresses through Release and Spawn.
    object = &world.Spawn(g.Release());
  }
  Engine::Transform& Transform() const { return object->GetTransform(); }
};

template <class... A>
Creature::Build Chain() {
  // The fold over the comma operator connects the actions from left to right, so the order of the
  // template arguments is the order of the connections: Chain<KinematicRotate, KinematicMove> puts
  // the turn before the move. An empty list gives a builder that connects nothing.
  return [](GraphBuilder& g, FixedUpdateHandler& fixed) {
    (GraphBuilder::Connect(fixed.OnFixedUpdate, g.Action<A>().Execute), ...);
  };
}

class KinematicMovement : public Testing::WorldTest {
 protected:
  Stick& MakeStick(Vec2 value) {
    auto& stick = world.Create("Stick").AddComponent<Stick>();
    stick.value = value;
    return stick;
  }
  // Whole physics steps: frames of exactly one step each.
  void Steps(int n) { world.Step(n, Step); }
};

}  // namespace

TEST_F(KinematicMovement, MoveTargetsFullSpeedAtAThirdOfTheThrowAlongTheFacing) {
  struct Case {
    Vec2 axis;
    float speed;
  };
  // Sensitivity 2: |axis| x 2 x 3, at most 2. The direction is the facing (+z), not the stick.
  const Case cases[] = {{{0, 1}, 2}, {{0, 1.0f / 3}, 2}, {{0.2f, 0.15f}, 1.5f}, {{0.1f, 0}, 0.6f}, {{0, 0}, 0}};
  // The length of the axis decides the speed: (0.2, 0.15) has length 0.25 and gives 0.25 x 2 x 3 =
  // 1.5, and (0.1, 0) gives 0.6. A full throw would give 6 and is held at 2, the value that a
  // third of the throw reaches exactly.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "axis " << c.axis.x << "," << c.axis.y);
    // Each case gets a fresh world, so its body starts at rest and facing +z whatever the case
    // before did.
    Testing::World local;
    auto& stick = local.Create("Stick").AddComponent<Stick>();
    stick.value = c.axis;
    // A smoothing so fast that one step reaches the target.
    Creature creature(local, &stick, Chain<Actions::KinematicMove>(),
                      [](KinematicMovable& m) { m.smoothSpeed = 1e4f; });
    // Here 0.02 s x 10000 would be a blend share of 200. The exact target below shows that the
    // share is limited to 1; otherwise the velocity would shoot far past it.
    local.Step(1, Step);
    EXPECT_THAT(creature.body->Velocity(), Vec3Near(Vec3(0, 0, c.speed), 1e-4f)) << "velocity";
    // For the speed 1.5 this is 1.5 / 2 = 0.75, so MoveSpeed runs from 0 at rest to 1 at top
    // speed.
    EXPECT_NEAR(creature.movable->MoveSpeed(), c.speed / 2, 1e-4f) << "MoveSpeed is speed over sensitivity";
  }
}

TEST_F(KinematicMovement, MoveReachesItsTargetSmoothlyAndAReleasedStickBrakes) {
  auto& stick = MakeStick(Vec2(0, 1));
  Creature creature(world, &stick, Chain<Actions::KinematicMove>());
  Steps(1);
  // One step blends a tenth of the way (0.02 s x smoothSpeed 5).
  EXPECT_NEAR(creature.body->Velocity().z, 0.2f, 1e-4f);
  // Every step leaves nine tenths of the gap, so after 101 steps about 2 x 0.9^101 = 0.00005 is
  // missing, well inside the tolerance.
  Steps(100);
  EXPECT_NEAR(creature.body->Velocity().z, 2.0f, 1e-3f);
  EXPECT_NEAR(creature.movable->MoveSpeed(), 1.0f, 1e-3f);

  stick.value = Vec2(0.0f);
  Steps(1);
  // Braking uses the same blend with a target of zero: 2 x 0.9 = 1.8.
  EXPECT_NEAR(creature.body->Velocity().z, 1.8f, 1e-3f) << "a tenth of the way to rest";
  const float before = creature.movable->MoveSpeed();
  Steps(10);
  EXPECT_LT(creature.movable->MoveSpeed(), before) << "MoveSpeed falls with the velocity";
  Steps(150);
  EXPECT_LT(glm::length(creature.body->Velocity()), 1e-3f);
  EXPECT_LT(creature.movable->MoveSpeed(), 1e-3f);
}

TEST_F(KinematicMovement, MoveBlendsTheVerticalVelocityToo) {
  auto& stick = MakeStick(Vec2(0.0f));
  Creature creature(world, &stick, Chain<Actions::KinematicMove>());
  // Set after the spawn, straight on the body, to stand in for a fall that the mover did not
  // cause.
  creature.body->SetVelocity(Vec3(0, -3, 0));
  Steps(1);
  // The target has no vertical part, so one step takes a tenth off the fall: -3 x 0.9 = -2.7.
  // Gravity is off for this body, so nothing else changes the value. Code that relies on falling
  // freely under this mover would see its fall braked.
  EXPECT_NEAR(creature.body->Velocity().y, -2.7f, 1e-3f);
}

TEST_F(KinematicMovement, RotateTurnsTheFacingTowardTheStickAndMoveFollowsIt) {
  auto& stick = MakeStick(Vec2(0.0f));
  // The turn is connected before the move, so the move can read the facing that the same step has
  // just set.
  Creature creature(world, &stick, Chain<Actions::KinematicRotate, Actions::KinematicMove>());
  Steps(20);
  EXPECT_THAT(creature.Transform().Forward(), Vec3Near(Vec3(0, 0, 1), 1e-5f))
      << "a resting stick does not turn the body";

  stick.value = Vec2(1, 0);
  Steps(1);
  const Vec3 first = creature.Transform().Forward();
  // atan2(x, z) gives the heading measured from +z toward +x. The stick asks for 90 degrees, and
  // one step covers 0.02 s x 5 = 0.1 of it, which is 9 degrees.
  EXPECT_NEAR(std::atan2(first.x, first.z), 0.1f * glm::half_pi<float>(), 1e-3f) << "a tenth of the right angle";
  Steps(150);
  EXPECT_THAT(creature.Transform().Forward(), Vec3Near(Vec3(1, 0, 0), 1e-3f)) << "facing the stick";
  EXPECT_THAT(creature.Transform().Up(), Vec3Near(Vec3(0, 1, 0), 1e-3f)) << "upright";
  EXPECT_THAT(creature.body->Velocity(), Vec3Near(Vec3(2, 0, 0), 1e-2f)) << "moving along the new facing";
  // The 151 steps last about 3 s, so at 2 units per second the body could cover 6 at most. The
  // bound of 3 leaves room for speeding up and for the curve at the start.
  EXPECT_GT(creature.Transform().Position().x, 3.0f);
  EXPECT_NEAR(creature.Transform().Position().y, 0.0f, 1e-4f);

  // A half throw turns half as fast.
  stick.value = Vec2(0, 0.5f);
  Steps(1);
  const Vec3 half = creature.Transform().Forward();
  // The body faces +x, at 90 degrees, and the stick now points to +z, at 0. Half the throw halves
  // the share to 0.05, so the heading comes to 90 x 0.95 = 85.5 degrees.
  EXPECT_NEAR(std::atan2(half.x, half.z), glm::half_pi<float>() * (1 - 0.05f), 1e-3f);
}

TEST_F(KinematicMovement, RotateTurnsAroundWhenTheStickPointsBehind) {
  // The stick points exactly opposite to the facing, where the shortest turn has no single axis.
  // Turning about x would also end up facing -z, but upside down, which is why the up vector is
  // checked as well.
  auto& stick = MakeStick(Vec2(0, -1));
  Creature creature(world, &stick, Chain<Actions::KinematicRotate>());
  Steps(200);
  EXPECT_THAT(creature.Transform().Forward(), Vec3Near(Vec3(0, 0, -1), 1e-3f)) << "turned about the vertical";
  EXPECT_THAT(creature.Transform().Up(), Vec3Near(Vec3(0, 1, 0), 1e-3f)) << "not flipped over";
}

TEST_F(KinematicMovement, ForwardMoveKeepsTopSpeedAlongTheFacing) {
  auto& stick = MakeStick(Vec2(0.0f));
  Creature creature(world, &stick, Chain<Actions::KinematicForwardMove>(),
                    [](KinematicMovable& m) { m.sensitivity = 3; });
  // The facing is set by hand because no rotate action is connected, and a diagonal one shows that
  // the speed is not applied per axis.
  creature.Transform().SetForward(Vec3(1, 0, 1));
  Steps(1);
  // The stick rests, yet the body has its full speed of 3 after a single step: this action neither
  // reads the deflection for its speed nor blends toward it as KinematicMove does.
  EXPECT_THAT(creature.body->Velocity(), Vec3Near(glm::normalize(Vec3(1, 0, 1)) * 3.0f, 1e-4f)) << "velocity";
  EXPECT_NEAR(creature.movable->MoveSpeed(), 1.0f, 1e-5f);
}

TEST_F(KinematicMovement, ForwardRotatePullsTowardHeightElevenOnlyWhileTheStickHasAVerticalPart) {
  struct Case {
    Vec2 axis;
    float height;
    float moveZ;
    const char* what;
  };
  // The expected moveZ is the stick's vertical part plus a pull toward height 11. At height 30 the
  // pull is -1, so 0.5 - 1 = -0.5; at height 0 it is +1, so 0.5 + 1 = 1.5; at 11 it is zero. With
  // a vertical part of zero the pull is left out even at height 30.
  const Case cases[] = {
      {{0, 0.5f}, 30, -0.5f, "high up: pitches down although the stick points up"},
      {{0, 0.5f}, 0, 1.5f, "on the ground: pulled up"},
      {{0, -0.25f}, 11, -0.25f, "at height 11: no pull"},
      {{0.4f, 0}, 30, 0.0f, "no vertical part: the height is ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Testing::World local;
    auto& stick = local.Create("Stick").AddComponent<Stick>();
    stick.value = c.axis;
    // Filled in by the builder below, because MoveVector is read from the action itself and
    // Creature keeps no pointer to its actions.
    Actions::KinematicForwardRotate* rotate = nullptr;
    Creature creature(
        local, &stick,
        [&](GraphBuilder& g, FixedUpdateHandler& fixed) {
          rotate = &g.Action<Actions::KinematicForwardRotate>();
          GraphBuilder::Connect(fixed.OnFixedUpdate, rotate->Execute);
        },
        {}, Vec3(0, c.height, 0));
    ASSERT_NE(rotate, nullptr);
    local.Step(1, Step);
    // MoveVector holds the full target after one step; only the turn of the body toward it is
    // gradual.
    EXPECT_NEAR(rotate->MoveVector().z, c.moveZ, 1e-5f);
    // No move action is connected and gravity is off, so the height stays at its start value and
    // the pull stays constant while the heading settles.
    local.Step(300, Step);
    // The heading is built from a constant 1 forward and the move vector scaled by 1.25. High up
    // this is (0, -0.625, 1) before normalizing, a dive of about 32 degrees.
    const Vec3 look = glm::normalize(Vec3(c.axis.x * 1.25f, c.moveZ * 1.25f, 1));
    EXPECT_THAT(creature.Transform().Forward(), Vec3Near(look, 1e-3f)) << "settles on the target heading";
    if (c.axis.x > 0) {
      EXPECT_GT(creature.Transform().Up().x, 0.1f) << "banks into the turn";
    }
  }
}

TEST_F(KinematicMovement, AMissingBodyOrInputAxisIsAConfigurationError) {
  // The temporary is dropped at once, but its object stays in the world. No action is connected
  // and no step runs, so the message has to come from the creation of the components.
  Creature(world, nullptr, Chain<>(), {}, Vec3(0.0f), false);
  EXPECT_TRUE(world.LogLines().Contains("RigidbodyComponent not set"));

  // A separate world keeps the two configuration errors in separate logs.
  Testing::World local;
  Creature noAxis(local, nullptr, Chain<Actions::KinematicMove>());
  local.Step(1, Step);
  EXPECT_TRUE(local.LogLines().Contains("InputAxis is not set"));
  EXPECT_THAT(noAxis.body->Velocity(), Vec3Near(Vec3(0.0f), 0)) << "the body is left alone";
}

TEST_F(KinematicMovement, APointerOnTheJoystickDrivesTheBody) {
  // The chain of the game: pointer -> joystick -> axis -> body -> transform.
  Engine::Ui::UiSystem::Of(world.App()).SetScreenSize(Vec2(1000));
  auto root = Testing::World::Inert("Canvas");
  root->AddComponent<Engine::Ui::Canvas>();
  root->AddComponent<Engine::Ui::UiRect>();
  GraphBuilder pad("Joystick");
  pad.Object().AddComponent<Engine::Ui::UiRect>().size = Vec2(600);
  pad.Object().AddComponent<Engine::Ui::UiImage>();
  auto& body = pad.Object().CreateChild("Body").AddComponent<Engine::Ui::UiRect>();
  body.size = Vec2(200);
  auto& handle = pad.Object().CreateChild("Handle").AddComponent<Engine::Ui::UiRect>();
  auto& joystick = pad.Component<Joy::Components::Joystick>();
  joystick.body = &body;
  joystick.handle = &handle;
  joystick.joystickPosition = Joy::Components::JoystickPosition::Floating;
  // The joystick only raises these ports; the actions connected here do the work, so a port left
  // unconnected would make that part of the gesture do nothing.
  GraphBuilder::Connect(joystick.PointerDownPort, pad.Action<Joy::Actions::PointerDown>().Execute);
  GraphBuilder::Connect(joystick.PointerDragPort, pad.Action<Joy::Actions::Drag>().Execute);
  GraphBuilder::Connect(joystick.PointerUpPort, pad.Action<Joy::Actions::PointerUp>().Execute);
  root->AddChild(pad.Release());
  world.Spawn(std::move(root));

  // The real joystick takes the place of the test Stick; Creature finds its axis interface by the
  // same cast.
  Creature creature(world, &joystick, Chain<Actions::KinematicRotate, Actions::KinematicMove>());
  auto& pointer = Engine::PointerSystem::Of(world.App()).Script(0);
  // The drag covers 200 pixels, more than the half width of 100 of the joystick's body, so the
  // throw is full. The move and hold last 190 frames: the first check, after 100, falls inside the
  // hold, and the second, after 300, comes well after the release.
  pointer.PressAt(Vec2(500)).MoveTo(Vec2(700, 500), 10).Hold(180).Release().Hold(60);
  world.Step(100);
  EXPECT_TRUE(joystick.Pressed());
  EXPECT_NEAR(creature.movable->MoveSpeed(), 1.0f, 0.05f) << "full speed while held";
  world.Step(200);
  EXPECT_FALSE(joystick.Pressed());
  EXPECT_GT(creature.Transform().Position().x, 2.0f) << "moved to the right";
  EXPECT_LT(glm::length(creature.body->Velocity()), 0.05f) << "near rest after the release";
  EXPECT_LT(creature.movable->MoveSpeed(), 0.05f);
}

// The simple transform movers: TransformMove shifts along world x and z by the axis every
// frame, TransformRotate turns toward the axis above a small threshold; both find their
// TransformComponent when created and need an input axis.

#include <string>

#include <gtest/gtest.h>

#include "core/components/TransformComponent.h"
#include "core/components/UpdateHandler.h"
#include "modules/joystick/Interfaces.h"
#include "modules/joystick/TransformMovable.h"
#include "modules/joystick/TransformMove.h"
#include "modules/joystick/TransformRotatable.h"
#include "modules/joystick/TransformRotate.h"
#include "support/Graph.h"
#include "support/Matchers.h"
#include "support/World.h"

using Vorn::Testing::Vec3Near;

using namespace Vorn;
using namespace Vorn::Core::Packages::Joystick;
using Core::Components::TransformComponent;
using Core::Components::UpdateHandler;
using Engine::Vec2;
using Engine::Vec3;
using Testing::GraphBuilder;

namespace {

// An axis held at a set value.
class Stick final : public Engine::Component, public Interfaces::IAxis2D {
 public:
  Vec2 value{0.0f};
  Vec2 Axis() const override { return value; }
  void SetAxis(const Vec2& axis) override { value = axis; }
};

class TransformMovers : public Testing::WorldTest {
 protected:
  Stick& MakeStick(Vec2 value) {
    // The stick sits on an object of its own, so a mover can reach it only through its InputAxis
    // field.
    auto& stick = world.Create("Stick").AddComponent<Stick>();
    stick.value = value;
    return stick;
  }

  // An object whose every frame runs one mover of type A with its settings component S.
  template <class S, class A>
  Engine::SceneObject& Mover(Stick* stick, bool withTransformComponent = true) {
    GraphBuilder g("Mover");
    // Leaving this component out is how the configuration error test provokes the failure at
    // creation.
    if (withTransformComponent) g.Component<TransformComponent>();
    auto& update = g.Component<UpdateHandler>();
    auto& settings = g.Component<S>();
    // A null stick leaves InputAxis unset.
    if (stick) settings.InputAxis.Set(stick);
    // The connection has to be made before Release hands the finished graph over to the world.
    GraphBuilder::Connect(update.OnUpdate, g.Action<A>().Execute);
    return world.Spawn(g.Release());
  }
};

}  // namespace

TEST_F(TransformMovers, TransformMoveShiftsAlongWorldXAndZAtSensitivityUnitsPerSecond) {
  auto& stick = MakeStick(Vec2(0.5f, -1.0f));
  auto& mover = Mover<Components::TransformMovable, Actions::TransformMove>(&stick);
  EXPECT_FLOAT_EQ(mover.GetComponent<Components::TransformMovable>()->sensitivity, 2.0f);
  world.Step(60);
  // The axis x goes to world x and the axis y to world z: 0.5 x 2 x 1 s = 1 and -1 x 2 x 1 s = -2,
  // while the height stays 0.
  EXPECT_THAT(mover.GetTransform().Position(), Vec3Near(Vec3(1, 0, -2), 1e-3f)) << "one second at sensitivity 2";
  stick.value = Vec2(0.0f);
  // The mover keeps no momentum, so the position must hold from the first frame after the axis
  // drops to zero.
  world.Step(30);
  EXPECT_THAT(mover.GetTransform().Position(), Vec3Near(Vec3(1, 0, -2), 1e-3f)) << "a resting stick moves nothing";
}

TEST_F(TransformMovers, TransformRotateTurnsTowardTheAxisOnlyAboveTheThreshold) {
  auto& stick = MakeStick(Vec2(0.05f, 0.05f));  // squared length 0.005
  auto& mover = Mover<Components::TransformRotatable, Actions::TransformRotate>(&stick);
  world.Step(30);
  EXPECT_THAT(mover.GetTransform().Forward(), Vec3Near(Vec3(0, 0, 1), 1e-5f)) << "below the threshold nothing turns";

  stick.value = Vec2(1, 0);
  world.Step(1);
  const Vec3 afterOne = mover.GetTransform().Forward();
  // The two bounds together catch both failures: no turn at all, and a jump straight to the
  // target, where x would be 1.
  EXPECT_GT(afterOne.x, 0.0f);
  EXPECT_LT(afterOne.x, 0.2f) << "a share of the way per frame, not a snap";
  // Five seconds of frames, enough for a turn that covers only a share of the remaining angle each
  // time to come within the tolerance.
  world.Step(300);
  EXPECT_THAT(mover.GetTransform().Forward(), Vec3Near(Vec3(1, 0, 0), 1e-3f)) << "it settles facing the axis";
  EXPECT_THAT(mover.GetTransform().Up(), Vec3Near(Vec3(0, 1, 0), 1e-3f)) << "with world up";
}

TEST_F(TransformMovers, AMissingTransformComponentOrInputAxisIsAConfigurationError) {
  auto& stick = MakeStick(Vec2(1, 0));
  Mover<Components::TransformMovable, Actions::TransformMove>(&stick, false);
  // No step has run yet, so the message must come from spawning the object, not from its first
  // frame.
  EXPECT_TRUE(world.LogLines().Contains("TransformComponent not set"));

  // A second world has its own log, so the lines of the first half cannot satisfy the check below.
  Testing::World local;
  GraphBuilder g("NoAxis");
  g.Component<TransformComponent>();
  auto& update = g.Component<UpdateHandler>();
  g.Component<Components::TransformMovable>();
  GraphBuilder::Connect(update.OnUpdate, g.Action<Actions::TransformMove>().Execute);
  auto& object = local.Spawn(g.Release());
  // Unlike the missing component, the missing axis is looked for only after a frame has run the
  // action.
  local.Step(1);
  EXPECT_TRUE(local.LogLines().Contains("InputAxis is not set"));
  // The tolerance is zero: the mover must leave the position exactly as it was, not merely close
  // to it.
  EXPECT_THAT(object.GetTransform().Position(), Vec3Near(Vec3(0), 0)) << "nothing moved";
}

// The steering chain as a scene stores it: a joystick on a canvas and a creature whose
// KinematicMovable reads the joystick through its interface field. After a write and a
// load the references, settings and connections come back and a scripted pointer still
// drives the body.

#include <string>

#include <gtest/gtest.h>

#include "core/components/FixedUpdateHandler.h"
#include "core/components/RigidbodyComponent.h"
#include "core/components/TransformComponent.h"
#include "engine/input/PointerSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "modules/joystick/Drag.h"
#include "modules/joystick/Joystick.h"
#include "modules/joystick/PointerDown.h"
#include "modules/joystick/PointerUp.h"
#include "modules/kinematics/KinematicMovable.h"
#include "modules/kinematics/KinematicMove.h"
#include "modules/kinematics/KinematicRotate.h"
#include "support/Graph.h"
#include "support/World.h"

using namespace Vorn;
using Engine::Vec2;
using Testing::GraphBuilder;
namespace Joy = Vorn::Core::Packages::Joystick;
namespace Kin = Vorn::JoysticToRigidbody;

namespace {

// Writes the scene of a world holding the joystick and the creature.
std::string AuthorScene() {
  // This world ends with the function and only the text outlives it, so the loaded scene cannot
  // pass by still pointing at the objects built here.
  Testing::World author;
  auto root = Testing::World::Inert("Canvas");
  root->AddComponent<Engine::Ui::Canvas>();
  root->AddComponent<Engine::Ui::UiRect>();
  GraphBuilder pad("Joystick");
  pad.Object().AddComponent<Engine::Ui::UiRect>().size = Vec2(600);
  pad.Object().AddComponent<Engine::Ui::UiImage>();
  auto& body = pad.Object().CreateChild("Body").AddComponent<Engine::Ui::UiRect>();
  body.size = Vec2(200);
  // The body's image lies over the pad, so it is told to let pointers through; the press should
  // reach the pad, which carries the joystick.
  body.Owner().AddComponent<Engine::Ui::UiImage>().takesPointer = false;
  auto& handle = pad.Object().CreateChild("Handle").AddComponent<Engine::Ui::UiRect>();
  handle.size = Vec2(60);
  auto& joystick = pad.Component<Joy::Components::Joystick>();
  joystick.body = &body;
  joystick.handle = &handle;
  // A mode other than Fixed, the one that the settings check falls back to, so a lost or
  // unreadable value would show after the load.
  joystick.joystickPosition = Joy::Components::JoystickPosition::FloatingFixed;
  GraphBuilder::Connect(joystick.PointerDownPort, pad.Action<Joy::Actions::PointerDown>().Execute);
  GraphBuilder::Connect(joystick.PointerDragPort, pad.Action<Joy::Actions::Drag>().Execute);
  GraphBuilder::Connect(joystick.PointerUpPort, pad.Action<Joy::Actions::PointerUp>().Execute);
  root->AddChild(pad.Release());
  author.Spawn(std::move(root));

  GraphBuilder creature("Creature");
  auto& rigidbody = creature.Object().AddComponent<Engine::Rigidbody>();
  rigidbody.SetAffectedByGravity(false);
  creature.Object().AddComponent<Engine::SphereCollider>();
  creature.Component<Core::Components::TransformComponent>();
  creature.Component<Core::Components::RigidbodyComponent>().Rigidbody = &rigidbody;
  auto& fixed = creature.Component<Core::Components::FixedUpdateHandler>();
  auto& movable = creature.Component<Kin::Components::KinematicMovable>();
  // Differs from the default of 2, so the check after the load proves that the number was stored.
  movable.sensitivity = 3;
  // The reference leads to a component under another root object, so the file has to keep links
  // that cross from one object tree to another.
  movable.InputAxis.Set(&joystick);
  // The turn is connected before the move, and both hang on the same event, so the stored list has
  // to hold two connections.
  GraphBuilder::Connect(fixed.OnFixedUpdate, creature.Action<Kin::Actions::KinematicRotate>().Execute);
  GraphBuilder::Connect(fixed.OnFixedUpdate, creature.Action<Kin::Actions::KinematicMove>().Execute);
  author.Spawn(creature.Release());
  // Written only after both roots have been spawned, since the text is taken from the author's
  // scene.
  return Engine::SceneFile::WriteScene(author.GetScene());
}

}  // namespace

TEST(StoredSteering, ALoadedSceneKeepsTheChainFromPointerToBody) {
  const std::string text = AuthorScene();
  Testing::World world;
  // The author world never sets a screen size, so it is set here, before the pointer positions
  // below are put to use.
  Engine::Ui::UiSystem::Of(world.App()).SetScreenSize(Vec2(1000));
  Engine::Scene& scene = Engine::SceneFile::LoadScene(world.App(), text, "steering.scene.json");
  // Reports the error texts themselves when the load complains, since a bare failure would not say
  // which reference or field was lost.
  EXPECT_TRUE(world.LogLines().Texts(Engine::LogLevel::Error).empty())
      << ::testing::PrintToString(world.LogLines().Texts(Engine::LogLevel::Error));

  Engine::SceneObject* creature = scene.Find("Creature");
  Engine::SceneObject* canvas = scene.Find("Canvas");
  ASSERT_NE(creature, nullptr);
  ASSERT_NE(canvas, nullptr);
  auto* pad = canvas->FindChild("Joystick");
  ASSERT_NE(pad, nullptr);
  auto* joystick = pad->GetComponent<Joy::Components::Joystick>();
  auto* movable = creature->GetComponent<Kin::Components::KinematicMovable>();
  ASSERT_NE(joystick, nullptr);
  ASSERT_NE(movable, nullptr);
  // Get returns the interface part, so the loaded joystick is cast to the same interface before
  // the addresses are compared.
  EXPECT_EQ(movable->InputAxis.Get(), static_cast<Joy::Interfaces::IAxis2D*>(joystick)) << "the interface field";
  EXPECT_FLOAT_EQ(movable->sensitivity, 3.0f);
  EXPECT_EQ(joystick->joystickPosition, Joy::Components::JoystickPosition::FloatingFixed);
  // Half of the body's width of 200, which also shows that the reference to the body and its
  // stored size came back.
  EXPECT_FLOAT_EQ(joystick->Radius(), 100.0f);

  // Press left of the middle, drag right past the rim and up a little, hold, release.
  Engine::PointerSystem::Of(world.App())
      .Script(0)
      .PressAt(Vec2(400, 500))
      .MoveTo(Vec2(700, 520), 10)
      .Hold(120)
      .Release();
  // The travel is measured from here, so the check does not depend on where the loaded creature
  // starts.
  const float startX = creature->GetTransform().Position().x;
  world.Step(60);
  // The screen is 1000 wide with its middle at 500, so a press at (400, 500) puts the body at 400
  // - 500 = -100 across and 0 up.
  EXPECT_EQ(joystick->body->anchoredPosition, Vec2(-100, 0)) << "the body jumped under the press";
  // The pointer ends 300 pixels to the right of the press, three times the radius, so the throw is
  // full. Frame 60 lies inside the hold, after nearly a second of speeding up.
  EXPECT_GT(movable->MoveSpeed(), 0.9f);
  // The move and the hold end after 130 frames, which leaves about 110 of these 240 for the
  // release and the braking.
  world.Step(180);
  EXPECT_FALSE(joystick->Pressed());
  // Roughly two seconds of steering at up to 3 units per second allow a little over 6, so a
  // distance of 3 leaves room for the turn and the start.
  EXPECT_GT(creature->GetTransform().Position().x, startX + 3.0f) << "it went to the right";
  EXPECT_LT(movable->MoveSpeed(), 0.05f) << "and came to rest";
}

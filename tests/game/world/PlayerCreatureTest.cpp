// The player creature and its feedback: the creature of the maximal level made, steered by
// the level's joystick and handed to the world; brought back near where it was; followed by
// the camera rig and shaking it by its speed; the haptic presets, canvas-group alpha and
// activation helpers; the lagging rotation, the random animation parameters and the
// attractor burst.

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/components/CameraComponent.h"
#include "core/components/RigidbodyComponent.h"
#include "core/components/TransformComponent.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/camerarig/CameraRig.h"
#include "engine/device/Device.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/brumo/AttractorPooler.h"
#include "game/brumo/SmoothRotate.h"
#include "game/brumo/actions/CameraFollowComponent.h"
#include "game/brumo/actions/CanvasGroupSetAlpha.h"
#include "game/brumo/actions/ConnectToVirtualCamera.h"
#include "game/brumo/actions/DisableObject.h"
#include "game/brumo/actions/EnableObject.h"
#include "game/brumo/actions/GrowTransform.h"
#include "game/brumo/actions/InstantiatePlayerPrefab.h"
#include "game/brumo/actions/PlayVibration.h"
#include "game/brumo/actions/RegeneratePlayerPrefab.h"
#include "game/brumo/actions/ShakeBySpeed.h"
#include "game/brumo/animation/SBMRandomFloat.h"
#include "game/brumo/components/ChunkOptimizer.h"
#include "game/brumo/components/IAxis2DHolder.h"
#include "game/brumo/components/PlayerPrefabHolder.h"
#include "game/brumo/models/PlayerPrefabScriptableList.h"
#include "modules/ai/components/AIMovementBrain.h"
#include "modules/kinematics/KinematicMovable.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"
#include "support/Graph.h"
#include "support/TestNodes.h"
#include "support/World.h"

namespace Game::Brumo {
namespace {

using Vorn::Engine::SceneObject;
using Vorn::Engine::Vec3;
using Vorn::Testing::GraphBuilder;

// Fixture with a creature template, a one-entry creature list and a level model set to 1.
// Spawner() puts the level object into the world with the components the spawn action works with,
// and keeps pointers to the joystick, the optimizer and the regenerate action for the tests. Tests
// of the camera, haptics and helpers build their own small objects and use just the world. The
// list entry points at the template without owning it, so the template has to live as long as the
// entry is used.
class PlayerCreature : public Vorn::Testing::WorldTest {
 protected:
  PlayerCreature() {
    level.SetAmount(1);
    creature = Creature("Pip", true);
    auto entry = std::make_shared<Models::PlayerPrefabModel>();
    entry->SetPrefab(creature.get());
    creatures.Data()->push_back(entry);
  }

  // Builds a template with a body and the component that refers to it. Without movable it lacks
  // KinematicMovable, the component the joystick is connected to, which gives the refusal case its
  // creature.
  static std::unique_ptr<SceneObject> Creature(const std::string& name, bool movable) {
    GraphBuilder g(name);
    auto& body = g.Object().AddComponent<Vorn::Engine::Rigidbody>();
    g.Component<Vorn::Core::Components::RigidbodyComponent>().Rigidbody.Reset(&body);
    if (movable) g.Component<Vorn::JoysticToRigidbody::Components::KinematicMovable>();
    return g.Release();
  }

  // The level object: the creature's parent, the joystick, the world and the spawn action.
  Actions::InstantiatePlayerPrefab& Spawner() {
    // The spawn action finds its inputs on the object it sits on: the level number, the creature
    // list, the axis and the optimizer that receives the player.
    GraphBuilder g("Level");
    g.Component<Vorn::Core::Components::TransformComponent>();
    g.Component<Vorn::QuantitativeResource::Components::QuantitativeResourceHandler>().quantitativeResource.Reset(
        &level);
    g.Component<::PlayerPrefabHolder>().playerPrefab.Reset(&creatures);
    stick = &g.Component<Vorn::SimpleAI::Components::AIMovementBrain>();
    // The AIMovementBrain serves as the joystick. The creature's InputAxis is later compared with
    // this very pointer.
    g.Component<Components::IAxis2DHolder>().axis2d = stick;
    optimizer = &g.Component<Components::ChunkOptimizer>();
    auto& spawn = g.Action<Actions::InstantiatePlayerPrefab>();
    regenerate = &g.Action<Actions::RegeneratePlayerPrefab>();
    // The returned action lives in the object handed to the world here, so the reference stays
    // valid for the test.
    levelObject = &world.Spawn(g.Release());
    return spawn;
  }

  Vorn::QuantitativeResource::Models::QuantitativeResourceScriptableModel level{"MaxItemLevel"};
  Models::PlayerPrefabScriptableList creatures{"Creatures"};
  std::unique_ptr<SceneObject> creature;
  Vorn::SimpleAI::Components::AIMovementBrain* stick = nullptr;
  Components::ChunkOptimizer* optimizer = nullptr;
  Actions::RegeneratePlayerPrefab* regenerate = nullptr;
  SceneObject* levelObject = nullptr;
};

TEST_F(PlayerCreature, TheCreatureOfTheLevelIsMadeSteeredByTheJoystickAndHandedToTheWorld) {
  levelObject = nullptr;
  auto& spawn = Spawner();
  // The level object is moved off the origin so that the creature's place tells world from local:
  // as its child, the creature must still stand at world (0, 0, 0), not at (5, 0, 5).
  levelObject->GetTransform().SetPosition({5, 0, 5});
  spawn.Execute.Invoke();
  SceneObject* made = spawn.Made();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Name(), "Pip");
  EXPECT_EQ(made->Parent(), levelObject);
  EXPECT_EQ(made->GetTransform().Position(), Vec3(0, 0, 0)) << "at the world's origin";
  auto* movable = made->GetComponent<Vorn::JoysticToRigidbody::Components::KinematicMovable>();
  ASSERT_NE(movable, nullptr);
  EXPECT_EQ(movable->InputAxis.Get(), stick);
  // The chunk grid follows this transform, so the spawn has to set it before the world is
  // generated.
  EXPECT_EQ(optimizer->player.Get(), &made->GetTransform());
}

// Two cases pick a level outside the one-entry list; the third has a valid level but a template
// that cannot be steered. In each the action must stop before it changes anything.
TEST_F(PlayerCreature, ALevelWithoutACreatureOrACreatureThatCannotBeSteeredMakesNothing) {
  struct Case {
    std::int32_t level;
    bool movable;
    const char* message;
  };
  for (const Case& c : {Case{0, true, "level 0 has no entry in the creature list"},
                        Case{2, true, "level 2 has no entry in the creature list"},
                        Case{1, false,
                             "the creature template 'Stone' has no "
                             "Vorn.JoysticToRigidbody.Components.KinematicMovable; no creature is made"}}) {
    // Each case has its own world, so a message or object from one case cannot satisfy the checks
    // of the next.
    Vorn::Testing::World fresh;
    level.SetAmount(c.level);
    auto still = Creature("Stone", c.movable);
    // The entry is pointed at this case's template, which lives until the end of the loop body;
    // the next pass sets it again before spawning.
    creatures.Data()->at(0)->SetPrefab(still.get());
    GraphBuilder g("Level");
    g.Component<Vorn::Core::Components::TransformComponent>();
    g.Component<Vorn::QuantitativeResource::Components::QuantitativeResourceHandler>().quantitativeResource.Reset(
        &level);
    g.Component<::PlayerPrefabHolder>().playerPrefab.Reset(&creatures);
    g.Component<Components::IAxis2DHolder>();
    auto& world2 = g.Component<Components::ChunkOptimizer>();
    auto& spawn = g.Action<Actions::InstantiatePlayerPrefab>();
    auto& after = g.Action<Vorn::Testing::Recorder>();
    // OnExecuted leads to the next action in a chain, so a count of zero shows that a refusal
    // holds back whatever would follow.
    GraphBuilder::Connect(spawn.OnExecuted, after.Execute);
    SceneObject& made = fresh.Spawn(g.Release());
    spawn.Execute.Invoke();
    EXPECT_TRUE(fresh.LogLines().Contains(c.message)) << ::testing::PrintToString(fresh.LogLines().Texts());
    EXPECT_EQ(after.count, 0) << "the chain stops";
    EXPECT_EQ(made.ChildCount(), 0u);
    EXPECT_FALSE(world2.player);
  }
}

// Samples the random return many times. With five offsets on each axis there are 25 places, about
// 12 draws for each if they are equally likely, so a missing place is very improbable.
TEST_F(PlayerCreature, TheCreatureComesBackOnTheTenUnitGridAroundWhereItWas) {
  auto& spawn = Spawner();
  spawn.Execute.Invoke();
  SceneObject& made = *spawn.Made();
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < 300; ++i) {
    // The creature is put back before each draw. Otherwise the offsets would add up and leave the
    // 20-unit bound.
    made.GetTransform().SetPosition({3, 0, -7});
    // Switched off, as a creature that was lost would be, so that the check below shows the action
    // brings it back to life as well as moving it.
    made.SetActive(false);
    regenerate->Execute.Invoke();
    EXPECT_TRUE(made.ActiveSelf());
    const Vec3 p = made.GetTransform().Position();
    // Offsets from the start (3, 0, -7), which is why 7 is added on z. A return to x = 23 gives dx
    // = 20, the largest allowed.
    const float dx = p.x - 3, dz = p.z + 7;
    EXPECT_EQ(std::fmod(dx, 10.0f), 0.0f);
    EXPECT_LE(std::abs(dx), 20.0f);
    EXPECT_LE(std::abs(dz), 20.0f);
    seen.insert({static_cast<int>(dx), static_cast<int>(dz)});
  }
  EXPECT_EQ(seen.size(), 25u) << "every offset of -2 ... 2 on both axes, staying put included";
}

TEST_F(PlayerCreature, TheCameraRigFollowsAndLooksAtTheCreatureAtItsOffset) {
  SceneObject& eye = world.Create("Camera");
  eye.SetTag("MainCamera");
  eye.AddComponent<Vorn::Engine::Camera>();
  // The virtual camera sits on a child of the camera, so the action has to search below the camera
  // object too.
  auto& shot = eye.CreateChild("Follow Shot").AddComponent<Vorn::Engine::VirtualCamera>();
  GraphBuilder g("Creature");
  g.Component<Vorn::Core::Components::TransformComponent>();
  g.Component<Vorn::Core::Components::CameraComponent>();
  // The offset differs from zero on two axes, so a shot left at its defaults could hardly pass for
  // a connected one.
  g.Component<Actions::CameraFollowComponent>().offset = {0, 9, -8};
  auto& connect = g.Action<Actions::ConnectToVirtualCamera>();
  SceneObject& made = world.Spawn(g.Release());
  connect.Execute.Invoke();
  EXPECT_EQ(shot.follow.Get(), &made.GetTransform());
  EXPECT_EQ(shot.lookAt.Get(), &made.GetTransform());
  EXPECT_EQ(shot.body.followOffset, Vec3(0, 9, -8));
}

// The camera exists but carries no virtual camera, neither on itself nor on a child. The action
// must log the camera's name and leave OnExecuted unfired.
TEST_F(PlayerCreature, ACameraWithoutAVirtualCameraStopsTheChainNamingIt) {
  SceneObject& eye = world.Create("Eye");
  eye.SetTag("MainCamera");
  eye.AddComponent<Vorn::Engine::Camera>();
  GraphBuilder g("Creature");
  g.Component<Vorn::Core::Components::TransformComponent>();
  g.Component<Vorn::Core::Components::CameraComponent>();
  g.Component<Actions::CameraFollowComponent>();
  auto& connect = g.Action<Actions::ConnectToVirtualCamera>();
  auto& after = g.Action<Vorn::Testing::Recorder>();
  GraphBuilder::Connect(connect.OnExecuted, after.Execute);
  world.Spawn(g.Release());
  connect.Execute.Invoke();
  EXPECT_EQ(after.count, 0);
  EXPECT_TRUE(world.LogLines().Contains("the camera 'Eye' has no Vorn.Engine.VirtualCamera on it or under it"));
}

TEST_F(PlayerCreature, TheCameraShakesAsHardAsTheBodyIsFast) {
  GraphBuilder g("Creature");
  auto& body = g.Object().AddComponent<Vorn::Engine::Rigidbody>();
  body.SetAffectedByGravity(false);
  g.Object().AddComponent<Vorn::Engine::ShakeImpulseSource>();
  auto& shake = g.Action<Actions::ShakeBySpeed>();
  world.Spawn(g.Release());
  // The speed is 5, from the 3-4-5 triangle.
  body.SetVelocity({3, 0, 4});
  shake.Execute.Invoke();
  auto* rig = Vorn::Engine::CameraRigSystem::Find(world.App());
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->LiveImpulses(), 1u);
  body.SetVelocity({0, 0, 0});
  shake.Execute.Invoke();
  // No frame passes between the two shakes, so the first impulse cannot have faded. A count that
  // stays at one means the second shake added none.
  EXPECT_EQ(rig->LiveImpulses(), 1u) << "standing still shakes nothing";
}

TEST_F(PlayerCreature, EachVibrationPortPlaysItsPreset) {
  GraphBuilder g("Feedback");
  auto& vibration = g.Action<Vorn::Game::Quarn2::Actions::PlayVibration>();
  world.Spawn(g.Release());
  Vorn::Engine::Device device;
  // Install returns the device it replaces. It is kept to be put back at the end, because the
  // recording device is local to this test.
  Vorn::Engine::Device* previous = Vorn::Engine::Device::Install(&device);
  // The table drives both the calls and the checks: requests are recorded in call order, so
  // request i must match the preset of port i.
  const std::vector<std::pair<Vorn::Core::Base::InputCorePort*, Vorn::Engine::HapticPreset>> ports = {
      {&vibration.Selection, Vorn::Engine::HapticPreset::Selection},
      {&vibration.Success, Vorn::Engine::HapticPreset::Success},
      {&vibration.Warning, Vorn::Engine::HapticPreset::Warning},
      {&vibration.Failure, Vorn::Engine::HapticPreset::Failure},
      {&vibration.Light, Vorn::Engine::HapticPreset::LightImpact},
      {&vibration.Medium, Vorn::Engine::HapticPreset::MediumImpact},
      {&vibration.Heavy, Vorn::Engine::HapticPreset::HeavyImpact},
      {&vibration.Rigid, Vorn::Engine::HapticPreset::RigidImpact},
      {&vibration.Soft, Vorn::Engine::HapticPreset::SoftImpact}};
  for (const auto& [port, preset] : ports) port->Invoke();
  // Fired after the nine ports. The count must still be nine, as Execute has no preset of its own.
  vibration.Execute.Invoke();
  ASSERT_EQ(device.HapticRequests().size(), ports.size()) << "Execute itself plays nothing";
  for (std::size_t i = 0; i < ports.size(); ++i)
    EXPECT_EQ(device.HapticRequests()[i], Vorn::Engine::HapticRequest::Of(ports[i].second));
  Vorn::Engine::Device::Install(previous);
}

TEST_F(PlayerCreature, TheOneLineHelpersSetAlphaAndActivateTheirObject) {
  SceneObject& panel = world.Create("Panel");
  auto& group = panel.AddComponent<Vorn::Engine::Ui::CanvasGroup>();
  GraphBuilder g("Helpers");
  g.Component<Vorn::Core::Components::TransformComponent>();
  auto& fade = g.Action<Actions::CanvasGroupSetAlpha>();
  fade.canvasGroup.Reset(&group);
  fade.alpha = 0.25f;
  auto& hide = g.Action<Actions::DisableObject>();
  auto& show = g.Action<Actions::EnableObject>();
  SceneObject& helpers = world.Spawn(g.Release());
  fade.Execute.Invoke();
  EXPECT_EQ(group.alpha, 0.25f);
  hide.Execute.Invoke();
  EXPECT_FALSE(helpers.ActiveSelf());
  // The action sits on the object that was just switched off, so its port has to work while its
  // own object is inactive.
  show.Execute.Invoke();
  EXPECT_TRUE(helpers.ActiveSelf());
}

// Each run multiplies the scale by the factor and limits it: 1 * 1.5 is 1.5, then 1.5 * 1.5 is
// 2.25 and is cut to 2.
TEST_F(PlayerCreature, TheCreatureGrowsAStepAnEvolutionUpToItsCapAndNeverToNoNumber) {
  GraphBuilder g("Creature");
  g.Component<Vorn::Core::Components::TransformComponent>();
  auto& grow = g.Action<Actions::GrowTransform>();
  grow.factor = 1.5f;
  grow.maxScale = 2.0f;
  SceneObject& made = world.Spawn(g.Release());
  grow.Execute.Invoke();
  EXPECT_EQ(made.GetTransform().LocalScale(), Vec3(1.5f));
  grow.Execute.Invoke();
  EXPECT_EQ(made.GetTransform().LocalScale(), Vec3(2.0f)) << "capped";
  // Comparisons with NaN are false, so a plain upper limit could let it through into the
  // transform. The scale must stay as it was.
  grow.factor = std::nanf("");
  grow.Execute.Invoke();
  EXPECT_EQ(made.GetTransform().LocalScale(), Vec3(2.0f));
}

TEST_F(PlayerCreature, TheLookFollowsTheBodysTurnWithLag) {
  SceneObject& body = world.Create("Body");
  SceneObject& look = world.Create("Look");
  auto& smooth = body.AddComponent<SmoothRotate>();
  smooth.speed = 3;
  // In spite of its name, source is the object that gets turned: the component sits on the body,
  // reads its rotation and eases the look toward it.
  smooth.source.Reset(&look);
  world.Step(1);
  body.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
  world.Step(1);
  const float first = glm::degrees(glm::angle(look.GetTransform().Rotation()));
  // 3 * 1/60 is 0.05 of the remaining way, so the first frame turns 4.5 of the 90 degrees.
  EXPECT_NEAR(first, 90.0f * 3 / 60, 0.05f) << "speed x frame time of the way";
  // Each frame leaves about 0.95 of the gap, so after 240 more frames less than a thousandth of a
  // degree remains.
  world.Step(240);
  EXPECT_NEAR(glm::degrees(glm::angle(look.GetTransform().Rotation())), 90.0f, 0.1f);
}

// The behaviours write their parameters when the state they name is entered, so the values can be
// read right after Play, without a step.
TEST_F(PlayerCreature, RandomAnimationParametersStayInTheirRangesAndTakeBothEnds) {
  auto controller = std::make_shared<Vorn::Engine::AnimatorController>();
  controller->AddParameter("AnimMul", Vorn::Engine::AnimatorParameterType::Float);
  controller->AddParameter("Take", Vorn::Engine::AnimatorParameterType::Integer);
  for (const char* name : {"Eat", "Idle"}) {
    Vorn::Engine::AnimatorState state;
    state.name = name;
    controller->AddState(state);
  }
  auto creature = Vorn::Testing::World::Inert("Creature");
  auto& animator = creature->AddComponent<Vorn::Engine::Animator>();
  animator.SetController(controller);
  // Both behaviours are bound to Eat by name. Idle has none and serves as the state to leave to.
  creature->AddComponent<AnimationBehaviours::SBMRandomFloat>().state = "Eat";
  creature->AddComponent<AnimationBehaviours::SBMRandomInt>().state = "Eat";
  world.Spawn(std::move(creature));
  world.Step(1);
  std::set<std::int32_t> takes;
  for (int i = 0; i < 200; ++i) {
    // Going through Idle makes each pass enter Eat anew, which is what draws new values.
    animator.Play("Idle");
    animator.Play("Eat");
    const float mul = animator.Float("AnimMul");
    EXPECT_GE(mul, 0.9f);
    EXPECT_LE(mul, 1.2f);
    takes.insert(animator.Integer("Take"));
  }
  // The integer range includes its upper end. With 200 draws, seeing just one of two equally
  // likely values is practically impossible.
  EXPECT_EQ(takes, (std::set<std::int32_t>{0, 1}));
}

// Follows one pooled object from hidden, through its flight, to hidden again. The object is made
// when the burst enters the world, and Spawn() only releases it.
TEST_F(PlayerCreature, AnAttractedObjectArrivesOnTheFrameItsCurveEndsAndASecondSpawnDoesNothing) {
  GraphBuilder coin("Coin");
  auto coinTemplate = coin.Release();
  SceneObject& target = world.Create("Counter");
  target.GetTransform().SetPosition({0, 10, 0});
  auto source = Vorn::Testing::World::Inert("Burst");
  auto& burst = source->AddComponent<AttractorPooler>();
  burst.Prefab().Reset(coinTemplate.get());
  burst.Target().Reset(&target.GetTransform());
  SceneObject& made = world.Spawn(std::move(source));
  ASSERT_EQ(burst.Objects().size(), 1u);
  SceneObject& flying = *burst.Objects()[0];
  EXPECT_FALSE(flying.ActiveSelf()) << "hidden until released";
  EXPECT_EQ(flying.Parent(), &made);
  // Frames alone must not start the flight; it begins with Spawn().
  world.Step(10);
  EXPECT_FALSE(flying.ActiveSelf());
  burst.Spawn();
  EXPECT_TRUE(flying.ActiveSelf());
  int frames = 0;
  // The limit of 200 frames keeps the test from hanging if the object never arrives.
  while (flying.ActiveSelf() && frames < 200) {
    world.Step(1);
    ++frames;
  }
  EXPECT_LT(frames, 200);
  EXPECT_GT(frames, 50) << "about a second";
  // An exact comparison: the last frame must put the object on the target itself, not merely near
  // it, before hiding it.
  EXPECT_EQ(flying.GetTransform().Position(), Vec3(0, 10, 0)) << "hidden on the frame it arrived";
  burst.Spawn();
  EXPECT_FALSE(flying.ActiveSelf()) << "released once";
}

}  // namespace
}  // namespace Game::Brumo

// The standard actions other than Delay: what each does to its engine object, when it
// succeeds or stops the chain, which clock it reads, and how it is registered.

#include <functional>

#include <gtest/gtest.h>

#include "core/actions/ConsoleLog.h"
#include "core/actions/Destroy.h"
#include "core/actions/PlayOneShotAudio.h"
#include "core/actions/TrailRendererChangeTime.h"
#include "core/actions/TrailRendererResetTime.h"
#include "core/actions/TransformDirectionMoveDeltaTime.h"
#include "core/actions/TransformRelativeMove.h"
#include "core/actions/TransformRotateDeltaTime.h"
#include "core/actions/TransformRotateFaceToMainCamera.h"
#include "core/actions/TransformRotateTowardsRigidbodyVelocity.h"
#include "core/actions/TransformRotation.h"
#include "core/components/UpdateHandler.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "support/Graph.h"
#include "support/Matchers.h"
#include "support/TestNodes.h"
#include "support/World.h"

using Vorn::Testing::Vec3Near;

using namespace Vorn;
using namespace Vorn::Core::Actions;
using Core::Components::AudioComponent;
using Core::Components::CameraComponent;
using Core::Components::RigidbodyComponent;
using Core::Components::TrailRendererComponent;
using Core::Components::TransformComponent;
using Core::Components::UpdateHandler;
using Engine::Vec3;
using Testing::GraphBuilder;
using Testing::Recorder;

namespace {

// A graph holding one action of type A with a recorder after its OnExecuted; the
// transform component every transform action takes is always there.
template <class A>
struct OneAction {
  // Built first, as the other members come from it. transformComponent follows in its own
  // initializer, so it is on the object before the constructor body adds the action.
  GraphBuilder g{"Actor"};
  TransformComponent& transformComponent = g.Component<TransformComponent>();
  A* action = nullptr;
  Recorder* after = nullptr;

  // Components the action takes are added by `prepare` before the action, so wiring finds them.
  explicit OneAction(const std::function<void(OneAction&)>& prepare) {
    // Both action and after are still null while this runs, so prepare may use g and
    // transformComponent and nothing else of the struct.
    prepare(*this);
    action = &g.template Action<A>();
    after = &g.template Action<Recorder>();
    GraphBuilder::Connect(action->OnExecuted, after->Execute);
  }
  OneAction() : OneAction([](OneAction&) {}) {}

  // Goes through g and still works after g.Release(); the tests read the spawned object's position
  // and rotation this way.
  Engine::Transform& Transform() { return g.Object().GetTransform(); }
  // Runs the action from an update handler, the way graphs drive the per-frame ones.
  void DriveFromUpdate() { GraphBuilder::Connect(g.Component<UpdateHandler>().OnUpdate, action->Execute); }
};

class StandardActionsTest : public Testing::WorldTest {};

}  // namespace

TEST_F(StandardActionsTest, ConsoleLogWritesItsTextAtInformationLevelAndGoesOn) {
  OneAction<ConsoleLog> graph;
  graph.action->ConsoleText = "Hello from a graph";
  world.Spawn(graph.g.Release());
  graph.action->Execute.Invoke();
  EXPECT_EQ(world.LogLines().Texts(Engine::LogLevel::Information), (std::vector<std::string>{"Hello from a graph"}));
  EXPECT_EQ(graph.after->count, 1);
}

TEST_F(StandardActionsTest, DestroyTakesTheObjectAtTheEndOfTheFrame) {
  OneAction<Destroy> graph;
  auto& child = graph.g.Object().CreateChild("Child");
  auto& object = world.Spawn(graph.g.Release());
  const Engine::Ref<Engine::SceneObject> objectRef(&object), childRef(&child);
  graph.action->Execute.Invoke();
  EXPECT_TRUE(objectRef) << "still there until the frame ends";
  // Read before the step, because the recorder belongs to the graph that the step destroys. The
  // count shows that the chain runs on after the destroy request.
  EXPECT_EQ(graph.after->count, 1);
  world.Step();
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(childRef) << "everything on it goes too";
}

TEST_F(StandardActionsTest, DestroyImmediateTakesTheObjectAtOnceFromInsideItsOwnUpdateChain) {
  OneAction<Destroy> graph;
  graph.action->DestroyImmediate = true;
  graph.DriveFromUpdate();
  auto& object = world.Spawn(graph.g.Release());
  const Engine::Ref<Engine::SceneObject> objectRef(&object);
  auto& other = world.Create("Other");
  const Engine::Ref<Engine::SceneObject> otherRef(&other);
  // The update handler runs the action, which destroys the object that holds both handler and
  // action while the chain is still on the stack.
  world.Step();
  EXPECT_FALSE(objectRef);
  EXPECT_TRUE(otherRef);
  // Later frames would show trouble from an update still aimed at the destroyed object, and the
  // empty error log covers the whole test.
  world.Step(3);
  EXPECT_TRUE(world.LogLines().Texts(Engine::LogLevel::Error).empty());
}

TEST_F(StandardActionsTest, PlayOneShotAudioPlaysTheClipOverTheSourceAtAVariedPitch) {
  struct Case {
    float randomPitch;
    float low, high;
  };
  // The bounds are 1 minus and 1 plus the size of RandomPitch, without its sign: 0.25 gives 0.75
  // to 1.25, and -0.5 gives 0.5 to 1.5.
  const Case cases[] = {{0.0f, 1.0f, 1.0f}, {0.25f, 0.75f, 1.25f}, {-0.5f, 0.5f, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "RandomPitch " << c.randomPitch);
    Testing::World local;
    Engine::AudioClip clip("Pop");
    Engine::AudioSource* source = nullptr;
    // The lambda runs inside the constructor, so source is set when it returns and the component
    // is configured before the action is made.
    OneAction<PlayOneShotAudio> graph([&](auto& g) {
      source = &g.g.Object().template AddComponent<Engine::AudioSource>();
      auto& audio = g.g.template Component<AudioComponent>();
      audio.AudioSource = source;
      audio.AudioClip = &clip;
      audio.RandomPitch = c.randomPitch;
    });
    Engine::AudioClip music("Music");
    source->clip = &music;
    local.Spawn(graph.g.Release());
    source->Play();
    for (int i = 0; i < 10; ++i) graph.action->Execute.Invoke();
    // One entry for Play and ten for the one-shots; the loop below starts at 1 to skip the music.
    ASSERT_EQ(source->History().size(), 11u);
    EXPECT_TRUE(source->IsPlaying()) << "a one-shot plays over what the source plays";
    for (std::size_t i = 1; i < source->History().size(); ++i) {
      EXPECT_EQ(source->History()[i].clip, "Pop");
      EXPECT_GE(source->History()[i].pitch, c.low);
      EXPECT_LE(source->History()[i].pitch, c.high);
    }
    EXPECT_EQ(source->pitch, source->History().back().pitch) << "the pitch stays on the source";
    EXPECT_EQ(graph.after->count, 10);
  }
}

TEST_F(StandardActionsTest, ActionsWhoseComponentLostItsEngineObjectStopWithTheComponentsMessage) {
  // Each component was configured with its object, which is destroyed afterwards.
  {
    Engine::AudioClip clip("Pop");
    Engine::AudioSource* source = nullptr;
    OneAction<PlayOneShotAudio> graph([&](auto& g) {
      source = &g.g.Object().template AddComponent<Engine::AudioSource>();
      g.g.template Component<AudioComponent>().AudioSource = source;
    });
    world.Spawn(graph.g.Release());
    // Destroyed after wiring and spawning, so the component has a link that was good once; the
    // action then reports it as if it had never been set.
    world.App().DestroyImmediate(*source);
    // EXPECT_THROW checks just the type, so the inner catch compares the text and throws again to
    // let the macro see the exception.
    EXPECT_THROW(
        try { graph.action->Execute.Invoke(); } catch (const Engine::ConfigurationError& e) {
          EXPECT_STREQ(e.what(), "AudioSource not set");
          throw;
        },
        Engine::ConfigurationError);
    EXPECT_EQ(graph.after->count, 0);
  }
  {
    Engine::TrailRenderer* trail = nullptr;
    OneAction<TrailRendererResetTime> graph([&](auto& g) {
      trail = &g.g.Object().template AddComponent<Engine::TrailRenderer>();
      g.g.template Component<TrailRendererComponent>().TrailRenderer = trail;
    });
    world.Spawn(graph.g.Release());
    world.App().DestroyImmediate(*trail);
    EXPECT_THROW(graph.action->Execute.Invoke(), Engine::ConfigurationError);
  }
}

TEST_F(StandardActionsTest, TrailActionsSetThePointLifetimeAndClearThePoints) {
  Engine::TrailRenderer* trail = nullptr;
  GraphBuilder g;
  trail = &g.Object().AddComponent<Engine::TrailRenderer>();
  g.Component<TrailRendererComponent>().TrailRenderer = trail;
  auto& change = g.Action<TrailRendererChangeTime>();
  auto& reset = g.Action<TrailRendererResetTime>();
  EXPECT_EQ(change.time, 1.0f);
  change.time = 0.4f;
  world.Spawn(g.Release());
  change.Execute.Invoke();
  EXPECT_EQ(trail->time, 0.4f);
  // Changing the lifetime does not clear the trail; that is the other action's work, once per
  // Execute.
  EXPECT_EQ(trail->ClearCount(), 0);
  reset.Execute.Invoke();
  reset.Execute.Invoke();
  EXPECT_EQ(trail->ClearCount(), 2);
}

TEST_F(StandardActionsTest, MovesGoAlongTheWorldAxesOrTheObjectsOwn) {
  // The object is turned 90 degrees about y, so its own x axis points along world -z.
  struct Case {
    bool local;
    bool perSecond;  // TransformDirectionMoveDeltaTime over one 0.25 s frame
    Vec3 expected;
  };
  // A move of 2 along x goes to world -z when local, because of the 90 degree turn. Per second,
  // one 0.25 s frame covers 2 * 0.25 = 0.5.
  const Case cases[] = {
      {false, false, {2, 0, 0}},
      {true, false, {0, 0, -2}},
      {false, true, {0.5f, 0, 0}},
      {true, true, {0, 0, -0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.local ? "local" : "world") << (c.perSecond ? " per second" : " once"));
    Testing::World local;
    // The two actions are different template arguments with different field names, hence the two
    // branches. The per-second one needs a frame for its time; the other is invoked once by hand.
    if (c.perSecond) {
      OneAction<TransformDirectionMoveDeltaTime> graph;
      graph.action->MoveSpeed = {2, 0, 0};
      graph.action->LocalSpace = c.local;
      graph.DriveFromUpdate();
      graph.Transform().SetEulerAngles({0, 90, 0});
      local.Spawn(graph.g.Release());
      local.Step(1, 0.25f);
      EXPECT_THAT(graph.Transform().Position(), Vec3Near(c.expected));
    } else {
      OneAction<TransformRelativeMove> graph;
      graph.action->MoveTo = {2, 0, 0};
      graph.action->LocalSpace = c.local;
      graph.Transform().SetEulerAngles({0, 90, 0});
      local.Spawn(graph.g.Release());
      graph.action->Execute.Invoke();
      EXPECT_THAT(graph.Transform().Position(), Vec3Near(c.expected));
      EXPECT_EQ(graph.after->count, 1);
    }
  }
}

TEST_F(StandardActionsTest, RotateDeltaTimeTurnsBySpeedTimesTheChosenFrameTime) {
  struct Case {
    bool unscaled;
    float timeScale;
    float expectedY;  // after two 0.25 s frames at 90 degrees per second
  };
  // 90 degrees per second is 22.5 in a 0.25 s frame and 45 in two. Half scale gives 11.25 a frame,
  // 22.5 in all; scale 0 stops the scaled clock and leaves the unscaled one at 45.
  const Case cases[] = {{false, 1, 45}, {false, 0, 0}, {true, 0, 45}, {false, 0.5f, 22.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unscaled " << c.unscaled << ", time scale " << c.timeScale);
    Testing::World local;
    OneAction<TransformRotateDeltaTime> graph;
    EXPECT_EQ(graph.action->RotationSpeed, Vec3(1, 1, 1));
    graph.action->RotationSpeed = {0, 90, 0};
    graph.action->UnscaledTime = c.unscaled;
    graph.DriveFromUpdate();
    local.Spawn(graph.g.Release());
    local.App().GetTime().SetTimeScale(c.timeScale);
    local.Step(2, 0.25f);
    EXPECT_NEAR(graph.Transform().EulerAngles().y, c.expectedY, 1e-3f);
    // LastRotation holds the turn of one frame, not the sum, so it is half of what two equal
    // frames add up to.
    EXPECT_NEAR(graph.action->LastRotation().y, c.expectedY / 2, 1e-4f) << "the last turn is kept";
  }
}

TEST_F(StandardActionsTest, RotateDeltaTimeTurnsAboutTheWorldOrItsOwnAxes) {
  // Tilted 90 degrees about x, the object's own y axis is no longer the world's: a turn
  // about its own y multiplies on the right, one about world y on the left.
  for (bool localSpace : {false, true}) {
    SCOPED_TRACE(localSpace ? "own axes" : "world axes");
    Testing::World local;
    OneAction<TransformRotateDeltaTime> graph;
    // 360 degrees per second over one 0.25 s frame is 90 degrees, the angle in both expected
    // products.
    graph.action->RotationSpeed = {0, 360, 0};
    graph.action->LocalSpace = localSpace;
    graph.DriveFromUpdate();
    graph.Transform().SetEulerAngles({90, 0, 0});
    // Taken before the turn. The tilt points it along world z; a turn about its own y keeps it
    // there, while one about world y swings it to the x axis.
    const Vec3 up = graph.Transform().Up();
    local.Spawn(graph.g.Release());
    local.Step(1, 0.25f);  // a quarter turn
    const Engine::Quat expected = localSpace
                                      ? Engine::Math::FromEuler({90, 0, 0}) * Engine::Math::AngleAxis(90, {0, 1, 0})
                                      : Engine::Math::AngleAxis(90, {0, 1, 0}) * Engine::Math::FromEuler({90, 0, 0});
    // Compares the angle between the rotations, not the components, because a quaternion and its
    // negative stand for the same rotation.
    EXPECT_LT(Engine::Math::Angle(graph.Transform().Rotation(), expected), 0.01f);
    if (localSpace) {
      EXPECT_THAT(graph.Transform().Up(), Vec3Near(up)) << "a turn about its own up keeps its up";
    }
  }
}

TEST_F(StandardActionsTest, TransformRotationSetsWorldOrLocalAngles) {
  for (bool localSpace : {false, true}) {
    SCOPED_TRACE(localSpace ? "local" : "world");
    Testing::World local;
    auto& parent = local.Create("Parent");
    parent.GetTransform().SetEulerAngles({0, 30, 0});
    OneAction<TransformRotation> graph;
    EXPECT_EQ(graph.action->Rotation, Vec3(1, 1, 1));
    graph.action->Rotation = {0, 45, 0};
    graph.action->LocalSpace = localSpace;
    // Hung under the turned parent instead of spawned at the root, so world and local angles
    // differ by 30 degrees.
    auto& object = parent.AddChild(graph.g.Release());
    graph.action->Execute.Invoke();
    const auto& t = object.GetTransform();
    // The first check reads the angle the action set, the second the one that follows from the
    // parent: local 45 is 45 + 30 = 75 in the world, world 45 is 45 - 30 = 15 locally.
    EXPECT_NEAR((localSpace ? t.LocalEulerAngles() : t.EulerAngles()).y, 45, 1e-3f);
    EXPECT_NEAR((localSpace ? t.EulerAngles() : t.LocalEulerAngles()).y, localSpace ? 75 : 15, 1e-3f);
  }
}

namespace {

// A main camera at `position`, turned by `euler`.
Engine::Camera& MainCamera(Testing::World& world, const Vec3& position, const Vec3& euler = {0, 0, 0}) {
  auto& object = world.Create("Main Camera");
  // The tag marks this object's camera as the main one, which the face-to-camera action looks for.
  object.SetTag(Engine::Camera::MainCameraTag);
  object.GetTransform().SetPosition(position);
  object.GetTransform().SetEulerAngles(euler);
  return object.AddComponent<Engine::Camera>();
}

OneAction<TransformRotateFaceToMainCamera>* FaceGraph(
    std::unique_ptr<OneAction<TransformRotateFaceToMainCamera>>& holder) {
  // The CameraComponent is added without a camera assigned, so the main camera has to be looked
  // up. The holder owns the graph; the returned pointer is good as long as the holder keeps it.
  holder = std::make_unique<OneAction<TransformRotateFaceToMainCamera>>(
      [](auto& g) { g.g.template Component<CameraComponent>(); });
  return holder.get();
}

}  // namespace

TEST_F(StandardActionsTest, FaceToMainCameraLooksAtTheCameraOrTakesItsRotationThenAddsTheOffsets) {
  // At z = 10 and turned 180 degrees, the camera looks along -z at the origin, where the actors
  // stand. Its position and its rotation therefore give opposite answers, which tells the two
  // modes apart.
  auto& camera = MainCamera(world, {0, 0, 10}, {0, 180, 0});
  struct Case {
    bool fixedHorizon;
    float offsetY;
    Vec3 forward;
  };
  const Case cases[] = {
      {false, 0, {0, 0, 1}},     // towards the camera
      {false, 180, {0, 0, -1}},  // then turned half round about its own y
      {true, 0, {0, 0, -1}},     // the camera's own rotation: it looks along -z
      {true, 90, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fixedHorizon " << c.fixedHorizon << ", offsetY " << c.offsetY);
    std::unique_ptr<OneAction<TransformRotateFaceToMainCamera>> holder;
    auto* graph = FaceGraph(holder);
    graph->action->fixedHorizon = c.fixedHorizon;
    graph->action->offsetY = c.offsetY;
    world.Spawn(graph->g.Release());
    graph->action->Execute.Invoke();
    EXPECT_THAT(graph->Transform().Forward(), Vec3Near(c.forward));
    // Forward says nothing about roll, so in the case without offsets the whole rotation is
    // compared with the camera's.
    if (c.fixedHorizon && c.offsetY == 0) {
      EXPECT_LT(Engine::Math::Angle(graph->Transform().Rotation(), camera.GetTransform().Rotation()), 0.01f);
    }
  }
}

TEST_F(StandardActionsTest, FaceToMainCameraWithoutACameraStopsWithAClearError) {
  std::unique_ptr<OneAction<TransformRotateFaceToMainCamera>> holder;
  auto* graph = FaceGraph(holder);
  // Run from an update handler, the error is caught within the frame and logged, so the test looks
  // for its text in the log.
  graph->DriveFromUpdate();
  world.Spawn(graph->g.Release());
  world.Step();
  EXPECT_TRUE(world.LogLines().Contains("Camera is not set"));
  EXPECT_EQ(graph->after->count, 0);
}

TEST_F(StandardActionsTest, RotateTowardsVelocityFollowsTheBodyOrStopsTheChainBelowTheThreshold) {
  struct Case {
    Vec3 velocity;
    // True leaves that axis out: its part of the velocity counts as 0 when the speed is held
    // against the threshold.
    bool x, y, z;
    bool succeeds;
    Vec3 forward;
  };
  // With y left out, {3, 4, 0} becomes {3, 0, 0} and the actor faces +x; with x left out, {3, 0,
  // 4} becomes {0, 0, 4} and it faces +z. {0, 5, 0} without y becomes zero and fails.
  const Case cases[] = {
      {{0, 0, 0}, false, false, false, false, {0, 0, 1}},      // at rest
      {{0, 5, 0}, false, true, false, false, {0, 0, 1}},       // purely vertical with Y left out
      {{0, 0.05f, 0}, false, false, false, false, {0, 0, 1}},  // below 0.09
      {{3, 0, 0}, false, false, false, true, {1, 0, 0}},      {{3, 4, 0}, false, true, false, true, {1, 0, 0}},
      {{3, 0, 4}, true, false, false, true, {0, 0, 1}},       {{-2, 0, 0}, false, false, true, true, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "velocity " << c.velocity.x << "," << c.velocity.y << "," << c.velocity.z);
    Testing::World local;
    Engine::Rigidbody* body = nullptr;
    OneAction<TransformRotateTowardsRigidbodyVelocity> graph([&](auto& g) {
      body = &g.g.Object().template AddComponent<Engine::Rigidbody>();
      g.g.template Component<RigidbodyComponent>().Rigidbody = body;
    });
    EXPECT_FLOAT_EQ(graph.action->ActivationThreshold, 0.09f);
    graph.action->X = c.x;
    graph.action->Y = c.y;
    graph.action->Z = c.z;
    local.Spawn(graph.g.Release());
    body->SetVelocity(c.velocity);
    graph.action->Execute.Invoke();
    EXPECT_EQ(graph.after->count, c.succeeds ? 1 : 0) << "a failure stops the chain";
    EXPECT_THAT(graph.Transform().Forward(), Vec3Near(c.forward));
    // Built by the same masking rule and checked for the failing cases too: the action keeps the
    // direction even when it stops the chain.
    Vec3 expectedDirection = c.velocity;
    if (c.x) expectedDirection.x = 0;
    if (c.y) expectedDirection.y = 0;
    if (c.z) expectedDirection.z = 0;
    EXPECT_THAT(graph.action->ActualDirection(), Vec3Near(expectedDirection)) << "the direction is kept";
  }
}

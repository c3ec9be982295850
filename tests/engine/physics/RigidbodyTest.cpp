/*
 * Runs the simulation in steps of 0.02 s and checks what it does to bodies, colliders and joints.
 * A test builds its objects through the fixture, calls Steps(n), and then reads back transforms,
 * velocities, recorded collision messages or log lines. Several tests take one step between
 * setting up a body and acting on it, so that the simulation has it first. Balls have radius 0.5
 * and the floor's top is at y = 0, which is where resting heights of 0.5 come from. Later tests
 * cover refused input, collision filtering and settings loaded from a scene file; the last one
 * needs no world and only looks up registered types.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/reflection/Registry.h"
#include "engine/scene/SceneFile.h"

using namespace Vorn::Engine;
using Vorn::Testing::PhysicsTest;
using Vorn::Testing::Recorder;

TEST_F(PhysicsTest, ABodyFallsAndComesToRestOnTheFloor) {
  Floor();
  SceneObject& ball = Ball("Ball", {0, 3, 0});
  auto& recorder = ball.AddComponent<Recorder>();
  auto& body = *ball.GetComponent<Rigidbody>();

  Steps(10);
  EXPECT_LT(ball.GetTransform().Position().y, 3.0f) << "gravity pulls it down";
  EXPECT_LT(body.Velocity().y, 0.0f);

  // These 4.8 s leave time to land, settle and fall asleep. The single enter and missing exit
  // below mean that neither settling nor sleeping may end the contact.
  Steps(240);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(glm::length(body.Velocity()), 0.0f, 0.05f);
  EXPECT_TRUE(body.IsDeactivated()) << "a body at rest goes to sleep";
  EXPECT_EQ(recorder.Count("CollisionEnter"), 1);
  EXPECT_EQ(recorder.Count("CollisionExit"), 0);
  const auto* enter = recorder.First("CollisionEnter");
  ASSERT_NE(enter, nullptr);
  EXPECT_EQ(enter->other, "Floor");
  ASSERT_GT(enter->collision.ContactCount(), 0u);
  EXPECT_GT(enter->collision.ContactAt(0).normal.y, 0.9f) << "the normal points from the floor to the ball";
  EXPECT_LT(enter->collision.relativeVelocity.y, -1.0f) << "the ball's own downward speed relative to the floor";
  EXPECT_EQ(enter->collision.rigidbody.Get(), nullptr) << "the floor is static";
  EXPECT_EQ(enter->collision.ownCollider.Get(), ball.GetComponent<Collider>());
}

// Only the floor has a recorder here. Both sides are told of the same contact, each with the
// normal pointing to itself: up for a ball on the floor, down for the floor, hence the check for
// less than -0.9.
TEST_F(PhysicsTest, TheStaticSideOfACollisionHearsItTooWithTheNormalTowardsItself) {
  SceneObject& floor = Floor();
  auto& recorder = floor.AddComponent<Recorder>();
  Ball("Ball", {0, 1, 0});
  Steps(60);
  ASSERT_EQ(recorder.Count("CollisionEnter"), 1);
  const auto* enter = recorder.First("CollisionEnter");
  EXPECT_EQ(enter->other, "Ball");
  EXPECT_NE(enter->collision.rigidbody.Get(), nullptr);
  EXPECT_LT(enter->collision.ContactAt(0).normal.y, -0.9f);
}

TEST_F(PhysicsTest, ACollisionStaysWhileTouchingAndExitsOnceWhenLifted) {
  Floor();
  SceneObject& ball = Ball("Ball", {0, 0.5f, 0});
  auto& recorder = ball.AddComponent<Recorder>();
  // The ball starts exactly in contact, its centre one radius above the floor. One step reports
  // the enter; of the other four, at least three must report a stay.
  Steps(5);
  EXPECT_EQ(recorder.Count("CollisionEnter"), 1);
  EXPECT_GE(recorder.Count("CollisionStay"), 3);
  // Made kinematic first, so that gravity no longer acts on the ball and it stays where the next
  // line puts it. The enter count of 1 at the end shows that the switch did not start a second
  // contact.
  ball.GetComponent<Rigidbody>()->SetKinematic(true);
  ball.GetTransform().SetPosition({0, 5, 0});
  Steps(3);
  EXPECT_EQ(recorder.Count("CollisionExit"), 1);
  EXPECT_EQ(recorder.Count("CollisionEnter"), 1);
}

TEST_F(PhysicsTest, AKinematicBodyTravelsByItsVelocityAndFollowsItsTransform) {
  SceneObject& mover = Ball("Mover", {0, 2, 0}, true);
  auto& body = *mover.GetComponent<Rigidbody>();
  body.SetVelocity({1, 0, 0});
  Steps(50);
  EXPECT_NEAR(mover.GetTransform().Position().x, 1.0f, 1e-3f) << "50 steps of 0.02 s at 1 m/s";
  EXPECT_NEAR(mover.GetTransform().Position().y, 2.0f, 1e-5f) << "no gravity on kinematic bodies";
  EXPECT_EQ(body.Velocity(), Vec3(1, 0, 0));

  mover.GetTransform().SetPosition({10, 0, 0});
  Steps(1);
  EXPECT_NEAR(mover.GetTransform().Position().x, 10.02f, 1e-3f) << "a moved transform is the new start";

  // With the velocity at zero, the arrival can come only from TravelTo, which has to cover the
  // whole way in the one step that follows.
  body.SetVelocity({0, 0, 0});
  body.TravelTo({5, 5, 5});
  Steps(1);
  EXPECT_NEAR(glm::length(mover.GetTransform().Position() - Vec3(5, 5, 5)), 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, AKinematicBodyPushesADynamicOne) {
  Floor();
  SceneObject& box = world.Create("Crate");
  box.GetTransform().SetPosition({2, 0.5f, 0});
  box.AddComponent<BoxCollider>();
  box.AddComponent<Rigidbody>();
  SceneObject& pusher = Ball("Pusher", {0, 0.5f, 0}, true);
  pusher.GetComponent<Rigidbody>()->SetVelocity({2, 0, 0});
  // In 1.2 s at 2 m/s the pusher's centre gets to 2.4 and its front to 2.9. That is past the
  // crate's starting centre at 2, so the crate must have been moved out of the way.
  Steps(60);
  EXPECT_GT(box.GetTransform().Position().x, 2.5f);
}

TEST_F(PhysicsTest, PushKindsChangeTheVelocityAsDocumented) {
  struct Case {
    PushKind mode;
    float expected;  // velocity after one step, mass 2, push of 10, step 0.02
  };
  // The two kinds named OverStep act for the 0.02 s of one step, the other two at once;
  // ForceOverStep and Impulse are also divided by the mass. For a push of 10 on mass 2 this gives
  // 0.1, 0.2, 5 and 10 m/s.
  const Case cases[] = {{PushKind::ForceOverStep, 10 * 0.02f / 2},
                        {PushKind::AccelerationOverStep, 10 * 0.02f},
                        {PushKind::Impulse, 10.0f / 2},
                        {PushKind::VelocityDelta, 10.0f}};
  for (const Case& c : cases) {
    SceneObject& o = Ball("Pushed", {0, 10, 0});
    auto& body = *o.GetComponent<Rigidbody>();
    body.SetMass(2);
    body.SetAffectedByGravity(false);
    Steps(1);
    body.ApplyForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(body.Velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
    // The next round puts its ball at the same spot, where a leftover one would collide with it.
    world.App().DestroyImmediate(o);
  }
}

TEST_F(PhysicsTest, FrozenAxesAndTheGravityFlagHoldABodyInPlace) {
  SceneObject& frozen = Ball("Frozen", {0, 5, 0});
  frozen.GetComponent<Rigidbody>()->SetLockedAxes(AxisLock::LinearY);
  SceneObject& floating = Ball("Floating", {3, 5, 0});
  floating.GetComponent<Rigidbody>()->SetAffectedByGravity(false);
  Steps(50);
  EXPECT_NEAR(frozen.GetTransform().Position().y, 5.0f, 1e-4f);
  EXPECT_NEAR(floating.GetTransform().Position().y, 5.0f, 1e-4f);
  // Unlocked, -3 m/s would take the ball 0.6 down in these ten steps. Along x it is free and
  // covers about 0.2, so the lock must hold one axis without stopping the other.
  frozen.GetComponent<Rigidbody>()->SetVelocity({1, -3, 0});
  Steps(10);
  EXPECT_NEAR(frozen.GetTransform().Position().y, 5.0f, 1e-4f) << "a frozen axis ignores a set velocity";
  EXPECT_GT(frozen.GetTransform().Position().x, 0.1f);
}

TEST_F(PhysicsTest, ARadialPushPushesAwayAndFallsOffWithDistance) {
  Physics().SetGravity({0, 0, 0});
  SceneObject& nearBall = Ball("Near", {1, 0, 0});
  SceneObject& farBall = Ball("Far", {2, 0, 0});
  SceneObject& outside = Ball("Outside", {0, 0, 5});
  SceneObject& lifted = Ball("Lifted", {-1, 0, 0});
  Steps(1);
  for (SceneObject* o : {&nearBall, &farBall, &outside}) {
    // The arguments are strength, centre, radius, upward modifier and kind of push. Distance
    // counts to the ball's centre, not its surface, and the mass is 1: the ball at 1 gets 8 * 0.75
    // = 6 m/s and the one at 2 gets 4. The velocities are read without a step in between.
    o->GetComponent<Rigidbody>()->ApplyRadialPush(8, {0, 0, 0}, 4, 0, PushKind::Impulse);
  }
  // The modifier of 1 only tilts the push upwards. The ball is 1 away like the near one, so its
  // speed must come out as the same 6 m/s in another direction.
  lifted.GetComponent<Rigidbody>()->ApplyRadialPush(8, {0, 0, 0}, 4, 1, PushKind::Impulse);
  const Vec3 vNear = nearBall.GetComponent<Rigidbody>()->Velocity();
  const Vec3 vFar = farBall.GetComponent<Rigidbody>()->Velocity();
  EXPECT_NEAR(vNear.x, 8 * 0.75f, 1e-3f) << "linear falloff: 1 - 1/4";
  EXPECT_NEAR(vFar.x, 8 * 0.5f, 1e-3f) << "linear falloff: 1 - 2/4";
  EXPECT_NEAR(vNear.y, 0, 1e-4f);
  EXPECT_EQ(outside.GetComponent<Rigidbody>()->Velocity(), Vec3(0)) << "beyond the radius nothing happens";
  const Vec3 vLifted = lifted.GetComponent<Rigidbody>()->Velocity();
  EXPECT_LT(vLifted.x, 0);
  EXPECT_GT(vLifted.y, 0) << "the upward modifier lifts";
  EXPECT_NEAR(glm::length(vLifted), 8 * 0.75f, 1e-3f);
}

TEST_F(PhysicsTest, ColliderOnAChildIsAPartOfTheBody) {
  Floor();
  // The whole tree is put together before Spawn, so the body enters the world with both spheres
  // already below it. AddChild takes over left and right, which is why the child is looked up by
  // name later.
  auto inert = Vorn::Testing::World::Inert("Dumbbell");
  inert->GetTransform().SetPosition({0, 2, 0});
  inert->AddComponent<Rigidbody>();
  auto left = Vorn::Testing::World::Inert("Left");
  left->GetTransform().SetLocalPosition({-1, 0, 0});
  left->AddComponent<SphereCollider>();
  auto right = Vorn::Testing::World::Inert("Right");
  right->GetTransform().SetLocalPosition({1, 0, 0});
  right->AddComponent<SphereCollider>();
  inert->AddChild(std::move(left));
  inert->AddChild(std::move(right));
  SceneObject& dumbbell = world.Spawn(std::move(inert));
  auto& body = *dumbbell.GetComponent<Rigidbody>();
  EXPECT_NEAR(body.CenterOfMass().x, 0.0f, 1e-5f);
  Steps(200);
  EXPECT_NEAR(dumbbell.GetTransform().Position().y, 0.5f, 0.05f) << "both spheres rest on the floor";
  EXPECT_NEAR(dumbbell.FindChild("Right")->GetTransform().Position().x, 1.0f, 0.05f);
  RayHit hit;
  ASSERT_TRUE(Physics().RayTest(Ray{{1, 5, 0}, {0, -1, 0}}, hit));
  EXPECT_EQ(hit.sceneObject->Name(), "Right");
  // The scene object of a hit is the one that holds the collider, while the rigidbody is the one
  // found on the parent.
  EXPECT_EQ(hit.rigidbody, &body);
  EXPECT_EQ(hit.collider->Body(), &body) << "the child's collider names the parent's body";
}

TEST_F(PhysicsTest, ACenterOfMassCanBeSetAndReset) {
  SceneObject& o = Ball("Ball", {0, 0, 0});
  auto& body = *o.GetComponent<Rigidbody>();
  body.SetCenterOfMass({0, -0.25f, 0});
  Steps(1);
  // The ball is falling during the step, so the centre of mass is compared with the transform's
  // current height and not with a fixed number.
  EXPECT_NEAR(body.CenterOfMassPosition().y, o.GetTransform().Position().y - 0.25f, 1e-4f);
  body.UseAutomaticCenterOfMass();
  Steps(1);
  EXPECT_NEAR(body.CenterOfMassPosition().y, o.GetTransform().Position().y, 1e-4f);
}

TEST_F(PhysicsTest, AJointedBodyStaysAttachedToItsAnchor) {
  // A pendulum: body 2 m below a fixed point, free to swing, locked in distance.
  SceneObject& bob = Ball("Bob", {2, 5, 0});
  auto& joint = bob.AddComponent<ConfigurableJoint>();
  // The anchor is relative to the ball: (2, 5, 0) plus (-2, 0, 0). With no other body set, the
  // joint holds to that point in the world.
  joint.anchor = {-2, 0, 0};  // the pivot at (0, 5, 0)
  joint.angularX = joint.angularY = joint.angularZ = AxisFreedom::Free;
  Steps(100);
  EXPECT_TRUE(joint.IsInWorld());
  const float distance = glm::length(bob.GetTransform().Position() - Vec3(0, 5, 0));
  EXPECT_NEAR(distance, 2.0f, 0.05f) << "it swings on the joint and does not fall";
  EXPECT_LT(bob.GetTransform().Position().y, 4.5f) << "it swings";

  // Two bodies locked together fall as one.
  SceneObject& a = Ball("A", {10, 5, 0});
  SceneObject& b = Ball("B", {11, 5, 0});
  auto& link = a.AddComponent<ConfigurableJoint>();
  link.otherBody = b.GetComponent<Rigidbody>();
  Steps(30);
  // Both checks are needed: a kept distance alone would also fit two bodies hanging still, and
  // falling alone would fit two without a joint.
  EXPECT_NEAR(glm::length(a.GetTransform().Position() - b.GetTransform().Position()), 1.0f, 0.02f);
  EXPECT_LT(a.GetTransform().Position().y, 4.0f);
}

TEST_F(PhysicsTest, AJointWithASpringPullsBackAndABreakableJointBreaks) {
  Physics().SetGravity({0, 0, 0});
  SceneObject& o = Ball("Sprung", {0, 0, 0});
  auto& joint = o.AddComponent<ConfigurableJoint>();
  joint.linearX = AxisFreedom::Free;
  // The spring pulls the freed x axis back to the start. With mass 1 and damping 5 the swing
  // shrinks roughly by exp(-2.5 t), so after the 4 s below nothing measurable is left of it.
  joint.linearStiffness = 200;
  joint.linearDamping = 5;
  Steps(1);
  o.GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
  Steps(200);
  EXPECT_NEAR(o.GetTransform().Position().x, 0.0f, 0.05f);

  SceneObject& weak = Ball("Weak", {5, 0, 0});
  auto& fragile = weak.AddComponent<ConfigurableJoint>();
  // This is low enough that the ball's own weight could break the joint under ordinary gravity.
  // Gravity is off in this test, so the joint survives the first step and gives way only to the
  // impulse.
  fragile.breakingForce = 1;
  // The joint is destroyed when it breaks, so the plain reference must not be used after that. The
  // Ref can still be asked whether its target exists.
  const Ref<ConfigurableJoint> fragileRef(&fragile);
  Steps(1);
  EXPECT_TRUE(fragile.IsInWorld());
  weak.GetComponent<Rigidbody>()->ApplyForce({0, 500, 0}, PushKind::Impulse);
  Steps(3);
  EXPECT_FALSE(fragileRef) << "a broken joint is destroyed";
  EXPECT_GT(weak.GetTransform().Position().y, 1.0f);
}

TEST_F(PhysicsTest, DeactivationAndActivation) {
  Floor();
  SceneObject& o = Ball("Sleeper", {0, 3, 0});
  auto& body = *o.GetComponent<Rigidbody>();
  Steps(1);
  body.Deactivate();
  EXPECT_TRUE(body.IsDeactivated());
  Steps(20);
  EXPECT_GT(o.GetTransform().Position().y, 2.9f) << "a sleeping body does not fall";
  body.Activate();
  EXPECT_FALSE(body.IsDeactivated());
  Steps(20);
  EXPECT_LT(o.GetTransform().Position().y, 2.9f);
}

TEST_F(PhysicsTest, SwitchingAJointedBodyBetweenKinematicAndDynamicWorks) {
  SceneObject& o = Ball("Leaf", {0, 5, 0}, true);
  auto& body = *o.GetComponent<Rigidbody>();
  Steps(10);
  EXPECT_NEAR(o.GetTransform().Position().y, 5.0f, 1e-5f);
  body.SetKinematic(false);
  Steps(10);
  EXPECT_LT(o.GetTransform().Position().y, 4.9f);
  // A kinematic body travels by its velocity, so the speed gained in the fall must not carry over:
  // the height read here has to hold for ten more steps.
  body.SetKinematic(true);
  const float y = o.GetTransform().Position().y;
  Steps(10);
  EXPECT_NEAR(o.GetTransform().Position().y, y, 1e-5f);
}

TEST_F(PhysicsTest, BadInputIsRefusedWithALogLineNamingTheObject) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  SceneObject& o = Ball("Victim", {0, 10, 0});
  auto& body = *o.GetComponent<Rigidbody>();
  // No gravity and a steady 1 m/s make the path predictable, so that any effect of the refused
  // calls would show in the checks further down.
  body.SetAffectedByGravity(false);
  body.SetVelocity({1, 0, 0});
  Steps(1);
  const Vec3 before = o.GetTransform().Position();

  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"negative mass", [&] { EXPECT_FALSE(body.SetMass(-1)); }},
      {"NaN velocity",
       [&] {
         body.SetVelocity({nan, 0, 0});
       }},
      {"NaN angular velocity",
       [&] {
         body.SetAngularVelocity({0, nan, 0});
       }},
      {"NaN force",
       [&] {
         body.ApplyForce({0, nan, 0});
       }},
      {"NaN torque",
       [&] {
         body.ApplyTorque({nan, 0, 0});
       }},
      {"NaN force position",
       [&] {
         body.ApplyForceAtPoint({1, 0, 0}, {nan, 0, 0});
       }},
      {"NaN explosion",
       [&] {
         body.ApplyRadialPush(nan, {0, 0, 0}, 3);
       }},
      {"NaN move",
       [&] {
         body.TravelTo({nan, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a line left by an earlier one cannot pass for this one's and
    // the count stands for a single bad call.
    world.LogLines().Clear();
    c.act();
    EXPECT_TRUE(world.LogLines().Contains("'Victim'")) << c.what;
    EXPECT_EQ(world.LogLines().Texts(LogLevel::Error).size(), 1u) << c.what;
  }
  EXPECT_EQ(body.Mass(), 1.0f);
  EXPECT_EQ(body.Velocity(), Vec3(1, 0, 0));
  EXPECT_EQ(body.AngularVelocity(), Vec3(0));

  // A bad mass written straight into the field is refused at the next step.
  world.LogLines().Clear();
  body.SetMass(-3);
  Steps(1);
  EXPECT_EQ(body.Mass(), 1.0f);
  EXPECT_TRUE(world.LogLines().Contains("Rigidbody on 'Victim': mass"));

  // A NaN written into the transform never reaches the simulation.
  world.LogLines().Clear();
  o.GetTransform().SetPosition({nan, 0, 0});
  Steps(1);
  EXPECT_TRUE(Math::IsFinite(o.GetTransform().Position()));
  EXPECT_TRUE(world.LogLines().Contains("'Victim'"));
  // Two steps have run since the position was stored, one after the mass check and one just now: 2
  // * 0.02 s at 1 m/s gives 0.04. The NaN position neither stops the body nor costs it a step.
  EXPECT_NEAR(o.GetTransform().Position().x, before.x + 0.04f, 1e-3f) << "it goes on from where it was";
}

TEST_F(PhysicsTest, AMeshColliderWithoutTrianglesIsLeftOutWithALogLine) {
  auto empty = std::make_unique<Mesh>("Empty");
  SceneObject& o = world.Create("Rock");
  // The collider is given a raw pointer and the test keeps ownership. The meshes must outlive
  // their use, so the object is destroyed at the end, before the local meshes go out of scope.
  o.AddComponent<MeshCollider>().SetSourceMesh(empty.get());
  SceneObject& none = world.Create("Pebble");
  none.AddComponent<MeshCollider>();
  Steps(1);
  EXPECT_TRUE(world.LogLines().Contains(
      "MeshCollider on 'Rock' is left out of the physics world: mesh 'Empty' has no triangles"));
  EXPECT_TRUE(world.LogLines().Contains("MeshCollider on 'Pebble' is left out of the physics world: it has no mesh"));
  RayHit hit;
  EXPECT_FALSE(Physics().RayTest(Ray{{0, 5, 0}, {0, -1, 0}}, hit));

  // Given triangles later, it joins.
  auto box = Mesh::Box({2, 2, 2});
  o.GetComponent<MeshCollider>()->SetSourceMesh(box.get());
  Steps(1);
  ASSERT_TRUE(Physics().RayTest(Ray{{0, 5, 0}, {0, -1, 0}}, hit));
  // The mesh box is 2 high around the origin, so its top is at 1 and the ray from 5 travels 4.
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  world.App().DestroyImmediate(o);
}

TEST_F(PhysicsTest, TheCollisionMatrixDecidesWhatCollides) {
  SceneObject& floor = Floor();
  floor.SetLayer(8);
  SceneObject& ghost = Ball("Ghost", {0, 1, 0});
  ghost.SetLayer(9);
  SceneObject& solid = Ball("Solid", {3, 1, 0});
  solid.SetLayer(10);
  Physics().SetLayersCollide(8, 9, false);
  EXPECT_FALSE(Physics().LayersCollide(9, 8)) << "the matrix is symmetric";
  EXPECT_TRUE(Physics().LayersCollide(8, 10));
  Steps(60);
  EXPECT_LT(ghost.GetTransform().Position().y, -1.0f) << "layer 9 falls through layer 8";
  EXPECT_NEAR(solid.GetTransform().Position().y, 0.5f, 0.05f);

  // Turning the pair back on at run time applies to new contacts.
  Physics().SetLayersCollide(8, 10, false);
  // With layers 8 and 10 no longer colliding, the contact the ball was resting on must go too: it
  // drops from 0.5 to below 0 within these 0.6 s.
  Steps(30);
  EXPECT_LT(solid.GetTransform().Position().y, 0.0f);
}

TEST_F(PhysicsTest, IgnoredColliderPairsDoNotCollide) {
  SceneObject& floor = Floor();
  SceneObject& ball = Ball("Ball", {0, 1, 0});
  Physics().ExcludePair(*floor.GetComponent<Collider>(), *ball.GetComponent<Collider>());
  Steps(60);
  EXPECT_LT(ball.GetTransform().Position().y, -1.0f);
}

// Loading writes the settings past the setters, so nothing marks them: the loaded body and
// collider must still be simulated with what the file says, and write back the same names.
TEST_F(PhysicsTest, SettingsReadFromASceneFileTakeEffectAndAreWrittenBackUnderTheSameNames) {
  const std::string text = R"({"format":"vorn.scene","version":1,"name":"Stored","objects":[
    {"name":"Held","transform":{"position":{"x":0,"y":5,"z":0}},"components":[
      {"type":"Vorn.Engine.Rigidbody","fields":{"mass":3,"kinematic":true,"affectedByGravity":true}},
      {"type":"Vorn.Engine.SphereCollider","fields":{"radius":0.25}}]},
    {"name":"Shelf","transform":{"position":{"x":10,"y":0,"z":0}},"components":[
      {"type":"Vorn.Engine.BoxCollider","fields":{"size":{"x":4,"y":2,"z":4},"trigger":false}}]},
    {"name":"Zone","transform":{"position":{"x":-10,"y":0,"z":0}},"components":[
      {"type":"Vorn.Engine.BoxCollider","fields":{"size":{"x":4,"y":2,"z":4},"trigger":true}}]}]})";
  // The file names its components by registered type names, so the types have to be known before
  // it is loaded.
  Vorn::Testing::RegisterAllTypes();
  Scene& scene = SceneFile::LoadScene(world.App(), text, "stored.scene.json");
  Steps(10);
  SceneObject& held = *world.App().Find("Held");
  // The file also switches gravity on for this body, so staying at 5 shows that the kinematic flag
  // was taken over.
  EXPECT_NEAR(held.GetTransform().Position().y, 5.0f, 1e-5f) << "a stored kinematic body does not fall";
  EXPECT_TRUE(held.GetComponent<Rigidbody>()->Kinematic());
  EXPECT_FLOAT_EQ(held.GetComponent<Rigidbody>()->Mass(), 3.0f);

  RayHit hit;
  ASSERT_TRUE(Physics().RayTest(Ray{{10, 10, 0}, {0, -1, 0}}, hit));
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f) << "the stored size, not the default one, is simulated";
  ASSERT_TRUE(Physics().RayTest(Ray{{0, 10, 0}, {0, -1, 0}}, hit));
  EXPECT_NEAR(hit.point.y, 5.25f, 1e-3f) << "the stored radius";
  ASSERT_TRUE(Physics().RayTest(Ray{{-10, 10, 0}, {0, -1, 0}}, hit, Infinity, Layers::All, TriggerFilter::Include));
  EXPECT_FALSE(Physics().RayTest(Ray{{-10, 10, 0}, {0, -1, 0}}, hit, Infinity, Layers::All, TriggerFilter::Exclude))
      << "the stored trigger flag";

  // The loaded text has no lockedAxes or linearDrag, yet both names are expected here, so the
  // writer must also put out settings the file left unset.
  const std::string written = SceneFile::WriteScene(scene);
  for (const char* name : {"\"kinematic\"", "\"affectedByGravity\"", "\"lockedAxes\"", "\"linearDrag\"", "\"trigger\"",
                           "\"radius\"", "\"size\""}) {
    EXPECT_NE(written.find(name), std::string::npos) << name;
  }
}

// These strings are the names scene files use for types and fields, so renaming one breaks stored
// scenes. The table is a sample, not the full list of settings.
TEST(PhysicsRegistration, ComponentsAreRegisteredWithTheirSettings) {
  Vorn::Testing::RegisterAllTypes();
  const auto& registry = Reflection::Registry::Global();
  struct Case {
    const char* type;
    const char* field;
  };
  const Case cases[] = {{"Vorn.Engine.Rigidbody", "mass"},
                        {"Vorn.Engine.Rigidbody", "kinematic"},
                        {"Vorn.Engine.Rigidbody", "lockedAxes"},
                        {"Vorn.Engine.BoxCollider", "size"},
                        {"Vorn.Engine.BoxCollider", "trigger"},
                        {"Vorn.Engine.SphereCollider", "radius"},
                        {"Vorn.Engine.CapsuleCollider", "axis"},
                        {"Vorn.Engine.MeshCollider", "mesh"},
                        {"Vorn.Engine.ConfigurableJoint", "otherBody"},
                        {"Vorn.Engine.ConfigurableJoint", "linearStiffness"}};
  for (const Case& c : cases) {
    const auto* type = registry.Find(c.type);
    ASSERT_NE(type, nullptr) << c.type;
    EXPECT_NE(type->FindField(c.field), nullptr) << c.type << "." << c.field;
  }
}

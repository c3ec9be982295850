/*
 * Spawns scene objects in a physics world, steps it, and checks which trigger and collision events
 * reach the objects involved. Events are counted by Recorder components sitting on the same
 * objects as the colliders, or on the parent body. Most tests follow one path: place objects, step
 * until the pair has formed, change something, step again and compare the enter and exit counts. A
 * trigger carried on a moving body is built by a shared helper, since several tests need it.
 */
#include <functional>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace Vorn::Engine;
using Vorn::Testing::PhysicsTest;
using Vorn::Testing::Recorder;

namespace {

// A mouth: a trigger sphere riding on a kinematic body, as a creature carries one.
struct Mouth {
  // These pointers do not own anything. They stay usable until the creature is destroyed, which
  // the tests do through the application.
  SceneObject* creature;
  SceneObject* mouth;
  Recorder* recorder;
};

}  // namespace

class TriggerTest : public PhysicsTest {
 protected:
  // Builds the whole hierarchy inert and spawns it in one go, so the colliders already have their
  // radius, trigger flag and kinematic body when they enter the world. The recorder reference is
  // taken before the child is moved into its parent; the move hands over ownership and leaves the
  // component where it is.
  Mouth MakeMouth(const Vec3& at) {
    auto inert = Vorn::Testing::World::Inert("Creature");
    inert->GetTransform().SetPosition(at);
    inert->AddComponent<CapsuleCollider>();
    inert->AddComponent<Rigidbody>().SetKinematic(true);
    auto mouth = Vorn::Testing::World::Inert("Mouth");
    // With the creature at the origin, the sphere is centred on z = 1 and reaches from z = 0.4 to
    // 1.6. The tests place their victims at (0, 0, 1), right in its middle.
    mouth->GetTransform().SetLocalPosition({0, 0, 1});
    auto& trigger = mouth->AddComponent<SphereCollider>();
    trigger.SetTrigger(true);
    trigger.SetRadius(0.6f);
    auto& recorder = mouth->AddComponent<Recorder>();
    inert->AddChild(std::move(mouth));
    SceneObject& creature = world.Spawn(std::move(inert));
    return {&creature, creature.FindChild("Mouth"), &recorder};
  }
};

TEST_F(TriggerTest, AColliderPassingThroughATriggerEntersAndExitsOnceEach) {
  SceneObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto& zoneRecorder = zone.AddComponent<Recorder>();
  SceneObject& walker = Ball("Walker", {-3, 0, 0}, true);
  auto& walkerRecorder = walker.AddComponent<Recorder>();
  walker.GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  Steps(60);
  // Confirms that the walker, which started at x = -3, really came out on the far side. Without
  // this, the exit counts below could be judged while it was still inside.
  EXPECT_GT(walker.GetTransform().Position().x, 1.5f);
  EXPECT_EQ(zoneRecorder.Count("TriggerEnter"), 1);
  EXPECT_EQ(zoneRecorder.Count("TriggerExit"), 1);
  EXPECT_EQ(walkerRecorder.Count("TriggerEnter"), 1);
  EXPECT_EQ(walkerRecorder.Count("TriggerExit"), 1);
  EXPECT_EQ(zoneRecorder.entries.front().other, "Walker");
  EXPECT_EQ(walkerRecorder.entries.front().other, "Zone");
  EXPECT_EQ(zoneRecorder.Count("CollisionEnter"), 0) << "triggers report no collisions";
}

TEST_F(TriggerTest, EverySideOfATriggerPairHearsExactlyOneExitHoweverItEnds) {
  struct Case {
    const char* name;
    // Ends the pair while the victim is inside.
    std::function<void(Application&, SceneObject& victim)> end;
    // Exits the victim itself should hear: 0 when its whole object is deactivated or destroyed, 1
    // when the object stays active. The mouth should hear one exit in each case.
    int victimExits;
  };
  const Case cases[] = {
      {"victim deactivated", [](Application&, SceneObject& v) { v.SetActive(false); }, 0},
      {"victim destroyed at the end of the frame", [](Application& app, SceneObject& v) { app.Destroy(v); }, 0},
      {"victim destroyed at once", [](Application& app, SceneObject& v) { app.DestroyImmediate(v); }, 0},
      {"victim's collider disabled",
       [](Application&, SceneObject& v) { v.GetComponent<Collider>()->SetEnabled(false); }, 1},
      {"victim's collider destroyed",
       [](Application& app, SceneObject& v) { app.DestroyImmediate(*v.GetComponent<Collider>()); }, 1},
      {"victim moved away",
       [](Application&, SceneObject& v) {
         v.GetTransform().SetPosition({50, 0, 0});
       },
       1},
      {"victim moved to a layer the trigger ignores",
       [](Application& app, SceneObject& v) {
         // The mouth's layer is not set anywhere, so it is on the default one, here 0. The rule
         // outlives this case, which is why a case added after it would run with layers 0 and 12
         // still ignoring each other.
         PhysicsWorld::Of(app).SetLayersCollide(0, 12, false);
         v.SetLayer(12);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mouth m = MakeMouth({0, 0, 0});
    SceneObject& victim = Ball("Victim", {0, 0, 1}, true);
    auto& victimRecorder = victim.AddComponent<Recorder>();
    // Some cases destroy the victim, which leaves the plain references dangling. This handle tests
    // false by then, and the checks below consult it before touching the victim or its recorder.
    const Ref<SceneObject> victimRef(&victim);
    Steps(2);
    // The pair must exist before it is ended; otherwise a missing exit would say nothing about the
    // way it ended.
    ASSERT_EQ(m.recorder->Count("TriggerEnter"), 1);
    ASSERT_EQ(victimRecorder.Count("TriggerEnter"), 1);
    c.end(world.App(), victim);
    Steps(3);
    EXPECT_EQ(m.recorder->Count("TriggerEnter"), 1);
    EXPECT_EQ(m.recorder->Count("TriggerExit"), 1);
    if (victimRef) {
      EXPECT_EQ(victimRecorder.Count("TriggerEnter"), 1);
      EXPECT_EQ(victimRecorder.Count("TriggerExit"), c.victimExits);
    }
    // Correct event counts are not enough: a pair left in the bookkeeping could still report an
    // exit later.
    EXPECT_EQ(Physics().ActivePairCount(), 0u);
    if (victimRef) world.App().DestroyImmediate(victim);
    // Clears the stage, because the next case puts a new mouth and victim in the same places.
    world.App().DestroyImmediate(*m.creature);
  }
}

TEST_F(TriggerTest, TheSurvivorHearsTheExitWhenTheTriggerItselfGoes) {
  Mouth m = MakeMouth({0, 0, 0});
  SceneObject& victim = Ball("Victim", {0, 0, 1}, true);
  auto& victimRecorder = victim.AddComponent<Recorder>();
  Steps(2);
  ASSERT_EQ(victimRecorder.Count("TriggerEnter"), 1);
  // The exit is checked with no step in between, so it has to be delivered during the destruction.
  // The steps afterwards show that it does not come a second time.
  world.App().DestroyImmediate(*m.creature);
  EXPECT_EQ(victimRecorder.Count("TriggerExit"), 1) << "delivered before the trigger's memory goes";
  Steps(3);
  EXPECT_EQ(victimRecorder.Count("TriggerExit"), 1);
}

TEST_F(TriggerTest, ReactivatedInsideEntersAgain) {
  Mouth m = MakeMouth({0, 0, 0});
  SceneObject& victim = Ball("Victim", {0, 0, 1}, true);
  Steps(2);
  // The victim never moves. Enter, exit on deactivation and enter on reactivation give 2 enters
  // and 1 exit, with the second pair still open at the end.
  victim.SetActive(false);
  Steps(2);
  victim.SetActive(true);
  Steps(2);
  EXPECT_EQ(m.recorder->Count("TriggerEnter"), 2);
  EXPECT_EQ(m.recorder->Count("TriggerExit"), 1);
}

TEST_F(TriggerTest, KillingTheVictimFromTheEnterCallbackGivesOneExit) {
  // The eating pattern: the mouth deactivates what enters it, inside the callback.
  struct Eater : Component {
    int enters = 0, exits = 0;

   protected:
    void TriggerEnter(Collider& other) override {
      ++enters;
      // Ends the pair while its own enter event is being delivered, so the dispatch must cope with
      // pairs changing under it.
      other.Owner().SetActive(false);
    }
    void TriggerExit(Collider&) override { ++exits; }
  };
  Mouth m = MakeMouth({0, 0, 0});
  auto& eater = m.mouth->AddComponent<Eater>();
  Ball("A", {0, 0, 1}, true);
  // Both balls lie inside the sphere from the start, so B's enter has to survive A being
  // deactivated, or the other way round.
  Ball("B", {0.2f, 0, 1}, true);
  Steps(3);
  EXPECT_EQ(eater.enters, 2);
  EXPECT_EQ(eater.exits, 2);
  EXPECT_EQ(m.recorder->Count("TriggerEnter"), m.recorder->Count("TriggerExit"));
}

TEST_F(TriggerTest, AKinematicTriggerMeetsStaticCollidersAndTheBodyIsToldToo) {
  Box("Wall", {0, 0, 3}, {4, 4, 1});
  Mouth m = MakeMouth({0, 0, 0});
  // The Rigidbody is on the creature while the trigger collider is on its child, so this recorder
  // hears only what is passed on to the body's object.
  auto& bodyRecorder = m.creature->AddComponent<Recorder>();
  m.creature->GetComponent<Rigidbody>()->SetVelocity({0, 0, 2});
  Steps(40);
  EXPECT_EQ(m.recorder->Count("TriggerEnter"), 1) << "kinematic trigger against a static collider";
  EXPECT_EQ(bodyRecorder.Count("TriggerEnter"), 1) << "the body's object hears its trigger's events";
  EXPECT_EQ(bodyRecorder.Count("CollisionEnter"), 0) << "kinematic against static makes no collision";
}

TEST_F(TriggerTest, AStaticTriggerOnAStaticColliderStaysQuiet) {
  SceneObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto& recorder = zone.AddComponent<Recorder>();
  // The boxes share a centre and overlap from the first step, so the silence cannot come from a
  // missed overlap.
  Box("Rock", {0, 0, 0}, {1, 1, 1});
  Steps(5);
  EXPECT_EQ(recorder.entries.size(), 0u);
}

TEST_F(TriggerTest, ATriggerSetAtRunTimeStopsColliding) {
  SceneObject& floor = Floor();
  SceneObject& ball = Ball("Ball", {0, 0.5f, 0});
  Steps(5);
  floor.GetComponent<Collider>()->SetTrigger(true);
  // Added after the ball has had time to touch the floor, so the recorder sees only the change:
  // the old contact ends with a collision exit and the same overlap begins again as a trigger
  // enter.
  auto& recorder = ball.AddComponent<Recorder>();
  Steps(30);
  EXPECT_LT(ball.GetTransform().Position().y, 0.0f) << "it falls through a trigger";
  EXPECT_EQ(recorder.Count("CollisionExit"), 1);
  EXPECT_EQ(recorder.Count("TriggerEnter"), 1);
}

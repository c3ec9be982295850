/*
 * Checks the physics queries (single ray, all hits along a ray, swept sphere, sphere overlap)
 * against hand-placed colliders, with distances worked out from their sizes. One group of tests
 * covers filtering: layer mask, trigger filter, maximum length and refused rays. The other covers
 * freshness: a first query brings the physics world up to date, something is then changed through
 * a transform, collider or scene object, and the next query must already show it without a
 * simulation step. One test does step, to cover the reverse direction, where the simulation itself
 * moved the bodies.
 */
#include <algorithm>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace Vorn::Engine;
using Vorn::Testing::PhysicsTest;

class QueryTest : public PhysicsTest {
 protected:
  // Three walls across the x axis at x = 2, 4, 6 on layers 8, 9 and 10, and a trigger at 3.
  void Walls() {
    // The walls are 0.5 thick, so a ray from the origin meets each near face 0.25 before the
    // wall's centre: at 1.75, 3.75 and 5.75.
    Box("Wall8", {2, 0, 0}, {0.5f, 4, 4}).SetLayer(8);
    Box("Wall9", {4, 0, 0}, {0.5f, 4, 4}).SetLayer(9);
    Box("Wall10", {6, 0, 0}, {0.5f, 4, 4}).SetLayer(10);
    // No layer is set here; the tests reach the trigger through Layers::Mask(0). Its near face at
    // 2.75 lies between the first two walls.
    Box("Fog", {3, 0, 0}, {0.5f, 4, 4}, true);
  }
  // The origin is zero and the direction has length 1, so a hit's distance equals its point's x
  // and one expected number serves for both.
  const Ray along{{0, 0, 0}, {1, 0, 0}};
};

TEST_F(QueryTest, ARayTestHitsOnlyTheLayersOfItsMask) {
  Walls();
  struct Case {
    std::uint32_t mask;
    TriggerFilter triggers;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  // With all layers and triggers included the answer is still Wall8, because 1.75 comes before the
  // trigger's 2.75. The two Layers::Mask(0) rows differ only in the trigger filter, which shows
  // that a trigger has to pass both the mask and the filter.
  const Case cases[] = {
      {Layers::All, TriggerFilter::Exclude, "Wall8", 1.75f},
      {Layers::All, TriggerFilter::Include, "Wall8", 1.75f},
      {Layers::Mask(9), TriggerFilter::Exclude, "Wall9", 3.75f},
      {Layers::Mask(9) | Layers::Mask(10), TriggerFilter::Exclude, "Wall9", 3.75f},
      {Layers::Mask(10), TriggerFilter::Exclude, "Wall10", 5.75f},
      {Layers::Mask(0), TriggerFilter::Include, "Fog", 2.75f},
      {Layers::Mask(0), TriggerFilter::Exclude, nullptr, 0},
      {Layers::Mask(3), TriggerFilter::Include, nullptr, 0},
  };
  for (const Case& c : cases) {
    RayHit hit;
    const bool found = Physics().RayTest(along, hit, 100, c.mask, c.triggers);
    SCOPED_TRACE(c.mask);
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.sceneObject->Name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);
  }
}

TEST_F(QueryTest, TheMaximumDistanceEndsTheRay) {
  Walls();
  RayHit hit;
  EXPECT_FALSE(Physics().RayTest(along, hit, 1.5f));
  EXPECT_TRUE(Physics().RayTest(along, hit, 1.8f));
}

TEST_F(QueryTest, RayTestAllReturnsEveryHitNearestFirst) {
  Walls();
  // Walls() creates the trigger last, yet it must come second, so the order checked below can come
  // only from the distances 1.75, 2.75, 3.75 and 5.75.
  const auto hits = Physics().RayTestAll(along, 100, Layers::All, TriggerFilter::Include);
  ASSERT_EQ(hits.size(), 4u);
  const char* order[] = {"Wall8", "Fog", "Wall9", "Wall10"};
  for (std::size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].sceneObject->Name(), order[i]);
  // The mask leaves Wall9 and Wall10; the length of 5 then drops Wall10, whose face is at 5.75.
  const auto masked = Physics().RayTestAll(along, 5, Layers::Mask(9) | Layers::Mask(10), TriggerFilter::Exclude);
  ASSERT_EQ(masked.size(), 1u);
  EXPECT_EQ(masked[0].sceneObject->Name(), "Wall9");
}

TEST_F(QueryTest, QueriesSeeObjectsAtOnceWithoutAStep) {
  SceneObject& wall = Box("Wall", {2, 0, 0}, {0.5f, 4, 4});
  RayHit hit;
  ASSERT_TRUE(Physics().RayTest(along, hit));
  wall.GetTransform().SetPosition({5, 0, 0});
  ASSERT_TRUE(Physics().RayTest(along, hit));
  EXPECT_NEAR(hit.distance, 4.75f, 1e-3f) << "a moved static collider is seen where it is now";
  wall.SetActive(false);
  EXPECT_FALSE(Physics().RayTest(along, hit));
}

TEST_F(QueryTest, ARayHitReportsTheBody) {
  SceneObject& ball = Ball("Target", {3, 0, 0}, true);
  RayHit hit;
  ASSERT_TRUE(Physics().RayTest(along, hit));
  EXPECT_EQ(hit.rigidbody, ball.GetComponent<Rigidbody>());
  EXPECT_EQ(hit.collider, ball.GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST_F(QueryTest, BadRaysAreRefusedWithALogLine) {
  Walls();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  RayHit hit;
  // Refused in turn are a length of 0, a negative length, a direction without length, a NaN origin
  // and a negative length in RayTestAll. Each call must write exactly one error line, which gives
  // the count of 5.
  EXPECT_FALSE(Physics().RayTest(along, hit, 0));
  EXPECT_TRUE(world.LogLines().Contains("ray length 0"));
  EXPECT_FALSE(Physics().RayTest(along, hit, -2));
  EXPECT_FALSE(Physics().RayTest(Ray{{0, 0, 0}, {0, 0, 0}}, hit));
  EXPECT_FALSE(Physics().RayTest(Ray{{nan, 0, 0}, {1, 0, 0}}, hit));
  EXPECT_TRUE(Physics().RayTestAll(along, -1).empty());
  EXPECT_EQ(world.LogLines().Texts(LogLevel::Error).size(), 5u);
  // Four refused calls were handed this same hit, and none of them may have filled it in.
  EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(QueryTest, ASweptSphereAndASphereOverlapFindWhatIsThere) {
  Walls();
  Ball("Near", {0, 0, 1.2f}, true);
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->Owner().Name());
    std::sort(out.begin(), out.end());
    return out;
  };
  // The overlap is with the shape, not its centre: the ball's centre is 1.2 away, but with radius
  // 0.5 its nearest point is at 0.7, inside the query radius of 1.
  EXPECT_EQ(names(Physics().CollidersInSphere({0, 0, 0}, 1.0f)), std::vector<std::string>{"Near"});
  // The sphere spans x = 2 to 4 and so reaches into Wall8 (1.75 to 2.25) and Wall9 (3.75 to 4.25).
  // The trigger at its centre is dropped by the filter.
  EXPECT_EQ(names(Physics().CollidersInSphere({3, 0, 0}, 1.0f, Layers::All, TriggerFilter::Exclude)),
            (std::vector<std::string>{"Wall8", "Wall9"}));
  EXPECT_EQ(names(Physics().CollidersInSphere({3, 0, 0}, 1.0f, Layers::Mask(9))), std::vector<std::string>{"Wall9"});
  EXPECT_TRUE(Physics().CollidersInSphere({0, -20, 0}, 1.0f).empty());

  RayHit hit;
  // The distance is how far the sphere's centre travels until contact: the face at 3.75 less the
  // radius 0.5 gives 3.25. Wall8 does not stop the sphere, because the mask leaves only layer 9.
  ASSERT_TRUE(Physics().SweepSphere(along, 0.5f, hit, 100, Layers::Mask(9)));
  EXPECT_EQ(hit.sceneObject->Name(), "Wall9");
  EXPECT_NEAR(hit.distance, 3.25f, 0.02f) << "the sphere's surface touches the wall";
}

// Each case lives in its own lane along z, with a back wall at x = 9 that a ray reaches when
// the case's object is out of the way. All lanes are queried once (the preparation is then
// up to date), then each change is made alone and its lane queried at once, with no step.
TEST_F(QueryTest, QueriesSeeEveryKindOfChangeWithoutAStep) {
  // A setup builds its object at the lane's z and must leave it in the shared variable below;
  // change alters it later. The names before and after are what the lane's ray hits around that
  // change, with the same mask and filter both times.
  struct Case {
    const char* what;
    std::function<void(float z)> setup;
    std::function<void()> change;
    const char* before;
    const char* after;
    float distance;  // of the hit after the change
    TriggerFilter triggers = TriggerFilter::Include;
    std::uint32_t mask = Layers::All;
  };
  // The lambdas hold this by reference and read it when they run. After the setups it still points
  // to the last lane's object, so the second loop must set it again from the objects list before
  // it calls a change.
  SceneObject* object = nullptr;  // the case's object, set by its setup
  auto box = [&](const char* name, float x, float z) {
    object = &Box(name, {x, 0, z}, {0.5f, 2, 2});
    return object->GetComponent<BoxCollider>();
  };
  auto kinematic = [&](const char* name, float x, float z) {
    object = &Ball(name, {x, 0, z}, true);
    return object->GetComponent<SphereCollider>();
  };
  // The returned change runs later, so x and y are copied; references to them would dangle once
  // moveTo has returned. Keeping the object's own z holds it in its lane.
  auto moveTo = [&](float x, float y = 0) {
    return [&, x, y] {
      Transform& t = object->GetTransform();
      t.SetPosition({x, y, t.Position().z});
    };
  };
  auto moveX = [&](float x) { return moveTo(x); };
  // Unless a row changes the shape itself, a box is met 0.25 before its centre, a ball 0.5 before
  // it, and the back wall at 8.75. Where both names are the same, only the distance shows that the
  // change was seen.
  const Case cases[] = {
      {"a moved static collider", [&](float z) { box("Box", 2, z); }, moveX(5), "Box", "Box", 4.75f},
      {"a moved parent of a static collider",
       [&](float z) {
         // The collider is on the child while only the parent's transform is written, so the query
         // must notice a move that comes down the hierarchy.
         object = &world.Create("Parent");
         object->GetTransform().SetPosition({2, 0, z});
         object->CreateChild("Child").AddComponent<BoxCollider>().SetSize({0.5f, 2, 2});
       },
       moveX(6), "Child", "Child", 5.75f},
      {"a moved kinematic body", [&](float z) { kinematic("Ball", 3, z); }, moveX(7), "Ball", "Ball", 6.5f},
      // Moves across the ray: the simulation's bounds of the object must move as well.
      {"a static collider moved onto the ray",
       [&](float z) {
         box("Box", 2, z);
         object->GetTransform().SetPosition({2, 5, z});
       },
       moveTo(2), "Back", "Box", 1.75f},
      {"a kinematic body moved onto the ray",
       [&](float z) {
         object = &Ball("Ball", {3, 5, z}, true);
       },
       moveTo(3), "Back", "Ball", 2.5f},
      {"a dynamic body moved onto the ray",
       [&](float z) {
         object = &Ball("Ball", {3, 5, z});
       },
       moveTo(3), "Back", "Ball", 2.5f},
      {"a kinematic body moved off the ray", [&](float z) { kinematic("Ball", 3, z); }, moveTo(3, 5), "Ball", "Back",
       8.75f},
      {"a moved dynamic body",
       [&](float z) {
         object = &Ball("Ball", {3, 0, z});
       },
       moveX(8), "Ball", "Ball", 7.5f},
      {"a moved body with a collider on a child",
       [&](float z) {
         kinematic("Body", 3, z);
         SceneObject& part = object->CreateChild("Part");
         // The part sits 1 further along x than the body, so moving the body to 6 puts it at 7 and
         // its face at 6.75.
         part.GetTransform().SetLocalPosition({1, 0, 0});
         part.AddComponent<BoxCollider>().SetSize({0.5f, 2, 2});
         object->GetComponent<SphereCollider>()->SetCenter({0, 1.5f, 0});  // off the ray
       },
       moveX(6), "Part", "Part", 6.75f},
      {"a changed centre", [&](float z) { box("Box", 2, z); },
       [&] {
         object->GetComponent<BoxCollider>()->SetCenter({2, 0, 0});
       },
       "Box", "Box", 3.75f},
      {"a changed box size", [&](float z) { box("Box", 4, z); },
       [&] {
         object->GetComponent<BoxCollider>()->SetSize({4, 2, 2});
       },
       "Box", "Box", 2.0f},
      {"a changed radius of a body's sphere", [&](float z) { kinematic("Ball", 4, z); },
       [&] { object->GetComponent<SphereCollider>()->SetRadius(1.5f); }, "Ball", "Ball", 2.5f},
      {"a changed centre of a body's sphere", [&](float z) { kinematic("Ball", 4, z); },
       [&] {
         object->GetComponent<SphereCollider>()->SetCenter({-2, 0, 0});
       },
       "Ball", "Ball", 1.5f},
      {"a changed capsule height",
       [&](float z) {
         object = &world.Create("Capsule");
         object->GetTransform().SetPosition({5, 0, z});
         auto& capsule = object->AddComponent<CapsuleCollider>();
         // Axis 0 lays the capsule along x, so the ray meets its end. The height counts from tip
         // to tip: at x = 5, a height of 5 gives 5 - 2.5 = 2.5.
         capsule.SetAxis(0);
         capsule.SetHeight(1);
       },
       [&] { object->GetComponent<CapsuleCollider>()->SetHeight(5); }, "Capsule", "Capsule", 2.5f},
      {"a collider made a trigger", [&](float z) { box("Box", 2, z); },
       [&] { object->GetComponent<BoxCollider>()->SetTrigger(true); }, "Box", "Back", 8.75f, TriggerFilter::Exclude},
      {"a body's collider made a trigger", [&](float z) { kinematic("Ball", 3, z); },
       [&] { object->GetComponent<SphereCollider>()->SetTrigger(true); }, "Ball", "Back", 8.75f,
       TriggerFilter::Exclude},
      {"a trigger made solid", [&](float z) { box("Box", 2, z)->SetTrigger(true); },
       [&] { object->GetComponent<BoxCollider>()->SetTrigger(false); }, "Back", "Box", 1.75f, TriggerFilter::Exclude},
      {"a layer change", [&](float z) { box("Box", 2, z); }, [&] { object->SetLayer(7); }, "Box", "Back", 8.75f,
       TriggerFilter::Include, ~Layers::Mask(7)},
      {"a layer change of a body", [&](float z) { kinematic("Ball", 3, z); }, [&] { object->SetLayer(7); }, "Ball",
       "Back", 8.75f, TriggerFilter::Include, ~Layers::Mask(7)},
      {"a disabled collider", [&](float z) { box("Box", 2, z); },
       [&] { object->GetComponent<BoxCollider>()->SetEnabled(false); }, "Box", "Back", 8.75f},
      {"a disabled body part", [&](float z) { kinematic("Ball", 3, z); },
       [&] { object->GetComponent<SphereCollider>()->SetEnabled(false); }, "Ball", "Back", 8.75f},
      {"an enabled collider", [&](float z) { box("Box", 2, z)->SetEnabled(false); },
       [&] { object->GetComponent<BoxCollider>()->SetEnabled(true); }, "Back", "Box", 1.75f},
      {"a deactivated object", [&](float z) { kinematic("Ball", 3, z); }, [&] { object->SetActive(false); }, "Ball",
       "Back", 8.75f},
      {"a destroyed collider", [&](float z) { box("Box", 2, z); },
       [&] { world.App().DestroyImmediate(*object->GetComponent<BoxCollider>()); }, "Box", "Back", 8.75f},
      {"a destroyed body", [&](float z) { kinematic("Ball", 3, z); }, [&] { world.App().DestroyImmediate(*object); },
       "Ball", "Back", 8.75f},
      {"a new collider",
       [&](float z) {
         object = &world.Create("Box"), object->GetTransform().SetPosition({2, 0, z});
       },
       [&] {
         object->AddComponent<BoxCollider>().SetSize({0.5f, 2, 2});
       },
       "Back", "Box", 1.75f},
      {"a new body",
       [&](float z) {
         object = &world.Create("Ball"), object->GetTransform().SetPosition({3, 0, z});
       },
       [&] {
         // The collider comes first and the body after it, so the next query has to take in two
         // additions to one object.
         object->AddComponent<SphereCollider>();
         object->AddComponent<Rigidbody>().SetKinematic(true);
       },
       "Back", "Ball", 2.5f},
  };
  const std::size_t count = std::size(cases);
  std::vector<SceneObject*> objects;
  // The boxes reach 1 to either side in z and the largest ball 1.5, so with lanes 10 apart a ray
  // cannot meet a neighbour's shape.
  auto lane = [](std::size_t i) { return 10.0f * static_cast<float>(i); };
  for (std::size_t i = 0; i < count; ++i) {
    Box("Back", {9, 0, lane(i)}, {0.5f, 2, 2});
    cases[i].setup(lane(i));
    objects.push_back(object);
  }
  auto cast = [&](std::size_t i, RayHit& hit) {
    return Physics().RayTest(Ray{{0, 0, lane(i)}, {1, 0, 0}}, hit, 100, cases[i].mask, cases[i].triggers);
  };
  for (std::size_t i = 0; i < count; ++i) {
    RayHit hit;
    ASSERT_TRUE(cast(i, hit)) << cases[i].what;
    EXPECT_EQ(hit.sceneObject->Name(), cases[i].before) << cases[i].what;
  }
  for (std::size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(cases[i].what);
    object = objects[i];
    cases[i].change();
    RayHit hit;
    ASSERT_TRUE(cast(i, hit));
    EXPECT_EQ(hit.sceneObject->Name(), cases[i].after);
    EXPECT_NEAR(hit.distance, cases[i].distance, 1e-3f);
    // Lanes changed before stay as they are.
    for (std::size_t k = 0; k < i; ++k) {
      RayHit earlier;
      ASSERT_TRUE(cast(k, earlier));
      EXPECT_EQ(earlier.sceneObject->Name(), cases[k].after) << cases[k].what;
    }
  }
}

// Each kind of query gets a move of its own directly before it. With one shared move, the first
// query would pick it up and the others would prove nothing.
TEST_F(QueryTest, EveryKindOfQuerySeesAMoveWithoutAStep) {
  SceneObject& wall = Box("Wall", {2, 0, 0}, {0.5f, 4, 4});
  RayHit hit;
  ASSERT_TRUE(Physics().RayTest(along, hit));
  wall.GetTransform().SetPosition({5, 0, 0});
  const auto all = Physics().RayTestAll(along);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_NEAR(all[0].distance, 4.75f, 1e-3f);
  wall.GetTransform().SetPosition({6, 0, 0});
  ASSERT_TRUE(Physics().SweepSphere(along, 0.5f, hit));
  EXPECT_NEAR(hit.distance, 5.25f, 0.02f);
  // Here the wall spans 0.25 to 0.75 and cuts the sphere of radius 0.5; at x = 3 it begins at
  // 2.75, out of reach.
  wall.GetTransform().SetPosition({0.5f, 0, 0});
  EXPECT_EQ(Physics().CollidersInSphere({0, 0, 0}, 0.5f).size(), 1u);
  wall.GetTransform().SetPosition({3, 0, 0});
  EXPECT_TRUE(Physics().CollidersInSphere({0, 0, 0}, 0.5f).empty());
}

// A step moves bodies, and the triggers riding on them, after their simulation bounds were
// last taken; the first query after it must not miss them where they are now.
TEST_F(QueryTest, QueriesAfterAStepSeeBodiesAndTheirTriggersWhereTheStepLeftThem) {
  SceneObject& ball = Ball("Ball", {0, 20, 0});
  SceneObject& sensorObject = ball.CreateChild("Sensor");
  auto& sensor = sensorObject.AddComponent<SphereCollider>();
  sensor.SetTrigger(true);
  sensor.SetRadius(0.3f);
  sensor.SetCenter({3, 0, 0});
  RayHit hit;
  for (int round = 0; round < 3; ++round) {
    Steps(10);
    const float y = ball.GetTransform().Position().y;
    ASSERT_LT(y, 19.9f) << "the ball falls";
    SCOPED_TRACE(y);
    ASSERT_TRUE(Physics().RayTest(Ray{{-5, y, 0}, {1, 0, 0}}, hit));
    EXPECT_EQ(hit.sceneObject, &ball);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // From 5 above, the ray meets the sensor's top at 5 - 0.3 = 4.7. This counts on the ball
    // falling without turning, since the sensor would swing round with it.
    ASSERT_TRUE(Physics().RayTest(Ray{{3, y + 5, 0}, {0, -1, 0}}, hit, 100, Layers::All, TriggerFilter::Include));
    EXPECT_EQ(hit.sceneObject, &sensorObject);
    EXPECT_NEAR(hit.distance, 4.7f, 1e-3f);
  }
}

// A burst of queries around a few moving objects lets later queries re-pose only those; any
// other change in between must still be seen, however it comes.
TEST_F(QueryTest, ABurstAroundAFewMovingObjectsStillSeesEveryOtherMove) {
  struct Case {
    const char* what;
    std::function<void(SceneObject& mover, SceneObject& other, SceneObject& marker)> between;
  };
  // Every row ends with the other object at x = 3, so one expectation serves all; they differ in
  // what else changes before the next query.
  const Case cases[] = {
      {"another object moved alone",
       [](SceneObject&, SceneObject& other, SceneObject&) {
         other.GetTransform().SetPosition({3, 0, 0});
       }},
      {"a moving object and another one moved",
       [](SceneObject& mover, SceneObject& other, SceneObject&) {
         mover.GetTransform().SetPosition({20, 0, 30});
         other.GetTransform().SetPosition({3, 0, 0});
       }},
      {"an unsimulated object and another one moved",
       [](SceneObject&, SceneObject& other, SceneObject& marker) {
         // The marker has neither collider nor body. Its move concerns no query, yet it must not
         // hide the one that follows.
         marker.GetTransform().SetPosition({1, 1, 1});
         other.GetTransform().SetPosition({3, 0, 0});
       }},
      {"a moving object got a child and another object moved",
       [](SceneObject& mover, SceneObject& other, SceneObject&) {
         mover.CreateChild("Child");
         mover.GetTransform().SetPosition({20, 0, 30});
         other.GetTransform().SetPosition({3, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& first = Box("First", {20, 0, 20}, {1, 1, 1});
    SceneObject& second = Box("Second", {-20, 0, 20}, {1, 1, 1});
    SceneObject& other = Box("Other", {8, 0, 0}, {0.5f, 4, 4});
    SceneObject& marker = world.Create("Marker");
    RayHit hit;
    // Only the two movers move between these, so they become the ones the queries look at.
    for (int i = 0; i < 4; ++i) {
      // Alternating between 20 and 21 makes sure that from the second round on both boxes have
      // really moved since the last query. They stay well off the ray, which hits the other object
      // at 8 - 0.25 = 7.75.
      const float z = 20.0f + static_cast<float>(i & 1);
      first.GetTransform().SetPosition({20, 0, z});
      second.GetTransform().SetPosition({-20, 0, z});
      ASSERT_TRUE(Physics().RayTest(along, hit));
      EXPECT_NEAR(hit.distance, 7.75f, 1e-3f);
    }
    c.between(first, other, marker);
    ASSERT_TRUE(Physics().RayTest(along, hit));
    EXPECT_EQ(hit.sceneObject, &other);
    EXPECT_NEAR(hit.distance, 2.75f, 1e-3f);
    // Left in place, the object at x = 3 would be hit in the next row instead of that row's own at
    // 8.
    for (SceneObject* o : {&first, &second, &other, &marker}) world.App().DestroyImmediate(*o);
  }
}

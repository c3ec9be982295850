#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace Vorn::Engine;
using Vorn::Testing::PhysicsTest;

class QueryTest : public PhysicsTest {
 protected:
  // Three walls across the x axis at x = 2, 4, 6 on layers 8, 9 and 10, and a trigger at 3.
  void Walls() {
    Box("Wall8", {2, 0, 0}, {0.5f, 4, 4}).SetLayer(8);
    Box("Wall9", {4, 0, 0}, {0.5f, 4, 4}).SetLayer(9);
    Box("Wall10", {6, 0, 0}, {0.5f, 4, 4}).SetLayer(10);
    Box("Fog", {3, 0, 0}, {0.5f, 4, 4}, true);
  }
  const Ray along{{0, 0, 0}, {1, 0, 0}};
};

TEST_F(QueryTest, ARaycastHitsOnlyTheLayersOfItsMask) {
  Walls();
  struct Case {
    std::uint32_t mask;
    QueryTriggers triggers;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  const Case cases[] = {
      {Layers::All, QueryTriggers::Ignore, "Wall8", 1.75f},
      {Layers::All, QueryTriggers::Collide, "Wall8", 1.75f},
      {Layers::Mask(9), QueryTriggers::Ignore, "Wall9", 3.75f},
      {Layers::Mask(9) | Layers::Mask(10), QueryTriggers::Ignore, "Wall9", 3.75f},
      {Layers::Mask(10), QueryTriggers::Ignore, "Wall10", 5.75f},
      {Layers::Mask(0), QueryTriggers::Collide, "Fog", 2.75f},
      {Layers::Mask(0), QueryTriggers::Ignore, nullptr, 0},
      {Layers::Mask(3), QueryTriggers::Collide, nullptr, 0},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool found = Physics().Raycast(along, hit, 100, c.mask, c.triggers);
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
  RaycastHit hit;
  EXPECT_FALSE(Physics().Raycast(along, hit, 1.5f));
  EXPECT_TRUE(Physics().Raycast(along, hit, 1.8f));
}

TEST_F(QueryTest, RaycastAllReturnsEveryHitNearestFirst) {
  Walls();
  const auto hits = Physics().RaycastAll(along, 100, Layers::All, QueryTriggers::Collide);
  ASSERT_EQ(hits.size(), 4u);
  const char* order[] = {"Wall8", "Fog", "Wall9", "Wall10"};
  for (std::size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].sceneObject->Name(), order[i]);
  const auto masked = Physics().RaycastAll(along, 5, Layers::Mask(9) | Layers::Mask(10), QueryTriggers::Ignore);
  ASSERT_EQ(masked.size(), 1u);
  EXPECT_EQ(masked[0].sceneObject->Name(), "Wall9");
}

TEST_F(QueryTest, QueriesSeeObjectsAtOnceWithoutAStep) {
  SceneObject& wall = Box("Wall", {2, 0, 0}, {0.5f, 4, 4});
  RaycastHit hit;
  ASSERT_TRUE(Physics().Raycast(along, hit));
  wall.GetTransform().SetPosition({5, 0, 0});
  ASSERT_TRUE(Physics().Raycast(along, hit));
  EXPECT_NEAR(hit.distance, 4.75f, 1e-3f) << "a moved static collider is seen where it is now";
  wall.SetActive(false);
  EXPECT_FALSE(Physics().Raycast(along, hit));
}

TEST_F(QueryTest, ARayHitReportsTheBody) {
  SceneObject& ball = Ball("Target", {3, 0, 0}, true);
  RaycastHit hit;
  ASSERT_TRUE(Physics().Raycast(along, hit));
  EXPECT_EQ(hit.rigidbody, ball.GetComponent<Rigidbody>());
  EXPECT_EQ(hit.collider, ball.GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST_F(QueryTest, BadRaysAreRefusedWithALogLine) {
  Walls();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  RaycastHit hit;
  EXPECT_FALSE(Physics().Raycast(along, hit, 0));
  EXPECT_TRUE(world.LogLines().Contains("ray length 0"));
  EXPECT_FALSE(Physics().Raycast(along, hit, -2));
  EXPECT_FALSE(Physics().Raycast(Ray{{0, 0, 0}, {0, 0, 0}}, hit));
  EXPECT_FALSE(Physics().Raycast(Ray{{nan, 0, 0}, {1, 0, 0}}, hit));
  EXPECT_TRUE(Physics().RaycastAll(along, -1).empty());
  EXPECT_EQ(world.LogLines().Texts(LogLevel::Error).size(), 5u);
  EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(QueryTest, OverlapSphereAndSphereCastFindWhatIsThere) {
  Walls();
  Ball("Near", {0, 0, 1.2f}, true);
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->Owner().Name());
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names(Physics().OverlapSphere({0, 0, 0}, 1.0f)), std::vector<std::string>{"Near"});
  EXPECT_EQ(names(Physics().OverlapSphere({3, 0, 0}, 1.0f, Layers::All, QueryTriggers::Ignore)),
            (std::vector<std::string>{"Wall8", "Wall9"}));
  EXPECT_EQ(names(Physics().OverlapSphere({3, 0, 0}, 1.0f, Layers::Mask(9))), std::vector<std::string>{"Wall9"});
  EXPECT_TRUE(Physics().OverlapSphere({0, -20, 0}, 1.0f).empty());

  RaycastHit hit;
  ASSERT_TRUE(Physics().SphereCast(along, 0.5f, hit, 100, Layers::Mask(9)));
  EXPECT_EQ(hit.sceneObject->Name(), "Wall9");
  EXPECT_NEAR(hit.distance, 3.25f, 0.02f) << "the sphere's surface touches the wall";
}

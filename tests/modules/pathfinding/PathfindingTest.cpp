// Paths on the real navigation mesh: random walk targets, the refresh of a path and of a
// straight target, corner stepping, fleeing from the player, building the mesh from a graph,
// and a path renewed when the mesh under it is built again. The fixture is a floor with
// box walls; the player is seen through a real trigger.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/components/TransformComponent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/SceneObject.h"
#include "modules/pathfinding/actions/BuildNavMesh.h"
#include "modules/pathfinding/actions/FindFleePath.h"
#include "modules/pathfinding/actions/FindRandomPath.h"
#include "modules/pathfinding/actions/ForceUpdatePath.h"
#include "modules/pathfinding/actions/NextCorner.h"
#include "modules/pathfinding/components/PathComponent.h"
#include "modules/pathfinding/components/RandomPathFinding.h"
#include "modules/tags/PlayerTag.h"
#include "modules/tags/PlayerTagTriggerDetector.h"
#include "support/Graph.h"
#include "support/TestNodes.h"
#include "support/World.h"

namespace Vorn::Pathfinding {
namespace {

using BaseTags::Components::PlayerTag;
using BaseTags::Components::PlayerTagTriggerDetector;
using Components::PathComponent;
using Components::RandomPathFinding;
namespace NavAreas = Engine::NavAreas;
using Engine::NavigationWorld;
using Engine::NavMeshSource;
using Engine::NavPath;
using Engine::NavPathStatus;
using Engine::Vec3;
using Testing::GraphBuilder;
using Testing::Recorder;

// Distance in the ground plane. Height is left out because a point on the mesh need not have the
// same y as the object standing there.
float Ground(const Vec3& a, const Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// A character with everything the pathfinding actions inject, and a recorder on each
// outcome: OnExecuted counts successes, the others Incorrect or PathEnded.
struct Walker {
  // The pointers below refer to parts of the entity that the world owns, so a Walker must not be
  // used after its world is gone.
  Engine::SceneObject* object = nullptr;
  PathComponent* path = nullptr;
  RandomPathFinding* random = nullptr;
  PlayerTagTriggerDetector* detector = nullptr;
  Actions::FindRandomPath* findRandom = nullptr;
  Actions::ForceUpdatePath* forceUpdate = nullptr;
  Actions::NextCorner* nextCorner = nullptr;
  Actions::FindFleePath* flee = nullptr;
  // One recorder is shared by the random, refresh and flee actions. Its count adds up over a whole
  // test, and the expected values include every earlier run.
  Recorder* succeeded = nullptr;
  Recorder* incorrect = nullptr;
  Recorder* pathEnded = nullptr;

  // The whole entity is assembled and wired first and spawned last, because Release gives the
  // graph away.
  Walker(Testing::World& world, const Vec3& at) {
    GraphBuilder g("Walker");
    g.Object().GetTransform().SetPosition(at);
    // A kinematic body is not pushed by the simulation, so the walker moves only when a test sets
    // its transform.
    g.Object().AddComponent<Engine::Rigidbody>().SetKinematic(true);
    auto& zone = g.Object().AddComponent<Engine::SphereCollider>();
    zone.SetTrigger(true);
    // The reach within which the detector notices a player; tests place players 1 or 2 units away
    // to be seen and far off to be lost.
    zone.SetRadius(3);
    g.Component<Core::Components::TransformComponent>();
    path = &g.Component<PathComponent>();
    random = &g.Component<RandomPathFinding>();
    detector = &g.Component<PlayerTagTriggerDetector>();
    findRandom = &g.Action<Actions::FindRandomPath>();
    forceUpdate = &g.Action<Actions::ForceUpdatePath>();
    nextCorner = &g.Action<Actions::NextCorner>();
    flee = &g.Action<Actions::FindFleePath>();
    succeeded = &g.Action<Recorder>();
    incorrect = &g.Action<Recorder>();
    pathEnded = &g.Action<Recorder>();
    for (Core::Base::OutputCorePort* done : {&findRandom->OnExecuted, &forceUpdate->OnExecuted, &flee->OnExecuted}) {
      GraphBuilder::Connect(*done, succeeded->Execute);
    }
    for (Core::Base::OutputCorePort* failed : {&findRandom->Incorrect, &forceUpdate->Incorrect, &flee->Incorrect}) {
      GraphBuilder::Connect(*failed, incorrect->Execute);
    }
    // Only PathEnded is recorded for corner stepping. An ordinary step is checked through
    // currentCorner.
    GraphBuilder::Connect(nextCorner->PathEnded, pathEnded->Execute);
    object = &world.Spawn(g.Release());
  }
  Vec3 Position() const { return object->GetTransform().Position(); }
};

class Pathfinding : public Testing::WorldTest {
 protected:
  // The agent radius keeps the mesh half a unit away from walls and floor edges. Several expected
  // positions rest on it, so changing 0.5 here means working them out again.
  Pathfinding() : nav(NavigationWorld::Of(world.App())) {
    Engine::NavBuildSettings s;
    s.agentRadius = 0.5f;
    s.cellSize = 0.2f;
    EXPECT_TRUE(nav.SetSettings(s));
  }

  // Walkable ground at y = 0 over [minX, maxX] x [minZ, maxZ].
  Engine::SceneObject& Floor(float minX, float maxX, float minZ, float maxZ) {
    Engine::SceneObject& o = world.Create("Floor");
    // The box is 1 high and centred at -0.5, which puts its top at y = 0. Floor(-3, 3, -3, 3)
    // gives a 6 by 6 floor whose mesh reaches to about 2.5.
    o.GetTransform().SetPosition({(minX + maxX) * 0.5f, -0.5f, (minZ + maxZ) * 0.5f});
    o.AddComponent<NavMeshSource>().size = {maxX - minX, 1.0f, maxZ - minZ};
    return o;
  }
  Engine::SceneObject& Wall(float centerX, float centerZ, float sizeX, float sizeZ) {
    Engine::SceneObject& o = world.Create("Wall");
    // Two high and centred at 1, so it stands on the ground from 0 to 2. The tests build again
    // after adding a wall to an existing mesh, so that the mesh takes it in.
    o.GetTransform().SetPosition({centerX, 1.0f, centerZ});
    auto& source = o.AddComponent<NavMeshSource>();
    source.size = {sizeX, 2.0f, sizeZ};
    source.walkable = false;
    return o;
  }
  // A player body, seen by detectors whose trigger it enters.
  Engine::SceneObject& Player(const Vec3& at) {
    GraphBuilder g("Player");
    g.Object().GetTransform().SetPosition(at);
    g.Object().AddComponent<Engine::Rigidbody>().SetKinematic(true);
    g.Object().AddComponent<Engine::SphereCollider>();
    g.Component<PlayerTag>();
    return world.Spawn(g.Release());
  }
  // The tolerance of 0.3 allows for the mesh following its cells and not the exact geometry.
  bool OnMesh(const Vec3& p) {
    Engine::NavPoint hit;
    return nav.NearestPoint(p, 0.3f, NavAreas::All, hit);
  }

  NavigationWorld& nav;
};

TEST_F(Pathfinding, ResetPathEmptiesTheCornersAndLeavesForwardMode) {
  Floor(-10, 10, -10, 10);
  ASSERT_TRUE(nav.Build());
  Walker walker(world, {0, 0, 0});
  ASSERT_TRUE(nav.FindPath({0, 0, 0}, {5, 0, 5}, NavAreas::All, walker.path->path));
  // Both fields are moved off their defaults first, otherwise the checks below would pass without
  // Reset doing anything.
  walker.path->currentCorner = 1;
  walker.path->forwardPath = true;
  walker.path->Reset.Invoke();
  EXPECT_EQ(walker.path->CornerCount(), 0);
  EXPECT_EQ(walker.path->path.Status(), NavPathStatus::Invalid);
  EXPECT_EQ(walker.path->currentCorner, 0);
  EXPECT_FALSE(walker.path->forwardPath);
}

TEST_F(Pathfinding, ARandomPathLeadsOverTheMeshToATargetWithinTheDistances) {
  Floor(-30, 30, -30, 30);
  // It covers x from 3 to 5 and z from -4 to 4, so paths towards positive x have to go around it.
  Wall(4, 0, 2, 8);
  ASSERT_TRUE(nav.Build());
  Walker walker(world, {0, 0, 0});
  walker.random->minDistance = 6;
  walker.random->maxDistance = 9;
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    // Stale values are planted in every round, so each success has to bring the path back to its
    // first corner and out of forward mode.
    walker.path->currentCorner = 3;
    walker.path->forwardPath = true;
    walker.findRandom->Execute.Invoke();
    ASSERT_EQ(walker.succeeded->count, i + 1);
    const auto& corners = walker.path->path.Corners();
    ASSERT_GE(corners.size(), 2u);
    EXPECT_EQ(walker.path->currentCorner, 0);
    EXPECT_FALSE(walker.path->forwardPath);
    EXPECT_LT(Ground(corners.front(), walker.Position()), 0.3f) << "it starts where the walker stands";
    // The target was sampled near a point 6 to 9 units away; the wall may push it out a bit.
    const float reach = Ground(corners.back(), walker.Position());
    // The bounds are one unit wider than the 6 to 9 asked for, because a sampled point is moved to
    // the nearest place on the mesh.
    EXPECT_GT(reach, 5.0f);
    EXPECT_LT(reach, 10.0f);
    for (const Vec3& corner : corners) EXPECT_TRUE(OnMesh(corner));
  }
  EXPECT_EQ(walker.incorrect->count, 0);
}

TEST_F(Pathfinding, ARandomTargetWithNoMeshNearFailsAndLeavesThePathAlone) {
  Floor(-3, 3, -3, 3);
  ASSERT_TRUE(nav.Build());
  Walker walker(world, {0, 0, 0});
  // Equal bounds fix the distance. Two units from the centre lies on the mesh in every direction,
  // since it reaches to about 2.5.
  walker.random->minDistance = walker.random->maxDistance = 2;
  walker.findRandom->Execute.Invoke();
  ASSERT_EQ(walker.succeeded->count, 1);
  // A copy, so the comparison after the failed run is with the corners as they were and not with
  // the live path.
  const std::vector<Vec3> before = walker.path->path.Corners();
  walker.path->currentCorner = 1;
  walker.path->forwardPath = true;

  // 30 units away, every direction lies more than 10 units beyond the floor.
  walker.random->minDistance = walker.random->maxDistance = 30;
  walker.findRandom->Execute.Invoke();
  EXPECT_EQ(walker.incorrect->count, 1);
  EXPECT_EQ(walker.succeeded->count, 1) << "the chain stops";
  EXPECT_EQ(walker.path->path.Corners(), before);
  EXPECT_EQ(walker.path->currentCorner, 1);
  EXPECT_TRUE(walker.path->forwardPath);
}

TEST_F(Pathfinding, WithoutAMeshEveryActionFailsAndTheWalkerSaysSoOnce) {
  Walker walker(world, {0, 0, 0});
  Player({1, 0, 0});
  // The steps let the detector see the player. Without them fleeing could fail for want of a
  // player, and the count would say nothing about the missing mesh.
  world.Step(2);
  walker.findRandom->Execute.Invoke();
  walker.findRandom->Execute.Invoke();
  walker.flee->Execute.Invoke();
  EXPECT_EQ(walker.incorrect->count, 3);
  // Three failed runs leave one message, so a walker on a level without a mesh does not fill the
  // log.
  EXPECT_EQ(world.LogLines().Count("there is no navigation mesh, so no path can be found"), 1u);
  EXPECT_FALSE(world.LogLines().Contains("NavigationWorld.NearestPoint")) << "no error line per query";
}

TEST_F(Pathfinding, ForceUpdateFailsAtOnceWithNoCornerAhead) {
  Floor(-10, 10, -10, 10);
  ASSERT_TRUE(nav.Build());
  Walker walker(world, {0, 0, 0});
  walker.forceUpdate->Execute.Invoke();  // empty after creation
  ASSERT_TRUE(nav.FindPath({0, 0, 0}, {5, 0, 0}, NavAreas::All, walker.path->path));
  // The straight path has corners 0 and 1. An index of 2 counts as nothing ahead, the same as an
  // empty path, and the failure leaves it at 2.
  walker.path->currentCorner = 2;  // past the last of two corners
  walker.forceUpdate->Execute.Invoke();
  EXPECT_EQ(walker.incorrect->count, 2);
  EXPECT_EQ(walker.path->currentCorner, 2);
}

TEST_F(Pathfinding, ForceUpdateReplansFromOneUnitAheadToTheSameEndAndRefusesAPartialPath) {
  Floor(-20, 20, -20, 20);
  // A walled pocket around (12, 0, 12): the mesh inside cannot be reached from outside.
  Wall(12, 8, 9, 1);
  Wall(12, 16, 9, 1);
  Wall(8, 12, 1, 9);
  Wall(16, 12, 1, 9);
  ASSERT_TRUE(nav.Build());
  Walker walker(world, {-10, 0, 0});

  ASSERT_TRUE(nav.FindPath({-10, 0, 0}, {0, 0, 0}, NavAreas::All, walker.path->path));
  // On this straight path corner 1 is also the end, so the refresh starts one unit towards x = 0:
  // from -10 to -9.
  walker.path->currentCorner = 1;
  walker.forceUpdate->Execute.Invoke();
  ASSERT_EQ(walker.succeeded->count, 1);
  EXPECT_EQ(walker.path->currentCorner, 0);
  const auto& corners = walker.path->path.Corners();
  EXPECT_NEAR(corners.front().x, -9.0f, 0.25f) << "one unit ahead on the way";
  EXPECT_NEAR(corners.back().x, 0.0f, 0.25f) << "to the same end";

  // A partial path ends at the reachable point nearest its target: refreshed, it leads there.
  ASSERT_TRUE(nav.FindPath({-10, 0, 0}, {12, 0, 12}, NavAreas::All, walker.path->path));
  ASSERT_EQ(walker.path->path.Status(), NavPathStatus::Partial);
  walker.path->currentCorner = 1;
  walker.forceUpdate->Execute.Invoke();
  EXPECT_EQ(walker.succeeded->count, 2);
  // The refresh aims at the old path's last corner, not at the target first asked for. That corner
  // can be reached, so the new path is complete.
  EXPECT_EQ(walker.path->path.Status(), NavPathStatus::Complete);

  // The way to the end walled off, with the path left as it was when the mesh changed.
  walker.path->renewOnRebuild = false;
  ASSERT_TRUE(nav.FindPath({-10, 0, 0}, {0, 0, 0}, NavAreas::All, walker.path->path));
  walker.path->currentCorner = 1;
  // It spans z from -20 to 20, the full depth of the floor, so no way around remains between -10
  // and 0.
  Wall(-3, 0, 1, 40);
  ASSERT_TRUE(nav.Build());
  walker.forceUpdate->Execute.Invoke();
  EXPECT_EQ(walker.incorrect->count, 1) << "a partial path is no refresh";
  EXPECT_EQ(walker.path->path.Status(), NavPathStatus::Partial) << "the old path is overwritten all the same";
  // The corner index is reset only on success. After a refused refresh it stands at its old value
  // beside a new path, so a caller has to look at the outcome before using either.
  EXPECT_EQ(walker.path->currentCorner, 1);
}

TEST_F(Pathfinding, ForceUpdateInForwardModeFollowsTheLastPlayerTheDetectorSaw) {
  Floor(-20, 20, -20, 20);
  ASSERT_TRUE(nav.Build());
  Walker walker(world, {0, 0, 0});
  walker.path->forwardPath = true;
  walker.forceUpdate->Execute.Invoke();
  EXPECT_EQ(walker.incorrect->count, 1) << "no player seen yet";

  // About 2.2 units away on the ground, inside the trigger's radius of 3.
  Engine::SceneObject& player = Player({2, 0.5f, 1});
  world.Step(2);
  ASSERT_NE(walker.detector->Player(), nullptr);
  walker.forceUpdate->Execute.Invoke();
  EXPECT_EQ(walker.path->forwardPoint, Vec3(2, 0, 1)) << "on the ground under the player";

  player.GetTransform().SetPosition({12, 0.5f, -4});
  world.Step(2);  // it left the trigger
  // Leaving the trigger does not make the detector forget. The refresh reads the player's present
  // position, so the point moves on to (12, 0, -4).
  walker.forceUpdate->Execute.Invoke();
  EXPECT_EQ(walker.succeeded->count, 2);
  EXPECT_EQ(walker.path->forwardPoint, Vec3(12, 0, -4));
}

TEST_F(Pathfinding, NextCornerFiresPathEndedOnTheLastCornerAndOnEveryStepPastIt) {
  Floor(-10, 10, -10, 10);
  // The block sits on the straight line between the two ends and forces at least one corner
  // between them.
  Wall(0, 0, 2, 2);
  ASSERT_TRUE(nav.Build());
  Walker walker(world, {-5, 0, 0});
  ASSERT_TRUE(nav.FindPath({-5, 0, 0}, {5, 0, 0}, NavAreas::All, walker.path->path));
  const int corners = walker.path->CornerCount();
  ASSERT_GE(corners, 3);
  // Starting at the last corner but one, the three steps give corners - 1, corners and corners +
  // 1. The first still names a corner; the other two are past the end and fire. The index is not
  // held at the end, so code that reads a corner must check it against CornerCount.
  walker.path->currentCorner = corners - 2;
  walker.nextCorner->Execute.Invoke();
  EXPECT_EQ(walker.pathEnded->count, 0) << "the last corner is still ahead";
  walker.nextCorner->Execute.Invoke();
  EXPECT_EQ(walker.pathEnded->count, 1);
  walker.nextCorner->Execute.Invoke();
  EXPECT_EQ(walker.pathEnded->count, 2);
  EXPECT_EQ(walker.path->currentCorner, corners + 1);
}

TEST_F(Pathfinding, FleeingLeadsAwayFromThePlayerAndKeepsThePathWhenItCannot) {
  Floor(-20, 20, -20, 20);
  Wall(6, 0, 1, 6);
  ASSERT_TRUE(nav.Build());
  Walker walker(world, {3, 0, 0});
  walker.flee->Execute.Invoke();
  EXPECT_EQ(walker.incorrect->count, 1) << "no player seen yet";

  Player({1, 0.5f, 0});
  world.Step(2);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    walker.flee->Execute.Invoke();
    ASSERT_EQ(walker.succeeded->count, i + 1);
    const Vec3 end = walker.path->path.Corners().back();
    // The walker stands 2 units from the player, so each target has to lie more than 4 units from
    // the player, with the wall on that side in the way.
    EXPECT_GT(Ground(end, {1, 0, 0}), Ground(walker.Position(), {1, 0, 0}) + 2.0f) << "away from the player";
    EXPECT_TRUE(OnMesh(end));
  }

  // Boxed in on a small floor, no target lies farther from the player: the old path stays.
  const std::vector<Vec3> kept = walker.path->path.Corners();
  walker.random->minDistance = walker.random->maxDistance = 0.5f;
  // The mesh ends about half a unit inside the floor's edge, near 19.5. With the player at 19 on
  // the inner side and steps of only 0.5, there is no room left to get away.
  walker.object->GetTransform().SetPosition({19.6f, 0, 19.6f});
  Player({19.0f, 0.5f, 19.0f});
  world.Step(2);
  walker.flee->Execute.Invoke();
  EXPECT_EQ(walker.incorrect->count, 2);
  EXPECT_EQ(walker.path->path.Corners(), kept);
}

TEST_F(Pathfinding, BuildNavMeshBuildsForItsAgentAndFailsWithoutGround) {
  struct Case {
    bool ground;
    float agentHeight;
    bool built;
    const char* log;
  };
  // The rows are a good build, a level with nothing to walk on, and an agent height refused
  // although there is ground. Each is told apart by its log text.
  const Case cases[] = {{true, 2.0f, true, "NavigationWorld.Build:"},
                        {false, 2.0f, false, "no walkable geometry"},
                        {true, 0.0f, false, "agentHeight must be a finite value above 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    // A world of its own for each row, because a mesh left from the first row would make HasMesh
    // true in the failing ones.
    Testing::World local;
    if (c.ground) {
      Engine::SceneObject& floor = local.Create("Floor");
      floor.GetTransform().SetPosition({0, -0.5f, 0});
      floor.AddComponent<NavMeshSource>().size = {10, 1, 10};
    }
    GraphBuilder g("Level");
    auto& build = g.Action<Actions::BuildNavMesh>();
    build.agentRadius = 0.3f;
    build.agentHeight = c.agentHeight;
    auto& failed = g.Action<Recorder>();
    GraphBuilder::Connect(build.Failed, failed.Execute);
    local.Spawn(g.Release());
    build.Execute.Invoke();
    auto& service = NavigationWorld::Of(local.App());
    EXPECT_EQ(service.HasMesh(), c.built);
    EXPECT_EQ(failed.count, c.built ? 0 : 1);
    // The agent values set on the action become the service's settings: 0.3 arrives there.
    if (c.built) EXPECT_EQ(service.Settings().agentRadius, 0.3f);
    EXPECT_TRUE(local.LogLines().Contains(c.log));
  }
}

// --- renewal on a rebuilt mesh ------------------------------------------------------------

class PathRenewal : public Pathfinding {
 protected:
  void SetUp() override {
    Floor(-20, 20, -10, 10);
    ASSERT_TRUE(nav.Build());
    walker = std::make_unique<Walker>(world, Vec3(-15, 0, 0));
    // Open floor gives a straight path with two corners, at x = -15 and 15. The walker heads for
    // corner 1, so every rebuild in these tests meets a path in use.
    ASSERT_TRUE(nav.FindPath({-15, 0, 0}, {15, 0, 0}, NavAreas::All, walker->path->path));
    ASSERT_EQ(walker->path->CornerCount(), 2);
    walker->path->currentCorner = 1;
    // Attached after the first build, so `renewals` counts later rebuilds only.
    walker->path->Renewed.AddListener(Engine::Callback::From([this] { ++renewals; }));
  }
  // Whether the walked path keeps out of the box around (x, z) of half size h.
  bool Avoids(float x, float z, float h) const {
    // Samples 51 points on each leg. Even a leg of 30 units is sampled every 0.6, closer than the
    // 1.8 width of the box used here, so a straight pass through its middle is not missed.
    const auto& c = walker->path->path.Corners();
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
      for (int k = 0; k <= 50; ++k) {
        const Vec3 p = c[i] + (c[i + 1] - c[i]) * (static_cast<float>(k) / 50.0f);
        if (std::abs(p.x - x) < h && std::abs(p.z - z) < h) return false;
      }
    }
    return true;
  }

  std::unique_ptr<Walker> walker;
  int renewals = 0;
};

TEST_F(PathRenewal, AnObstacleRebuiltAcrossThePathSendsItAroundToTheSameEnd) {
  // The walker leaves the old start at -15, so a new path beginning at -10 can only come from
  // where it stands at the rebuild.
  walker->object->GetTransform().SetPosition({-10, 0, 0});
  Wall(0, 0, 2, 6);
  // The area is given as a centre and half sizes: {1, 1, 3} covers the 2 by 6 wall just placed.
  ASSERT_TRUE(nav.RebuildArea({{0, 0, 0}, {1, 1, 3}}));
  EXPECT_EQ(renewals, 1);
  EXPECT_EQ(walker->path->RenewCount(), 1);
  EXPECT_EQ(walker->path->currentCorner, 0);
  EXPECT_EQ(walker->path->path.Status(), NavPathStatus::Complete);
  const auto& corners = walker->path->path.Corners();
  EXPECT_NEAR(corners.front().x, -10.0f, 0.25f) << "from where the walker stands now";
  EXPECT_NEAR(corners.back().x, 15.0f, 0.25f);
  EXPECT_GE(corners.size(), 3u);
  // Slightly less than the wall's half width of 1, so a path along its side does not count as a
  // hit.
  EXPECT_TRUE(Avoids(0, 0, 0.9f));
}

TEST_F(PathRenewal, ARebuildAwayFromThePathOrInForwardModeLeavesItAlone) {
  const std::vector<Vec3> before = walker->path->path.Corners();
  // Tiles are 12.8 wide from the floor's corner: one far corner tile lies off the path.
  Wall(18, 9, 1, 1);
  // The path runs along z = 0, in the row of tiles from -10 to 2.8, while this area lies in the
  // row beyond it.
  ASSERT_TRUE(nav.RebuildArea({{18, 0, 9}, {0.5f, 1, 0.5f}}));
  EXPECT_EQ(renewals, 0);
  EXPECT_EQ(walker->path->path.Corners(), before);

  walker->path->forwardPath = true;
  // A full build touches the path's own tiles as well, so only forward mode can be what keeps it
  // from being renewed.
  ASSERT_TRUE(nav.Build());
  EXPECT_EQ(renewals, 0);
  EXPECT_EQ(walker->path->path.Corners(), before);

  // Forward mode goes off again so that renewOnRebuild alone decides the next check.
  walker->path->forwardPath = false;
  walker->path->renewOnRebuild = false;
  ASSERT_TRUE(nav.Build());
  EXPECT_EQ(renewals, 0);
}

TEST_F(PathRenewal, AnEndThatCanNoLongerBeReachedGivesAPartialPathToTheNearestPoint) {
  // A wall across the whole floor at x = 5.
  Wall(5, 0, 1, 20);
  ASSERT_TRUE(nav.RebuildArea({{5, 0, 0}, {0.5f, 1, 10}}));
  // Renewed is raised for a partial result too, so a listener has to read the status to know
  // whether the end can still be reached.
  EXPECT_EQ(renewals, 1);
  EXPECT_EQ(walker->path->path.Status(), NavPathStatus::Partial);
  // The wall's near face is at 4.5, and the agent radius of 0.5 takes the mesh back to 4.0.
  EXPECT_NEAR(walker->path->path.Corners().back().x, 4.0f, 0.3f) << "the near side of the wall, a radius off";
}

TEST_F(PathRenewal, ADroppedMeshEmptiesThePathSoTheMoversEndIt) {
  // With the only floor inactive there is nothing to walk on, and the build reports failure.
  world.App().Find("Floor")->SetActive(false);
  EXPECT_FALSE(nav.Build());
  EXPECT_EQ(walker->path->CornerCount(), 0);
  EXPECT_EQ(walker->path->currentCorner, 0);
  // An emptied path is not a renewed one: listeners to Renewed hear nothing, and the corner count
  // of 0 is the sign to go by.
  EXPECT_EQ(renewals, 0);
}

}  // namespace
}  // namespace Vorn::Pathfinding

// The navigation service on the real Recast/Detour library: what gets built from the
// scene's sources, the shape of paths and samples, area masks, and refused queries.

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/runtime/SceneObject.h"
#include "support/Matchers.h"
#include "support/World.h"

using Vorn::Testing::Vec3Near;

namespace Vorn::Engine {
namespace {

using Testing::WorldTest;

constexpr float Radius = 0.5f;
// Obstacle outlines and mesh edges land on the voxel grid, after contour simplification.
constexpr float Tolerance = 0.25f;

// WorldTest supplies the world, and nav is the service that belongs to its application, so a test
// places sources in the scene, calls Build and then queries nav. Nothing is built here: a test
// that queries before Build has no mesh.
class NavigationTest : public WorldTest {
 protected:
  // The expected numbers below rest on these settings. A cell is 0.1 units, so a tile of 64 cells
  // is 6.4 units wide and the agent radius of 0.5 covers five cells. Changing one of them shifts
  // tile counts, tile borders and corners. EXPECT is used because a fatal gtest assertion cannot
  // stand in a constructor.
  NavigationTest() : nav(NavigationWorld::Of(world.App())) {
    NavBuildSettings s;
    s.agentRadius = Radius;
    s.cellSize = 0.1f;
    s.cellHeight = 0.1f;
    s.tileSize = 64;
    EXPECT_TRUE(nav.SetSettings(s));
  }

  // Walkable ground whose top face is at y = 0, spanning [minX, maxX] x [minZ, maxZ].
  NavMeshSource& Ground(float minX, float maxX, float minZ, float maxZ, int area = 0, std::string name = "Ground") {
    SceneObject& o = world.Create(std::move(name));
    // The box is 1 high and centred at y = -0.5, so it fills y from -1 to 0. The top must stay at
    // 0, because the tests give their points and expected corners at that height.
    o.GetTransform().SetPosition({(minX + maxX) * 0.5f, -0.5f, (minZ + maxZ) * 0.5f});
    auto& source = o.AddComponent<NavMeshSource>();
    source.size = {maxX - minX, 1.0f, maxZ - minZ};
    source.area = area;
    return source;
  }

  // A box obstacle standing on the ground.
  NavMeshSource& Obstacle(float centerX, float centerZ, float sizeX, float sizeZ, std::string name = "Obstacle") {
    SceneObject& o = world.Create(std::move(name));
    // A height of 2 centred at y = 1 puts the box exactly on the ground, from y = 0 to 2.
    o.GetTransform().SetPosition({centerX, 1.0f, centerZ});
    auto& source = o.AddComponent<NavMeshSource>();
    source.size = {sizeX, 2.0f, sizeZ};
    // This flag turns a source into an obstacle; Ground leaves it at its default, which the build
    // takes as walkable.
    source.walkable = false;
    return source;
  }

  // Drops the result of FindPath, so callers judge the path by its status and corners. Tests that
  // care about the returned value, or about what happens to a path that already has corners, call
  // FindPath themselves.
  NavPath Path(const Vec3& from, const Vec3& to, std::int32_t mask = NavAreas::All) {
    NavPath path;
    nav.FindPath(from, to, mask, path);
    return path;
  }

  // Bound in the constructor from the world of the base class, which is fully constructed before
  // this member is.
  NavigationWorld& nav;
};

TEST_F(NavigationTest, OfReturnsTheSameServiceForTheApplication) {
  EXPECT_EQ(&NavigationWorld::Of(world.App()), &nav);
  EXPECT_EQ(world.App().GetSystem<NavigationWorld>(), &nav);
}

// One ground and one obstacle make the counts easy to derive by hand, and the obstacle must show
// up in both the source count and the obstacle count.
TEST_F(NavigationTest, BuildReportsTilesPolygonsAndTheBoundsOfItsSources) {
  Ground(-10, 10, -10, 10);
  Obstacle(0, 0, 2, 2);
  ASSERT_TRUE(nav.Build());
  const NavBuildReport& r = nav.LastReport();
  EXPECT_TRUE(r.built);
  EXPECT_TRUE(nav.HasMesh());
  EXPECT_EQ(r.sourceCount, 2);
  EXPECT_EQ(r.obstacleCount, 1);
  // A box has six faces of two triangles, so 12 is the ground alone: a box obstacle adds no
  // triangles to the count.
  EXPECT_EQ(r.triangleCount, 12);
  // How many polygons come out depends on how Recast splits the regions, so this is a lower bound
  // and not an exact count.
  EXPECT_GT(r.polygonCount, 4);
  EXPECT_EQ(r.tileCount, 16);  // 200 cells a side in tiles of 64
  // The bounds are those of the source boxes, before the agent radius is taken off: x and z reach
  // 10 and not 9.5. In height the ground gives -1 and the obstacle gives 2.
  EXPECT_THAT(r.bounds.Min(), Vec3Near({-10, -1, -10}, 1e-4f)) << "min";
  EXPECT_THAT(r.bounds.Max(), Vec3Near({10, 2, 10}, 1e-4f)) << "max";
  EXPECT_TRUE(world.LogLines().Contains("polygons in 16 tiles from 2 sources"));
}

// An obstacle is a source but offers nothing to walk on, so the build has to fail even though the
// scene is not empty.
TEST_F(NavigationTest, BuildWithoutWalkableGeometrySaysSoAndLeavesNoMesh) {
  Obstacle(0, 0, 2, 2);
  EXPECT_FALSE(nav.Build());
  EXPECT_FALSE(nav.HasMesh());
  EXPECT_FALSE(nav.LastReport().built);
  EXPECT_EQ(world.LogLines().Count("no walkable geometry"), 1u);
}

TEST_F(NavigationTest, ARebuildWithoutTheGroundDropsTheOldMesh) {
  NavMeshSource& ground = Ground(-5, 5, -5, 5);
  ASSERT_TRUE(nav.Build());
  // Deactivating the owner takes the source out of the next build without destroying it, so the
  // reference stays usable.
  ground.Owner().SetActive(false);
  EXPECT_FALSE(nav.Build());
  EXPECT_FALSE(nav.HasMesh());
  NavPoint hit;
  // The point was on the old mesh, so a hit here would mean that the old data still answers
  // queries.
  EXPECT_FALSE(nav.NearestPoint({0, 0, 0}, 1, NavAreas::All, hit));
}

TEST_F(NavigationTest, BrokenSourcesAreNamedAndLeftOutWhileTheRestBuilds) {
  Ground(-5, 5, -5, 5);
  SceneObject& noMesh = world.Create("Rock");
  // The shape asks for a mesh while the mesh pointer stays unset.
  noMesh.AddComponent<NavMeshSource>().shape = NavMeshSourceShape::Mesh;
  SceneObject& badArea = world.Create("Swamp");
  // Areas are selected by the bits of a 32-bit mask, as in 1 << 3 for area 3, so 31 is the last
  // usable number and 32 is the first one past it.
  badArea.AddComponent<NavMeshSource>().area = 32;
  ASSERT_TRUE(nav.Build());
  // Sources that were left out are counted apart and do not enter sourceCount: three were placed,
  // one was used and two were skipped.
  EXPECT_EQ(nav.LastReport().sourceCount, 1);
  EXPECT_EQ(nav.LastReport().skippedSources, 2);
  EXPECT_TRUE(world.LogLines().Contains("NavMeshSource on 'Rock' is left out: its mesh is not set"));
  EXPECT_TRUE(world.LogLines().Contains("NavMeshSource on 'Swamp' is left out: area 32 is outside 0..31"));
}

// Both ends have x = -1, one unit from the obstacle's west end at -2 and three from its east end
// at 2, so the shorter way is west. Keeping a radius of 0.5 away moves the turns to x = -2.5 and z
// = -1.5 and 1.5.
TEST_F(NavigationTest, APathAroundAnObstacleTurnsAtItsCornersOffsetByTheAgentRadius) {
  Ground(-10, 10, -10, 10);
  Obstacle(0, 0, 4, 2);  // x in [-2, 2], z in [-1, 1]
  ASSERT_TRUE(nav.Build());
  NavPath path;
  ASSERT_TRUE(nav.FindPath({-1, 0, -5}, {-1, 0, 5}, NavAreas::All, path));
  EXPECT_EQ(path.Status(), NavPathStatus::Complete);
  // Start, two turns and end. This must be fatal, since the lines below index the corners.
  ASSERT_EQ(path.CornerCount(), 4u);
  EXPECT_THAT(path.Corners()[0], Vec3Near({-1, 0, -5}, Tolerance)) << "start";
  EXPECT_THAT(path.Corners()[1], Vec3Near({-2 - Radius, 0, -1 - Radius}, Tolerance)) << "first turn";
  EXPECT_THAT(path.Corners()[2], Vec3Near({-2 - Radius, 0, 1 + Radius}, Tolerance)) << "second turn";
  EXPECT_THAT(path.Corners()[3], Vec3Near({-1, 0, 5}, Tolerance)) << "end";
}

TEST_F(NavigationTest, AnUnobstructedPathIsItsTwoEnds) {
  Ground(-10, 10, -10, 10);
  ASSERT_TRUE(nav.Build());
  // The target floats 0.3 above the ground, more than the tolerance of 0.25, so the last corner
  // matches only if the end was moved down onto the mesh. Tile borders lie at -3.6 and 2.8, and
  // crossing them must add no corners.
  const NavPath path = Path({-8, 0, -8}, {8, 0.3f, 7});  // across tile borders
  EXPECT_EQ(path.Status(), NavPathStatus::Complete);
  ASSERT_EQ(path.CornerCount(), 2u);
  EXPECT_THAT(path.Corners()[0], Vec3Near({-8, 0, -8}, Tolerance)) << "start";
  EXPECT_THAT(path.Corners()[1], Vec3Near({8, 0, 7}, Tolerance)) << "end on the mesh";
}

// The gap runs from x = -1 to 1, and the agent radius widens it on both sides, so the walkable
// parts end at -1.5 and begin again at 1.5.
TEST_F(NavigationTest, ATargetBeyondAGapGivesAPartialPathEndingOnTheNearSide) {
  Ground(-10, -1, -5, 5, 0, "Near");
  Ground(1, 10, -5, 5, 0, "Far");
  ASSERT_TRUE(nav.Build());
  NavPath path;
  // A partial path still counts as success: the result is true, and the status tells that the
  // target was not reached.
  ASSERT_TRUE(nav.FindPath({-5, 0, 0}, {5, 0, 0}, NavAreas::All, path));
  EXPECT_EQ(path.Status(), NavPathStatus::Partial);
  ASSERT_GE(path.CornerCount(), 2u);
  EXPECT_THAT(path.Corners().front(), Vec3Near({-5, 0, 0}, Tolerance)) << "start";
  EXPECT_THAT(path.Corners().back(), Vec3Near({-1 - Radius, 0, 0}, Tolerance)) << "edge of the near side";
}

TEST_F(NavigationTest, APathWithAnEndOffTheMeshIsInvalidAndReplacesTheOldPath) {
  Ground(-10, -1, -5, 5);
  ASSERT_TRUE(nav.Build());
  // The path has to hold corners first, otherwise the check that the failed query emptied it would
  // prove nothing.
  NavPath path = Path({-5, 0, 0}, {-3, 0, 0});
  ASSERT_EQ(path.CornerCount(), 2u);
  // With no far side here, the target lies 6.5 units from the nearest walkable point at x = -1.5.
  // Compare the gap test, where the target has a mesh of its own and the path is partial.
  EXPECT_FALSE(nav.FindPath({-5, 0, 0}, {5, 0, 0}, NavAreas::All, path));
  EXPECT_EQ(path.Status(), NavPathStatus::Invalid);
  EXPECT_EQ(path.CornerCount(), 0u);
  // A point off the mesh is an ordinary answer and not a misuse, so no error is logged, unlike the
  // bad input further down.
  EXPECT_TRUE(world.LogLines().Texts(LogLevel::Error).empty());
}

TEST_F(NavigationTest, ClearCornersEmptiesThePathAndMakesItInvalid) {
  Ground(-5, 5, -5, 5);
  ASSERT_TRUE(nav.Build());
  NavPath path = Path({-3, 0, 0}, {3, 0, 0});
  ASSERT_EQ(path.Status(), NavPathStatus::Complete);
  path.Clear();
  EXPECT_EQ(path.CornerCount(), 0u);
  EXPECT_EQ(path.Status(), NavPathStatus::Invalid);
}

TEST_F(NavigationTest, SamplingFindsTheNearestPointOnlyWithinTheDistance) {
  Ground(-10, 10, -10, 10);  // walkable to 9.5 after the agent radius
  ASSERT_TRUE(nav.Build());
  struct Case {
    Vec3 point;
    float maxDistance;
    bool found;
    Vec3 expected;
  };
  // The distance counts in three dimensions from the query point. For (12, 0, 12) the nearest
  // corner is (9.5, 0, 9.5), and 2.5 on both axes gives about 3.54, so 3 misses and 4 hits.
  const Case cases[] = {
      {{3, 1, 3}, 2.0f, true, {3, 0, 3}},      // above the mesh
      {{3, 0, 3}, 0.05f, true, {3, 0, 3}},     // on it, with little slack
      {{0, 0, 15}, 5.0f, false, {}},           // 5.5 from the edge
      {{0, 0, 15}, 6.0f, true, {0, 0, 9.5f}},  // nearest point on the edge
      {{12, 0, 12}, 3.0f, false, {}},          // 3.5 diagonally from the corner
      {{12, 0, 12}, 4.0f, true, {9.5f, 0, 9.5f}},
      {{0, -6, 0}, 5.0f, false, {}},  // far below
  };
  for (const Case& c : cases) {
    NavPoint hit;
    const std::string what = "sample at (" + std::to_string(c.point.x) + ", " + std::to_string(c.point.y) + ", " +
                             std::to_string(c.point.z) + ") within " + std::to_string(c.maxDistance);
    ASSERT_EQ(nav.NearestPoint(c.point, c.maxDistance, NavAreas::All, hit), c.found) << what;
    EXPECT_EQ(hit.found, c.found) << what;
    // A miss has no position, distance or mask to compare.
    if (!c.found) continue;
    EXPECT_THAT(hit.position, Vec3Near(c.expected, Tolerance)) << what;
    // Recomputed from the returned position, so the reported distance must belong to the snapped
    // point and include the height: 1 for the sample one unit above the mesh.
    EXPECT_NEAR(hit.distance, glm::length(hit.position - c.point), 1e-4f) << what;
    EXPECT_LE(hit.distance, c.maxDistance) << what;
    // Ground uses area 0 by default, and the mask of a hit is the bit of its area: 1 << 0 is 1.
    EXPECT_EQ(hit.mask, 1) << what;
    NavPoint again;
    // A returned point must be on the mesh exactly enough to be found again with no distance
    // allowed, and must come back unchanged. This also fixes 0 as a valid maxDistance.
    ASSERT_TRUE(nav.NearestPoint(hit.position, 0, NavAreas::All, again)) << what;
    EXPECT_EQ(again.position, hit.position) << what;
  }
}

TEST_F(NavigationTest, AreaMasksExcludeAreasFromNearestPointsAndPaths) {
  // The three strips touch at x = -1 and x = 1, so they form one connected surface whose middle
  // part differs in area alone.
  Ground(-10, -1, -5, 5, 0, "West");
  Ground(-1, 1, -5, 5, 3, "Swamp");
  Ground(1, 10, -5, 5, 0, "East");
  ASSERT_TRUE(nav.Build());
  constexpr std::int32_t ground = 1 << 0, swamp = 1 << 3;

  NavPoint hit;
  ASSERT_TRUE(nav.NearestPoint({0, 0, 0}, 1, NavAreas::All, hit));
  EXPECT_EQ(hit.mask, swamp);
  // Starting at x = -0.2 avoids a tie: the west strip is 0.8 away and the east strip 1.2.
  ASSERT_TRUE(nav.NearestPoint({-0.2f, 0, 0}, 3, ground, hit));
  EXPECT_EQ(hit.mask, ground);
  // The border between two walkable areas is not a wall, so the hit lies at -1 itself and not an
  // agent radius before it.
  EXPECT_NEAR(hit.position.x, -1.0f, Tolerance);
  // From x = -5 the swamp begins 4 units away, beyond the 3 allowed.
  EXPECT_FALSE(nav.NearestPoint({-5, 0, 0}, 3, swamp, hit));
  EXPECT_FALSE(nav.NearestPoint({0, 0, 0}, 3, 1 << 5, hit));  // an area no source uses

  NavPath path = Path({-5, 0, 0}, {5, 0, 0});
  EXPECT_EQ(path.Status(), NavPathStatus::Complete);
  EXPECT_EQ(path.CornerCount(), 2u);
  // With the swamp masked out, nothing joins west and east, so the path stops at the border
  // although the mesh itself is continuous.
  path = Path({-5, 0, 0}, {5, 0, 0}, ground);
  EXPECT_EQ(path.Status(), NavPathStatus::Partial);
  // Guards the call to back() below, which is undefined on an empty list.
  ASSERT_FALSE(path.Corners().empty());
  EXPECT_NEAR(path.Corners().back().x, -1.0f, Tolerance);
}

TEST_F(NavigationTest, AnExpensiveAreaIsWalkedAroundWhenThereIsAWayAround) {
  Ground(-10, 10, -10, 10, 0);
  // The mud ends at z = 6 and the ground is walkable to 9.5, which leaves a passage in the north.
  // In the south both reach z = -10, so there is no way round on that side.
  Ground(-1, 1, -10, 6, 2, "Mud");  // laid over the ground, a band open at z > 6
  ASSERT_TRUE(nav.Build());
  EXPECT_EQ(Path({-5, 0, 0}, {5, 0, 0}).CornerCount(), 2u);
  // The cost takes effect without another Build. Straight across, the 2 units of mud now cost 100
  // and the 8 units of ground about 8. Round the end at z = 6 the way is about 7.2 + 2 + 7.2, or
  // 16.4, so the detour wins.
  ASSERT_TRUE(nav.SetAreaCost(2, 50.0f));
  const NavPath around = Path({-5, 0, 0}, {5, 0, 0});
  EXPECT_EQ(around.Status(), NavPathStatus::Complete);
  // Starts below every z on the ground, so the first corner replaces it.
  float northmost = -100;
  for (const Vec3& c : around.Corners()) northmost = std::max(northmost, c.z);
  EXPECT_NEAR(northmost, 6.0f, Tolerance) << "round the open end of the mud";
  EXPECT_FALSE(nav.SetAreaCost(2, 0.5f));
  EXPECT_FALSE(nav.SetAreaCost(40, 2.0f));
  // Both refused calls, one for the cost of 0.5 and one for area 40, must leave the earlier cost
  // in place.
  EXPECT_EQ(nav.AreaCost(2), 50.0f);
}

TEST_F(NavigationTest, RebuildingAfterMovingAnObstacleChangesThePath) {
  Ground(-10, 10, -10, 10);
  // The west end of the wall meets the ground's edge at x = -10, so no passage is left there.
  NavMeshSource& wall = Obstacle(-2, 0, 16, 1);  // x in [-10, 6]: the way through is east
  ASSERT_TRUE(nav.Build());
  // The corners that pass the wall's end, on whichever side it leaves open.
  auto passing = [&]() {
    std::vector<Vec3> out;
    // The path is searched afresh on each call, so the same lambda shows what the current mesh
    // gives before and after a rebuild.
    const NavPath path = Path({0, 0, -5}, {0, 0, 5});
    // The limit is 1 + 0.5 + 0.25 = 1.75. The turns lie near z = -1 and 1 and are kept, while the
    // ends at z = -5 and 5 are dropped.
    for (const Vec3& c : path.Corners())
      if (std::abs(c.z) < 1.0f + Radius + Tolerance) out.push_back(c);
    return out;
  };
  const std::vector<Vec3> east = passing();
  ASSERT_EQ(east.size(), 2u);
  EXPECT_THAT(east[0], Vec3Near({6 + Radius, 0, -0.5f - Radius}, Tolerance)) << "east, before the wall";
  EXPECT_THAT(east[1], Vec3Near({6 + Radius, 0, 0.5f + Radius}, Tolerance)) << "east, after the wall";

  wall.GetTransform().SetPosition({2, 1, 0});  // x in [-6, 10]: now west
  // Compared exactly and without a tolerance: the same query on an unchanged mesh has to give the
  // same corners.
  EXPECT_EQ(passing(), east) << "the mesh only changes on Build";
  ASSERT_TRUE(nav.Build());
  const std::vector<Vec3> west = passing();
  ASSERT_EQ(west.size(), 2u);
  EXPECT_THAT(west[0], Vec3Near({-6 - Radius, 0, -0.5f - Radius}, Tolerance)) << "west, before the wall";
  EXPECT_THAT(west[1], Vec3Near({-6 - Radius, 0, 0.5f + Radius}, Tolerance)) << "west, after the wall";
}

TEST_F(NavigationTest, RebuildingAnAreaFollowsAMovedObstacleAndLeavesTheRestAlone) {
  Ground(-10, 10, -10, 10);
  NavMeshSource& rock = Obstacle(-5, -5, 2, 2);
  Obstacle(5, 5, 2, 2, "Far rock");
  ASSERT_TRUE(nav.Build());
  NavPoint hit;
  // A place counts as blocked when nothing walkable lies within 0.3 of it. Grown by the radius, a
  // 2 x 2 rock blocks 1.5 units from its centre to each side, so its centre is well beyond that
  // reach. The shared hit is just scratch space here.
  auto blocked = [&](const Vec3& p) { return !nav.NearestPoint(p, 0.3f, NavAreas::All, hit); };
  ASSERT_TRUE(blocked({-5, 0, -5}));

  // Bounds takes a centre and half extents, so this box runs from -6 to -4 in x and z, which is
  // the rock's old footprint.
  const Bounds before{{-5, 0, -5}, {1, 1, 1}};
  rock.GetTransform().SetPosition({-5, 1, 3});
  // Moved too, but within tiles the two areas do not reach.
  world.App().Find("Far rock")->GetTransform().SetPosition({8, 1, -8});
  // A moved obstacle needs both places rebuilt: this call frees the old one and the next blocks
  // the new one. With one of them left out, the mesh would keep a ghost of the rock or let paths
  // run through it.
  ASSERT_TRUE(nav.RebuildArea(before));
  ASSERT_TRUE(nav.RebuildArea({{-5, 0, 3}, {1, 1, 1}}));
  EXPECT_FALSE(blocked({-5, 0, -5})) << "the old place is free";
  EXPECT_TRUE(blocked({-5, 0, 3})) << "the new place is blocked";
  // The far rock has left this place, but its tiles begin at x = 2.8 while both rebuilt boxes end
  // at x = -4. The mesh therefore still shows the old position here and nothing at the new one.
  EXPECT_TRUE(blocked({5, 0, 5})) << "tiles away from the areas keep what they had";
  EXPECT_FALSE(blocked({8, 0, -8}));
  // The report counts the tiles of the whole mesh after an area rebuild, not just those that were
  // built again.
  EXPECT_EQ(nav.LastReport().tileCount, 16);
}

TEST_F(NavigationTest, RebuildingAnAreaBeyondTheFirstBoundsAddsTiles) {
  Ground(-10, 10, -10, 10);
  ASSERT_TRUE(nav.Build());
  // It shares the edge at x = 10 with the first ground, so the two surfaces join without a gap for
  // the agent radius.
  NavMeshSource& extra = Ground(10, 30, -10, 10, 0, "Next chunk");
  ASSERT_TRUE(nav.RebuildArea({{20, 0, 0}, {10, 1, 10}}));
  // The sources now span 40 units in x, and 40 / 6.4 is 6.25, so seven columns are needed. With
  // four rows in z that makes 28.
  EXPECT_EQ(nav.LastReport().tileCount, 28);  // tiles 6.4 wide from x = -10 reach x = 34.8
  const NavPath path = Path({-5, 0, 0}, {25, 0, 0});
  EXPECT_EQ(path.Status(), NavPathStatus::Complete);
  EXPECT_EQ(path.CornerCount(), 2u);

  extra.Owner().SetActive(false);
  ASSERT_TRUE(nav.RebuildArea({{20, 0, 0}, {10, 1, 10}}));
  // Tiles that end up with nothing walkable are removed again, which brings the count back to the
  // first 4 x 4.
  EXPECT_EQ(nav.LastReport().tileCount, 16);
  EXPECT_EQ(Path({-5, 0, 0}, {25, 0, 0}).Status(), NavPathStatus::Invalid);
}

TEST_F(NavigationTest, RebuildAreaRefusesABrokenBoxAndBuildsEverythingWhenItMust) {
  Ground(-10, 10, -10, 10);
  // An area rebuild before the first Build falls back to building everything and reports success.
  EXPECT_TRUE(nav.RebuildArea({{0, 0, 0}, {1, 1, 1}}));  // no mesh yet
  EXPECT_TRUE(world.LogLines().Contains("there is no navigation mesh yet, so all of it is built"));
  ASSERT_TRUE(nav.HasMesh());

  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(nav.RebuildArea({{nan, 0, 0}, {1, 1, 1}}));
  // A half extent below 0 is refused just as a NaN centre is.
  EXPECT_FALSE(nav.RebuildArea({{0, 0, 0}, {-1, 1, 1}}));
  EXPECT_EQ(world.LogLines().Count("is not a valid box; nothing is rebuilt"), 2u);
  EXPECT_TRUE(nav.HasMesh());

  // The numbers are finite, so the box is valid, but it covers far more tiles than exist. The
  // service then builds everything, and the count of 16 below shows that the tiles follow the
  // sources and not the box.
  EXPECT_TRUE(nav.RebuildArea({{0, 0, 0}, {1e30f, 1, 1e30f}}));
  EXPECT_TRUE(world.LogLines().Contains("spans more tiles than the mesh holds"));
  EXPECT_EQ(nav.LastReport().tileCount, 16);
}

TEST_F(NavigationTest, ListenersHearEveryChangeOfTheMeshWithTheTilesRebuilt) {
  std::vector<NavMeshChange> heard;
  // Kept in a variable because RemoveChangeListener needs the same listener again at the end.
  const auto listener = NavigationWorld::ChangeListener::From([&](const NavMeshChange& c) { heard.push_back(c); });
  nav.AddChangeListener(listener);
  NavMeshSource& ground = Ground(-10, 10, -10, 10);
  Obstacle(-5, -5, 2, 2);

  ASSERT_TRUE(nav.Build());
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_TRUE(heard[0].whole);
  EXPECT_TRUE(heard[0].hasMesh);
  // A change of the whole mesh touches every point, even one far outside the ground.
  EXPECT_TRUE(heard[0].Touches({1000, 0, 1000}));

  // Tiles are 6.4 units wide from x = z = -10: the box touches the second and third tile
  // on each axis, and their borders reach into the neighbours, so the change is larger.
  ASSERT_TRUE(nav.RebuildArea({{-2, 0, -2}, {1, 1, 1}}));
  ASSERT_EQ(heard.size(), 2u);
  // This refers into heard, and another notification may reallocate the vector, so it must not be
  // used after the next successful change.
  const NavMeshChange& area = heard[1];
  EXPECT_FALSE(area.whole);
  EXPECT_TRUE(area.hasMesh);
  EXPECT_TRUE(area.Touches({-2, 0, -2}));
  EXPECT_TRUE(area.Touches({-2, 50, -2})) << "heights do not matter";
  // The reported area has to cover at least the requested box, which runs from -3 to -1.
  EXPECT_LE(area.area.Min().x, -3.0f);
  EXPECT_GE(area.area.Max().x, -1.0f);
  EXPECT_FALSE(area.Touches({9.5f, 0, 9.5f}));
  // The margin widens the area on its sides: the same point is outside without it and inside with
  // 20.
  EXPECT_TRUE(area.Touches({9.5f, 0, 9.5f}, 20.0f)) << "within the margin";
  // Testing the two ends alone would miss this walk, so a path that merely passes through a
  // changed area needs Crosses and not Touches.
  EXPECT_TRUE(area.Crosses({-2, 0, -40}, {-2, 0, 40})) << "a walk through it, both ends outside";
  EXPECT_FALSE(area.Crosses({9.5f, 0, -40}, {9.5f, 0, 40}));
  EXPECT_EQ(nav.ChangeCount(), 2u);

  // A rebuild that fails part-way changes nothing and says nothing.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(nav.RebuildArea({{nan, 0, 0}, {1, 1, 1}}));
  // The refused box changed no tile, so nobody is told.
  EXPECT_EQ(heard.size(), 2u);

  ground.Owner().SetActive(false);
  // A Build that fails can still be a change: the old mesh is gone, so listeners are told with
  // hasMesh false.
  EXPECT_FALSE(nav.Build());
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_TRUE(heard[2].whole);
  EXPECT_FALSE(heard[2].hasMesh) << "the mesh was dropped";
  nav.Clear();
  EXPECT_EQ(heard.size(), 3u) << "clearing no mesh changes nothing";

  EXPECT_TRUE(nav.RemoveChangeListener(listener));
  ground.Owner().SetActive(true);
  ASSERT_TRUE(nav.Build());
  // This Build did change the mesh, so the unchanged count proves that the listener was really
  // removed.
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(nav.ChangeListenerCount(), 0u);
}

TEST_F(NavigationTest, AListenerThatThrowsIsReportedAndTheOthersStillHear) {
  int heard = 0;
  // The throwing listener is added first, so the second one is reached only if the exception was
  // caught between the two.
  nav.AddChangeListener(NavigationWorld::ChangeListener::From(
      [](const NavMeshChange&) { throw std::runtime_error("the path could not be renewed"); }));
  nav.AddChangeListener(NavigationWorld::ChangeListener::From([&](const NavMeshChange&) { ++heard; }));
  Ground(-5, 5, -5, 5);
  EXPECT_TRUE(nav.Build());
  EXPECT_EQ(heard, 1);
  // The number in the message is the place in the order of adding, counted from 0.
  EXPECT_TRUE(world.LogLines().Contains("listener 0 of the mesh changes failed: the path could not be renewed"));
  EXPECT_TRUE(nav.HasMesh());
}

TEST_F(NavigationTest, MeshSourcesAreTakenInTheirWorldPose) {
  // The source is given a raw pointer, so this owner has to live until the build is done.
  auto plane = Mesh::Plane({10, 10});
  SceneObject& o = world.Create("Platform");
  o.GetTransform().SetPosition({100, 5, 0});
  o.GetTransform().SetLocalScale({2, 1, 1});  // 20 x 10
  auto& source = o.AddComponent<NavMeshSource>();
  source.shape = NavMeshSourceShape::Mesh;
  source.mesh = plane.get();
  ASSERT_TRUE(nav.Build());
  NavPoint hit;
  // The platform spans x from 90 to 110. Without the scale it would end at 105, so a hit at 108
  // shows that the scale is applied as well as the position.
  ASSERT_TRUE(nav.NearestPoint({108, 5, 0}, 0.5f, NavAreas::All, hit));
  EXPECT_NEAR(hit.position.y, 5.0f, Tolerance);
  EXPECT_FALSE(nav.NearestPoint({0, 0, 0}, 10, NavAreas::All, hit));
}

TEST_F(NavigationTest, ARotatedObstacleBlocksItsTurnedFootprint) {
  Ground(-10, 10, -10, 10);
  // Turned by 45 degrees, its half diagonal of 1.41 points along the axes. An unturned box would
  // block 1.5 along x and leave 1.9 free, so the four samples tell the two footprints apart.
  NavMeshSource& box = Obstacle(0, 0, 2, 2);
  box.GetTransform().SetEulerAngles({0, 45, 0});  // corners on the axes at 1.41
  ASSERT_TRUE(nav.Build());
  NavPoint hit;
  // The corner on +x, grown by the radius along both sides, reaches 1.41 + 0.71.
  EXPECT_FALSE(nav.NearestPoint({1.9f, 0, 0}, 0.1f, NavAreas::All, hit));
  EXPECT_TRUE(nav.NearestPoint({2.4f, 0, 0}, 0.1f, NavAreas::All, hit));
  // Beside a face it ends at 1 + the radius along the diagonal, at (1.06, 0, 1.06).
  EXPECT_FALSE(nav.NearestPoint({0.9f, 0, 0.9f}, 0.1f, NavAreas::All, hit));
  // Unturned, the grown box would reach 1.5 on both axes and block this point.
  EXPECT_TRUE(nav.NearestPoint({1.2f, 0, 1.2f}, 0.1f, NavAreas::All, hit));
}

TEST_F(NavigationTest, SolidMeshObstaclesAreKeptAnAgentRadiusAway) {
  Ground(-10, 10, -10, 10);
  auto rock = Mesh::Box({2, 2, 2});
  SceneObject& o = world.Create("Rock");
  o.GetTransform().SetPosition({0, 1, 0});
  auto& source = o.AddComponent<NavMeshSource>();
  source.shape = NavMeshSourceShape::Mesh;
  source.mesh = rock.get();
  source.walkable = false;
  ASSERT_TRUE(nav.Build());
  NavPoint hit;
  // The top of the rock is flat at y = 2 and would be walkable as a surface, so an obstacle mesh
  // must not offer its own faces.
  EXPECT_FALSE(nav.NearestPoint({0, 2, 0}, 0.5f, NavAreas::All, hit)) << "nothing on top of it";
  ASSERT_TRUE(nav.NearestPoint({0, 0, 0}, 3, NavAreas::All, hit));
  // From the centre the four sides are equally near, so the hit may lie on any of them. Taking the
  // larger of the two coordinates accepts each one.
  EXPECT_NEAR(std::max(std::abs(hit.position.x), std::abs(hit.position.z)), 1 + Radius, Tolerance);
}

TEST_F(NavigationTest, ARayTestStopsAtTheObstacleAndPassesWhereTheWayIsClear) {
  Ground(-10, 10, -10, 10);
  Obstacle(0, 0, 4, 2);
  ASSERT_TRUE(nav.Build());
  NavPoint hit;
  // The result tells that the test could run, and hit.found tells whether something stopped it. A
  // clear way therefore gives true with found false.
  ASSERT_TRUE(nav.RayTest({-5, 0, 0}, {5, 0, 0}, NavAreas::All, hit));
  EXPECT_TRUE(hit.found);
  EXPECT_NEAR(hit.position.x, -2 - Radius, Tolerance);
  // The normal points back towards the side the ray came from.
  EXPECT_NEAR(hit.normal.x, -1.0f, 0.01f);
  ASSERT_TRUE(nav.RayTest({-5, 0, 5}, {5, 0, 5}, NavAreas::All, hit));
  EXPECT_FALSE(hit.found);
  EXPECT_THAT(hit.position, Vec3Near({5, 0, 5}, 1e-4f)) << "reaches the target";
}

TEST_F(NavigationTest, DistanceToWallMeasuresToTheNearestBoundary) {
  Ground(-10, 10, -10, 10);
  ASSERT_TRUE(nav.Build());
  NavPoint hit;
  ASSERT_TRUE(nav.DistanceToWall({1, 0, 8}, NavAreas::All, hit));
  EXPECT_TRUE(hit.found);
  // The boundary is at z = 9.5, 1.5 from the point, while the nearest one in x is 8.5 away. The
  // normal points into the walkable side.
  EXPECT_NEAR(hit.distance, 1.5f, Tolerance);
  EXPECT_NEAR(hit.position.z, 9.5f, Tolerance);
  EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);
}

// Every query refuses bad input the same way: one error line naming the method and the
// caller, a false result, and outputs left as they were.
TEST_F(NavigationTest, BadQueriesLogAnErrorNamingTheCallerAndChangeNothing) {
  SceneObject& victim = world.Create("Victim");
  // A Transform is a component too, which is why the messages below must read "Transform on
  // 'Victim'".
  const Component* caller = &victim.GetTransform();
  const float nan = std::numeric_limits<float>::quiet_NaN();

  struct Case {
    const char* name;
    bool withMesh;
    Vec3 a;
    Vec3 b;
    float distance;
    const char* message;
  };
  // The cases without a mesh must stay first: the mesh is built at the first case that wants one
  // and is kept from then on.
  const Case cases[] = {
      {"NearestPoint", false, {0, 0, 0}, {}, 1, "there is no navigation mesh"},
      {"FindPath", false, {0, 0, 0}, {1, 0, 0}, 0, "there is no navigation mesh"},
      {"RayTest", false, {0, 0, 0}, {1, 0, 0}, 0, "there is no navigation mesh"},
      {"DistanceToWall", false, {0, 0, 0}, {}, 0, "there is no navigation mesh"},
      {"NearestPoint", true, {nan, 0, 0}, {}, 1, "the point is not a finite point (nan, 0, 0)"},
      {"NearestPoint", true, {0, 0, 0}, {}, -1, "maxDistance must be a finite value of 0 or more"},
      {"NearestPoint", true, {0, 0, 0}, {}, nan, "maxDistance must be a finite value of 0 or more"},
      {"FindPath", true, {0, 0, 0}, {0, nan, 0}, 0, "the target is not a finite point"},
      {"FindPath", true, {0, std::numeric_limits<float>::infinity(), 0}, {1, 0, 0}, 0, "the source is not"},
      {"RayTest", true, {nan, 0, 0}, {1, 0, 0}, 0, "the source is not a finite point"},
      {"DistanceToWall", true, {0, 0, nan}, {}, 0, "the point is not a finite point"},
  };
  NavMeshSource* ground = nullptr;
  for (const Case& c : cases) {
    if (c.withMesh && !ground) {
      ground = &Ground(-5, 5, -5, 5);
      ASSERT_TRUE(nav.Build());
    }
    world.LogLines().Clear();
    NavPoint hit;
    // A value no query here would return, so that any write to the output shows.
    hit.position = {7, 7, 7};
    NavPath path = Path({-4, 0, 0}, {-2, 0, 0});  // empty without a mesh
    // Without a mesh the helper path above logs an error of its own, which would spoil the count
    // of exactly one below.
    world.LogLines().Clear();
    const std::size_t corners = path.CornerCount();
    const NavPathStatus status = path.Status();
    // Starts as true, so a name that matches none of the four calls fails the check instead of
    // passing unnoticed.
    bool result = true;
    const std::string method = c.name;
    if (method == "NearestPoint") result = nav.NearestPoint(c.a, c.distance, NavAreas::All, hit, caller);
    if (method == "FindPath") result = nav.FindPath(c.a, c.b, NavAreas::All, path, caller);
    if (method == "RayTest") result = nav.RayTest(c.a, c.b, NavAreas::All, hit, caller);
    if (method == "DistanceToWall") result = nav.DistanceToWall(c.a, NavAreas::All, hit, caller);

    const std::string what = method + ": " + c.message;
    EXPECT_FALSE(result) << what;
    const auto errors = world.LogLines().Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << what;
    EXPECT_NE(errors[0].find("NavigationWorld." + method + " (for "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Transform on 'Victim'): "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    EXPECT_EQ(hit.position, Vec3(7, 7, 7)) << what;
    EXPECT_EQ(path.CornerCount(), corners) << what;
    EXPECT_EQ(path.Status(), status) << what;
  }
  EXPECT_TRUE(nav.HasMesh());
}

TEST_F(NavigationTest, SettingsThatCannotBuildAreRefusedAndTheOldOnesKept) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since none of the lambdas captures anything.
    void (*spoil)(NavBuildSettings&);
  };
  const Case cases[] = {
      {"cellSize", [](NavBuildSettings& s) { s.cellSize = 0; }},
      {"agentHeight", [](NavBuildSettings& s) { s.agentHeight = -1; }},
      {"agentRadius", [](NavBuildSettings& s) { s.agentRadius = std::numeric_limits<float>::quiet_NaN(); }},
      {"maxSlope", [](NavBuildSettings& s) { s.maxSlope = 90; }},
      {"tileSize", [](NavBuildSettings& s) { s.tileSize = 4; }},
      {"queryExtents.y", [](NavBuildSettings& s) { s.queryExtents.y = 0; }},
  };
  for (const Case& c : cases) {
    // Each case starts from the accepted settings, so the one spoiled field is the sole reason for
    // a refusal.
    NavBuildSettings s = nav.Settings();
    c.spoil(s);
    world.LogLines().Clear();
    EXPECT_FALSE(nav.SetSettings(s)) << c.name;
    // The case name doubles as the text to look for: the log has to name the offending field.
    EXPECT_TRUE(world.LogLines().Contains(c.name)) << c.name;
    // 0.1 and 64 come from the fixture, and both fields are among those the cases spoil.
    EXPECT_EQ(nav.Settings().cellSize, 0.1f);
    EXPECT_EQ(nav.Settings().tileSize, 64);
  }
}

}  // namespace
}  // namespace Vorn::Engine

// The victim pool: how many victims of each kind it makes and where it scatters them, when
// it recycles one and where it puts it back, eaten victims restored, placements kept on the
// navigation mesh, and the settings it warns about. Recycling is driven through the pool's
// graph handler where a graph would drive it.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/components/StartHandler.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/runtime/SceneObject.h"
#include "game/brumo/VictimPool.h"
#include "game/brumo/components/RegenerateComponent.h"
#include "game/brumo/components/VictimPoolHandler.h"
#include "game/brumo/components/VictimPoolReport.h"
#include "modules/pathfinding/components/PathComponent.h"
#include "support/Graph.h"
#include "support/TestNodes.h"
#include "support/World.h"

namespace Game::Brumo {
namespace {

using Vorn::Engine::SceneObject;
using Vorn::Engine::Vec3;
using Vorn::Testing::GraphBuilder;

// Measures distance as seen from above: y is left out, so (3, 7, 4) lies 5 from the origin.
float Ground(const Vec3& a, const Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// Holds the victim templates and the pool under test. The pool belongs to the scene object it was
// added to, so `pool` is just a view of it. It stays null until a test calls MakePool or sets it,
// and Victims() may not be called before that.
class Pool : public Vorn::Testing::WorldTest {
 protected:
  // A victim template: a graph with the parts the pool reaches for.
  std::unique_ptr<SceneObject> Kind(const std::string& name) {
    // The finished template is handed over as a unique_ptr. The pool's settings take plain
    // pointers to it, so whoever calls this has to keep it alive while the pool may still copy
    // from it.
    GraphBuilder g(name);
    g.Component<Components::RegenerateComponent>();
    g.Component<Vorn::Pathfinding::Components::PathComponent>();
    return g.Release();
  }
  VictimPool& MakePool(const Vec3& offset = Vec3(0.0f)) {
    // This pool has no handler beside it, so nothing drives it: a test using MakePool calls
    // InitPool and UpdatePool itself and decides exactly how many passes run.
    pool = &world.Create("Level").AddComponent<VictimPool>();
    pool->offset = offset;
    return *pool;
  }
  std::vector<SceneObject*> Victims() const {
    std::vector<SceneObject*> out;
    // Keeps the order of Spawned(), so index i here and index i there are the same victim. The
    // tests rely on this to place victims one by one.
    for (const auto& spawned : pool->Spawned()) out.push_back(&spawned.transform->Owner());
    return out;
  }
  void Floor(float minX, float maxX, float minZ, float maxZ) {
    SceneObject& o = world.Create("Floor");
    // The slab is one unit thick and centred half a unit down, which puts its top at y 0. Floor(2,
    // 40, -40, 40) gives a centre of (21, -0.5, 0) and a size of (38, 1, 80).
    o.GetTransform().SetPosition({(minX + maxX) * 0.5f, -0.5f, (minZ + maxZ) * 0.5f});
    // Adds a source for the mesh but does not build it. A test has to call Build afterwards, or
    // the pool finds no mesh to keep to.
    o.AddComponent<Vorn::Engine::NavMeshSource>().size = {maxX - minX, 1.0f, maxZ - minZ};
  }

  VictimPool* pool = nullptr;
  // The templates are made once per test and never spawned themselves; tests pass them to the pool
  // through get().
  std::unique_ptr<SceneObject> mouse = Kind("Mouse"), frog = Kind("Frog");
};

TEST_F(Pool, InitMakesEachKindsCountInOrderAtTheSceneRoot) {
  MakePool();
  // Each entry reads prefab, count, spawnDistance, despawnDistance. The counts 3, 0, -2 and 2 must
  // give five victims: zero and negative counts make none and do not disturb the entries after
  // them.
  pool->victims = {{mouse.get(), 3, 10, 20}, {frog.get(), 0, 10, 20}, {frog.get(), -2, 10, 20}, {frog.get(), 2, 5, 9}};
  pool->InitPool({0, 0, 0});
  ASSERT_EQ(pool->Spawned().size(), 5u);
  // idx is the entry's position in `victims`, not a running number of the kinds that produced
  // something. The two frogs therefore carry 3, although entries 1 and 2 made nothing.
  const std::vector<int> kinds = {0, 0, 0, 3, 3};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(pool->Spawned()[i].idx, kinds[i]);
    SceneObject& victim = pool->Spawned()[i].transform->Owner();
    EXPECT_EQ(victim.Parent(), nullptr) << "at the scene root";
    EXPECT_TRUE(victim.IsLive());
    EXPECT_EQ(victim.Name(), i < 3 ? "Mouse" : "Frog");
  }
  // A second call must neither add victims nor replace the first five; it leaves a log line
  // instead.
  pool->InitPool({0, 0, 0});
  EXPECT_EQ(pool->Spawned().size(), 5u);
  EXPECT_TRUE(world.LogLines().Contains("the pool was made already; InitPool is ignored"));
}

TEST_F(Pool, VictimsAreScatteredOnTheGroundInsideTheEllipseAroundTheOffsetCentre) {
  MakePool({4, 7, -2});
  pool->victims = {{mouse.get(), 200, 10, 30}};
  pool->InitPool({10, 3, 10});
  // The centre is the position given to InitPool plus the offset: 10 + 4 = 14 in x and 10 - 2 = 8
  // in z. Both heights, 3 and 7, are ignored.
  const Vec3 c(14, 0, 8);
  // The spawn distance of 10 is split by the weights 0.6 in x and 1 in z, divided by their length
  // sqrt(0.36 + 1) = 1.166. That leaves half axes of about 5.14 and 8.57.
  const float ax = 10 * 0.6f / std::sqrt(1.36f), az = 10 * 1.0f / std::sqrt(1.36f);
  float widest = 0, deepest = 0;
  for (SceneObject* victim : Victims()) {
    const Vec3 p = victim->GetTransform().Position();
    EXPECT_EQ(p.y, 0.0f);
    // Dividing by the half axes turns the ellipse into a unit circle, so one comparison with 1
    // covers every direction. The small extra allowance absorbs float rounding at the rim.
    const float dx = (p.x - c.x) / ax, dz = (p.z - c.z) / az;
    EXPECT_LE(dx * dx + dz * dz, 1.0f + 1e-4f);
    widest = std::max(widest, std::abs(p.x - c.x));
    deepest = std::max(deepest, std::abs(p.z - c.z));
  }
  // Without lower bounds, victims piled up at the centre would pass too. Among 200 of them the
  // farthest must get beyond about 4.12 in x and 6.86 in z.
  EXPECT_GT(widest, 0.8f * ax);
  EXPECT_GT(deepest, 0.8f * az);
  EXPECT_GT(deepest, widest) << "longer along z";
}

TEST_F(Pool, OnlyAVictimBeyondTheDespawnDistanceIsPutBackOnTheRing) {
  GraphBuilder g("Level");
  // The pool sits on the graph's own object here instead of coming from MakePool, because the
  // handler needs its pool and player before the graph is spawned.
  pool = &g.Object().AddComponent<VictimPool>();
  auto& handler = g.Component<Components::VictimPoolHandler>();
  handler.victimPool = pool;
  SceneObject& creature = world.Create("Creature");
  handler.player = &creature.GetTransform();
  auto& start = g.Component<Vorn::Core::Components::StartHandler>();
  GraphBuilder::Connect(start.OnStart, handler.Init);
  auto& initialized = g.Action<Vorn::Testing::Recorder>();
  GraphBuilder::Connect(handler.Initialized, initialized.Execute);
  pool->victims = {{mouse.get(), 3, 10, 20}};
  world.Spawn(g.Release());
  // OnStart fires during this step and runs Init, which makes the victims. Before it there is
  // nothing in the pool to index.
  world.Step(1);
  ASSERT_EQ(initialized.count, 1);
  std::vector<SceneObject*> victims = Victims();
  ASSERT_EQ(victims.size(), 3u);

  // One exactly at the despawn distance, one just beyond, one near.
  victims[0]->GetTransform().SetPosition({0, 0, 20});
  // A hundredth past the limit of 20, while victims[0] sits on it exactly. The pair tells "beyond"
  // from "at or beyond".
  victims[1]->GetTransform().SetPosition({0, 0, -20.01f});
  victims[2]->GetTransform().SetPosition({3, 0, 3});
  auto* path = victims[1]->GetComponent<Vorn::Pathfinding::Components::PathComponent>();
  // Gives the path a state worth clearing; with the default values the checks after the recycle
  // would prove nothing.
  path->currentCorner = 4;
  path->forwardPath = true;
  // UpdatePool is not connected to an update event in this graph, so each Invoke is exactly one
  // pass and the recycle count can be checked to the unit.
  handler.UpdatePool.Invoke();
  EXPECT_EQ(victims[0]->GetTransform().Position(), Vec3(0, 0, 20)) << "strictly beyond is needed";
  EXPECT_EQ(victims[2]->GetTransform().Position(), Vec3(3, 0, 3));
  const Vec3 back = victims[1]->GetTransform().Position();
  // A recycled victim lands at the full spawn distance of 10 in any direction, unlike the first
  // scatter, which fills a narrower ellipse.
  EXPECT_NEAR(Ground(back, {0, 0, 0}), 10.0f, 1e-3f) << "on the spawn ring";
  EXPECT_EQ(back.y, 0.0f);
  EXPECT_EQ(path->currentCorner, 0) << "its old path is dropped";
  EXPECT_FALSE(path->forwardPath);
  EXPECT_EQ(pool->RecycledCount(), 1);

  // The ring follows the creature; a few hundred recycles lean towards the z axis.
  creature.GetTransform().SetPosition({100, 0, 0});
  float alongZ = 0, alongX = 0;
  for (int i = 0; i < 300; ++i) {
    // With the creature at x 100 this is 200 away, far beyond 20, so each pass has to recycle this
    // victim again and yields one fresh sample of the ring.
    victims[2]->GetTransform().SetPosition({-100, 0, 0});
    handler.UpdatePool.Invoke();
    const Vec3 p = victims[2]->GetTransform().Position();
    ASSERT_NEAR(Ground(p, {100, 0, 0}), 10.0f, 1e-3f);
    alongZ += std::abs(p.z);
    alongX += std::abs(p.x - 100);
  }
  // Directions spread evenly would make the two sums about equal. Asking for a fifth more along z
  // shows the lean while leaving room for chance over 300 samples.
  EXPECT_GT(alongZ, alongX * 1.2f);
}

TEST_F(Pool, AnEatenVictimIsRestoredOnlyWhenItIsRecycled) {
  MakePool();
  pool->victims = {{mouse.get(), 2, 10, 20}};
  pool->InitPool({0, 0, 0});
  std::vector<SceneObject*> victims = Victims();
  int regenerated = 0;
  for (SceneObject* victim : victims) {
    // Listeners go on each spawned copy, not on the template, so a call can be traced to the
    // victim it restores. The counter is captured by reference and outlives the update below.
    auto* regenerate = victim->GetComponent<Components::RegenerateComponent>();
    // The victim's graph brings it back when told to; here a listener does.
    regenerate->Regenerate.AddListener(Vorn::Engine::Callback::From([&regenerated, victim] {
      ++regenerated;
      victim->SetActive(true);
    }));
    victim->SetActive(false);
  }
  // 19 and 21 lie on either side of the despawn distance of 20, so distance alone decides which of
  // the two inactive victims is restored.
  victims[0]->GetTransform().SetPosition({0, 0, 19});
  victims[1]->GetTransform().SetPosition({0, 0, 21});
  pool->UpdatePool({0, 0, 0});
  EXPECT_FALSE(victims[0]->ActiveSelf()) << "eaten within the despawn distance: it stays eaten";
  EXPECT_TRUE(victims[1]->ActiveSelf());
  EXPECT_EQ(regenerated, 1);
}

TEST_F(Pool, AnEatenVictimWithNothingToRestoreItIsMovedAndNamedOnce) {
  GraphBuilder g("Rock");
  auto bare = g.Release();
  MakePool();
  // Two victims of one kind share the same lack, which is what makes the single log line checked
  // below meaningful.
  pool->victims = {{bare.get(), 2, 5, 10}};
  pool->InitPool({0, 0, 0});
  for (SceneObject* victim : Victims()) {
    victim->SetActive(false);
    victim->GetTransform().SetPosition({50, 0, 0});
  }
  pool->UpdatePool({0, 0, 0});
  EXPECT_EQ(world.LogLines().Count("has no RegenerateComponent to restore it, so it stays inactive"), 1u);
  // Lacking a way back to life does not stop the move: both inactive victims still go from 50 away
  // to the spawn ring at 5.
  for (SceneObject* victim : Victims()) EXPECT_NEAR(Ground(victim->GetTransform().Position(), {0, 0, 0}), 5.0f, 1e-3f);
}

TEST_F(Pool, PlacementsKeepToTheNavigationMesh) {
  // Only the half of the ground with x above 2 is walkable.
  Floor(2, 40, -40, 40);
  // The mesh has to exist before InitPool runs, since the first scatter is checked against it as
  // well as the recycling.
  ASSERT_TRUE(Vorn::Engine::NavigationWorld::Of(world.App()).Build());
  auto& nav = Vorn::Engine::NavigationWorld::Of(world.App());
  MakePool();
  pool->victims = {{mouse.get(), 40, 12, 20}};
  // The centre itself lies off the mesh, and much of the ellipse around it has x below 2, so
  // unadjusted placements would fail the check for many of the 40 victims.
  pool->InitPool({0, 0, 0});
  auto onMesh = [&](const Vec3& p) {
    Vorn::Engine::NavPoint hit;
    // The search radius of 0.05 makes this a test of standing on the mesh: a point farther from it
    // than that finds nothing and returns false.
    return nav.NearestPoint(p, 0.05f, Vorn::Engine::NavAreas::All, hit);
  };
  for (SceneObject* victim : Victims()) EXPECT_TRUE(onMesh(victim->GetTransform().Position()));
  // 30 from the centre is past the despawn distance of 20, so all victims are recycled, and x 0 is
  // off the mesh, so one left in place would be caught.
  for (SceneObject* victim : Victims()) victim->GetTransform().SetPosition({0, 0, 30});
  pool->UpdatePool({0, 0, 0});
  for (SceneObject* victim : Victims()) EXPECT_TRUE(onMesh(victim->GetTransform().Position()));
}

TEST_F(Pool, KindsThatCannotWorkAreNamed) {
  MakePool();
  GraphBuilder g("Rock");
  auto rock = g.Release();
  pool->victims = {{nullptr, 2, 10, 20}, {mouse.get(), 1, 10, 5}, {rock.get(), 1, 10, 20}};
  pool->InitPool({0, 0, 0});
  // Entry 0 has no prefab and makes nothing; the other two make one victim each in spite of their
  // warnings. Spawned()[0] is therefore the mouse of entry 1.
  EXPECT_EQ(pool->Spawned().size(), 2u) << "named, the kinds that can be made are made";
  EXPECT_TRUE(world.LogLines().Contains(
      "victims[2] ('Rock') has no PathComponent, so its victims cannot walk the navigation mesh"));
  EXPECT_TRUE(world.LogLines().Contains("victims[0].prefab is not set, so no victim of that kind is made"));
  EXPECT_TRUE(
      world.LogLines().Contains("victims[1] ('Mouse') has despawnDistance 5.000000 below its spawnDistance 10.000000, "
                                "so its victims are recycled "
                                "on every update"));
  // The mouse at 6 is beyond its limit of 5, so the first update moves it to 10, and 10 is beyond
  // 5 again for the second. The rock starts within its limit of 20 and adds nothing to the count.
  pool->Spawned()[0].transform->SetPosition({0, 0, 6});
  pool->UpdatePool({0, 0, 0});
  pool->UpdatePool({0, 0, 0});
  EXPECT_EQ(pool->RecycledCount(), 2) << "put back at 10, beyond 5: on every update";
}

TEST_F(Pool, TheHandlerAndTheReportNameWhatIsMissing) {
  // The first pass leaves both pointers unset. The second sets the pool on both components and
  // leaves the player out, so the other message is the one looked for.
  for (const char* message : {"victimPool is not set", "player is not set"}) {
    SCOPED_TRACE(message);
    world.LogLines().Clear();
    GraphBuilder g("Level");
    auto& handler = g.Component<Components::VictimPoolHandler>();
    auto& report = g.Component<Components::VictimPoolReport>();
    // The comparison goes through std::string because comparing two const char pointers would
    // compare addresses, not text.
    if (std::string(message) == "player is not set") {
      handler.victimPool = report.victimPool = &world.Create("Pool").AddComponent<VictimPool>();
    }
    world.Spawn(g.Release());
    // Two lines are expected per message: one from the handler and one from the report.
    EXPECT_EQ(world.LogLines().Count(message), 2u);
  }
}

TEST_F(Pool, TheReportCountsActiveVictimsAndThoseNearThePlayer) {
  Floor(-30, 30, -30, 30);
  ASSERT_TRUE(Vorn::Engine::NavigationWorld::Of(world.App()).Build());
  MakePool();
  pool->victims = {{mouse.get(), 4, 6, 20}};
  pool->InitPool({0, 0, 0});
  std::vector<SceneObject*> victims = Victims();
  // The player stands at the origin, so the active victims are 1, 3 and 10 away. That gives the
  // nearest of 1.0 and the two within 5.0 in the expected line.
  victims[0]->GetTransform().SetPosition({1, 0, 0});
  victims[1]->GetTransform().SetPosition({0, 0, 3});
  victims[2]->GetTransform().SetPosition({10, 0, 0});
  // The floor reaches under this victim too, yet the line expects 3 on the mesh: inactive victims
  // are left out of that count.
  victims[3]->SetActive(false);
  // forwardPath is the flag the report reads as heading for the player, hence the single one in
  // the expected line.
  victims[1]->GetComponent<Vorn::Pathfinding::Components::PathComponent>()->forwardPath = true;
  GraphBuilder g("Report");
  auto& report = g.Component<Components::VictimPoolReport>();
  report.victimPool = pool;
  report.player = &world.Create("Creature").GetTransform();
  report.interval = 0.5f;
  world.Spawn(g.Release());
  EXPECT_EQ(
      report.Line(),
      "Victims: 3 of 4 active (1 heading for the player), 3 on the navigation mesh, nearest 1.0 from the player at "
      "(0.0, 0.0), 2 within 5.0, 0 recycled, lowest at y 0.00");
  // At 60 steps a second, 31 steps are just over the interval of 0.5 seconds, enough for one
  // report and too few for a second.
  world.Step(31);
  EXPECT_EQ(world.LogLines().Count("Victims: 3 of 4 active"), 1u);
}

}  // namespace
}  // namespace Game::Brumo

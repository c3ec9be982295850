// Path and sample queries through NavigationWorld beside the same raw Detour calls on the
// same mesh, so the ratio is the service's own overhead. The world is 150 x 150 units of
// ground with box obstacles; each iteration runs the same 1,000 queries, so the time of
// one iteration in milliseconds reads as microseconds per query. A random walk target
// found by the FindRandomPath action of a character's graph stands beside the raw calls
// it makes. Full and chunk rebuilds are timed after them.
//
// Then 300 victims of a level on their own 100 x 100 floor, each with the graph a victim
// has (both kinematic movers on the physics step, arrival stepping to the next corner, a
// new random path at the end of one): their movers alone beside a plain loop doing the
// same steering on the same bodies, and whole physics steps beside the same bodies
// stepped without any graph.

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <benchmark/benchmark.h>

#include "analytics/Register.h"
#include "core/Register.h"
#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "core/components/FixedUpdateHandler.h"
#include "core/components/RigidbodyComponent.h"
#include "core/components/TransformComponent.h"
#include "engine/Register.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "game/Register.h"
#include "game/brumo/actions/KinematicMoveAI.h"
#include "game/brumo/actions/KinematicRotateAI.h"
#include "modules/Register.h"
#include "modules/kinematics/KinematicMovable.h"
#include "modules/kinematics/Steering.h"
#include "modules/pathfinding/actions/FindRandomPath.h"
#include "modules/pathfinding/actions/NextCorner.h"
#include "modules/pathfinding/components/PathComponent.h"
#include "modules/pathfinding/components/RandomPathFinding.h"
#include "modules/victims/VictimAIComponent.h"

using namespace Vorn::Engine;

namespace {

constexpr int QueryCount = 1000;
constexpr float WorldSize = 150.0f;

// The world and the queries shared by the benchmarks. The entries of from and to at one index make
// one path query; samples holds the points for the nearest-point queries. Each list ends with
// QueryCount entries.
struct Fixture {
  std::unique_ptr<Application> app;
  NavigationWorld* nav = nullptr;
  std::vector<Vec3> from, to, samples;

  Fixture() {
    // With no sinks, log output does not disturb the timings or the report.
    Log::SetSinks({});
    app = std::make_unique<Application>();
    Scene& scene = app->CreateScene("Bench");
    SceneObject& ground = scene.CreateObject("Ground");
    // The box is 1 high and centred at -0.5, so the ground's top lies at y = 0.
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<NavMeshSource>().size = {WorldSize, 1, WorldSize};

    // A fixed seed gives the same obstacles and queries on each run, so results can be compared.
    // The draws stand in braces, which are evaluated left to right, so x is drawn before z.
    std::mt19937 random(20261223);
    // Centres stay within 67.5 of the middle, 7.5 short of the ground's edge at 75. The largest
    // obstacle, 8 x 8, reaches about 5.7 from its centre when turned, so none hangs over the edge.
    std::uniform_real_distribution<float> position(-WorldSize * 0.45f, WorldSize * 0.45f);
    std::uniform_real_distribution<float> extent(1.0f, 8.0f);
    std::uniform_real_distribution<float> angle(0.0f, 90.0f);
    for (int i = 0; i < 120; ++i) {
      SceneObject& rock = scene.CreateObject("Obstacle");
      rock.GetTransform().SetPosition({position(random), 1, position(random)});
      rock.GetTransform().SetEulerAngles({0, angle(random), 0});
      auto& source = rock.AddComponent<NavMeshSource>();
      source.size = {extent(random), 2, extent(random)};
      // Marks the box as an obstacle rather than more ground to walk on.
      source.walkable = false;
    }
    nav = &NavigationWorld::Of(*app);
    // Built after the sources are placed and before the first query, since the points below are
    // looked up on this mesh.
    nav->Build();

    std::uniform_real_distribution<float> anywhere(-WorldSize * 0.5f, WorldSize * 0.5f);
    NavPoint hit;
    while (from.size() < static_cast<std::size_t>(QueryCount)) {
      Vec3 a, b;
      // Path ends are moved onto the mesh here, outside the timed loops. A miss on either end
      // starts the round again and drops both, so from and to stay paired.
      if (!nav->NearestPoint({anywhere(random), 0, anywhere(random)}, 10, NavAreas::All, hit)) continue;
      a = hit.position;
      if (!nav->NearestPoint({anywhere(random), 0, anywhere(random)}, 10, NavAreas::All, hit)) continue;
      b = hit.position;
      from.push_back(a);
      to.push_back(b);
      // Samples are kept as drawn, half a unit above the ground and perhaps over an obstacle, so
      // that finding the nearest point is left to the timed query.
      samples.push_back({anywhere(random), 0.5f, anywhere(random)});
    }
  }
};

// Made on the first call and kept for the whole process. The benchmarks call it before their timed
// loop, so the setup is not measured.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void Report(benchmark::State& state) {
  // Each iteration counts as QueryCount items. For the counter below, the rate divides by time and
  // the inversion flips it: 10 iterations in 0.02 s are 500,000 queries a second, shown as 2u.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * QueryCount);
  // Seconds per query, shown with an SI prefix (u for microseconds).
  state.counters["per_query"] = benchmark::Counter(static_cast<double>(state.iterations()) * QueryCount,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ServiceFindPath(benchmark::State& state) {
  Fixture& f = Shared();
  // One path object is reused by all the queries, as the raw version reuses its buffers.
  NavPath path;
  std::size_t corners = 0, partial = 0;
  for (auto _ : state) {
    for (int i = 0; i < QueryCount; ++i) {
      f.nav->FindPath(f.from[static_cast<std::size_t>(i)], f.to[static_cast<std::size_t>(i)], NavAreas::All, path);
      corners += path.CornerCount();
      partial += path.Status() == NavPathStatus::Partial ? 1 : 0;
    }
  }
  // The sum is used, so the compiler cannot drop the work that made it.
  benchmark::DoNotOptimize(corners);
  // The share of paths that stop short of their goal, a number between 0 and 1. Read it with the
  // timing, as a change in it means the queries did different work.
  state.counters["partial_share"] =
      static_cast<double>(partial) / (static_cast<double>(state.iterations()) * QueryCount);
  state.counters["corners_per_path"] =
      static_cast<double>(corners) / (static_cast<double>(state.iterations()) * QueryCount);
  Report(state);
}

// The same query by hand: find the polygon at each end, search the corridor between them, then
// pull it straight into corners. Its corners_per_path should be compared with the service's before
// the times are.
void RawDetourPath(benchmark::State& state) {
  Fixture& f = Shared();
  // Node limit, search extents and buffer sizes come from the service's own settings, so both
  // sides search under the same bounds.
  const NavBuildSettings& s = f.nav->Settings();
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(f.nav->DetourMesh(), s.maxSearchNodes);
  dtQueryFilter filter;
  filter.setIncludeFlags(f.nav->IncludeFlags(NavAreas::All));
  std::vector<dtPolyRef> polys(static_cast<std::size_t>(s.maxPathPolygons));
  // Detour writes three floats for each corner, while flags and refs take one entry each.
  std::vector<float> straight(static_cast<std::size_t>(s.maxCorners) * 3);
  std::vector<unsigned char> flags(static_cast<std::size_t>(s.maxCorners));
  std::vector<dtPolyRef> refs(static_cast<std::size_t>(s.maxCorners));
  std::size_t corners = 0;
  for (auto _ : state) {
    for (int i = 0; i < QueryCount; ++i) {
      dtPolyRef startRef = 0, endRef = 0;
      float startPos[3], endPos[3];
      // Detour reads three floats from the address of x, which relies on x, y and z lying next to
      // each other in Vec3.
      query->findNearestPoly(&f.from[static_cast<std::size_t>(i)].x, &s.queryExtents.x, &filter, &startRef, startPos);
      query->findNearestPoly(&f.to[static_cast<std::size_t>(i)].x, &s.queryExtents.x, &filter, &endRef, endPos);
      int polyCount = 0;
      query->findPath(startRef, endRef, startPos, endPos, &filter, polys.data(), &polyCount,
                      static_cast<int>(polys.size()));
      int cornerCount = 0;
      query->findStraightPath(startPos, endPos, polys.data(), polyCount, straight.data(), flags.data(), refs.data(),
                              &cornerCount, s.maxCorners);
      corners += static_cast<std::size_t>(cornerCount);
    }
  }
  benchmark::DoNotOptimize(corners);
  state.counters["corners_per_path"] =
      static_cast<double>(corners) / (static_cast<double>(state.iterations()) * QueryCount);
  // Detour's own allocator made the query, so its matching function frees it. The mesh stays with
  // the navigation world.
  dtFreeNavMeshQuery(query);
  Report(state);
}

void ServiceNearestPoint(benchmark::State& state) {
  Fixture& f = Shared();
  NavPoint hit;
  int found = 0;
  for (auto _ : state) {
    // Hits are counted so that each result is used.
    for (const Vec3& p : f.samples) found += f.nav->NearestPoint(p, 10, NavAreas::All, hit) ? 1 : 0;
  }
  benchmark::DoNotOptimize(found);
  Report(state);
}

void RawDetourSample(benchmark::State& state) {
  Fixture& f = Shared();
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(f.nav->DetourMesh(), f.nav->Settings().maxSearchNodes);
  dtQueryFilter filter;
  filter.setIncludeFlags(f.nav->IncludeFlags(NavAreas::All));
  // Detour takes half sizes, so this box reaches 10 units each way from the point, with the same
  // 10 that the service is given.
  const float extents[3] = {10, 10, 10};
  int found = 0;
  for (auto _ : state) {
    for (const Vec3& p : f.samples) {
      dtPolyRef ref = 0;
      float nearest[3];
      query->findNearestPoly(&p.x, extents, &filter, &ref, nearest);
      // Detour also reports success when no polygon is in the box, leaving the reference at 0, so
      // a hit is told by the reference and not by the status.
      found += ref != 0 ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(found);
  dtFreeNavMeshQuery(query);
  Report(state);
}

// Rebuilds the whole mesh from the same sources. The two counters describe the last build and show
// how much mesh the time paid for.
void BuildWorld(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(f.nav->Build());
  state.counters["polygons"] = f.nav->LastReport().polygonCount;
  state.counters["tiles"] = f.nav->LastReport().tileCount;
}

// One 50 x 50 chunk of the world, as when the streamed level moves a chunk.
void RebuildChunk(benchmark::State& state) {
  Fixture& f = Shared();
  // Centre and half sizes: x and z run from 25 to 75, which is one corner of the world up to the
  // ground's edge.
  const Bounds chunk{{50, 0, 50}, {25, 1, 25}};
  for (auto _ : state) benchmark::DoNotOptimize(f.nav->RebuildArea(chunk));
}

// --- characters -------------------------------------------------------------------------

using Vorn::Core::Base::CoreEntity;
using Vorn::Core::Base::CoreEntityExtensions;
namespace Paths = Vorn::Pathfinding;

void RegisterOnce() {
  static const bool done = [] {
    auto& registry = Vorn::Engine::Reflection::Registry::Global();
    Vorn::Engine::RegisterAll(registry);
    Vorn::Core::RegisterAll(registry);
    Vorn::Modules::RegisterAll(registry);
    Vorn::Analytics::RegisterAll(registry);
    Game::RegisterAll(registry);
    return true;
  }();
  (void)done;
}

template <class T>
T& Node(CoreEntity& entity) {
  T* node = CoreEntityExtensions::CreateCoreComponent<T>(entity);
  node->Validate();
  Vorn::Core::Base::CoreNodeExtensions::RefreshPortsParent(*node);
  return *node;
}

// A random walk target found through a character's graph: FindRandomPath samples the mesh
// at the character and at the target (within 10 units) and finds the path between them.
void FindRandomPathAction(benchmark::State& state) {
  RegisterOnce();
  Fixture& f = Shared();
  // Assembled inert, so that joining the scene wires the whole graph.
  auto inert = std::make_unique<SceneObject>("Walker");
  auto& entity = inert->AddComponent<CoreEntity>();
  Node<Vorn::Core::Components::TransformComponent>(entity);
  auto& paths = Node<Paths::Components::PathComponent>(entity);
  paths.renewOnRebuild = false;
  Node<Paths::Components::RandomPathFinding>(entity);
  auto* find = CoreEntityExtensions::CreateCoreAction<Paths::Actions::FindRandomPath>(entity);
  SceneObject& walker = f.app->SceneAt(0).Add(std::move(inert));
  std::size_t corners = 0;
  for (auto _ : state) {
    for (int i = 0; i < QueryCount; ++i) {
      walker.GetTransform().SetPosition(f.from[static_cast<std::size_t>(i)]);
      find->Execute.Invoke();
      corners += paths.path.CornerCount();
    }
  }
  benchmark::DoNotOptimize(corners);
  f.app->DestroyImmediate(walker);
  Report(state);
}

// The raw calls FindRandomPath makes: both ends sampled within 10 units, the path between.
void RawDetourRandomPath(benchmark::State& state) {
  Fixture& f = Shared();
  const NavBuildSettings& s = f.nav->Settings();
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(f.nav->DetourMesh(), s.maxSearchNodes);
  dtQueryFilter filter;
  filter.setIncludeFlags(f.nav->IncludeFlags(NavAreas::All));
  const float sample[3] = {10, 10, 10};
  std::vector<dtPolyRef> polys(static_cast<std::size_t>(s.maxPathPolygons));
  std::vector<float> straight(static_cast<std::size_t>(s.maxCorners) * 3);
  std::vector<unsigned char> flags(static_cast<std::size_t>(s.maxCorners));
  std::vector<dtPolyRef> refs(static_cast<std::size_t>(s.maxCorners));
  std::mt19937 random(7);
  std::uniform_real_distribution<float> angle(0.0f, 6.2831853f), distance(5.0f, 10.0f);
  std::size_t corners = 0;
  for (auto _ : state) {
    for (int i = 0; i < QueryCount; ++i) {
      const Vec3& p = f.from[static_cast<std::size_t>(i)];
      const float a = angle(random), r = distance(random);
      const Vec3 target = p + Vec3(std::cos(a), 0, std::sin(a)) * r;
      dtPolyRef startRef = 0, endRef = 0;
      float startPos[3], endPos[3];
      query->findNearestPoly(&p.x, sample, &filter, &startRef, startPos);
      query->findNearestPoly(&target.x, sample, &filter, &endRef, endPos);
      if (!startRef || !endRef) continue;
      query->findNearestPoly(startPos, &s.queryExtents.x, &filter, &startRef, startPos);
      query->findNearestPoly(endPos, &s.queryExtents.x, &filter, &endRef, endPos);
      int polyCount = 0;
      query->findPath(startRef, endRef, startPos, endPos, &filter, polys.data(), &polyCount,
                      static_cast<int>(polys.size()));
      int cornerCount = 0;
      query->findStraightPath(startPos, endPos, polys.data(), polyCount, straight.data(), flags.data(), refs.data(),
                              &cornerCount, s.maxCorners);
      corners += static_cast<std::size_t>(cornerCount);
    }
  }
  benchmark::DoNotOptimize(corners);
  dtFreeNavMeshQuery(query);
  Report(state);
}

constexpr int VictimCount = 300;

// 300 victims on a 100 x 100 floor with 40 rocks. With `graphs`, each carries the graph of
// a level's victim; without, only its body, for the baselines.
struct Herd {
  std::unique_ptr<Application> app;
  std::vector<SceneObject*> victims;
  std::vector<Vorn::Core::Components::FixedUpdateHandler*> steps;
  std::vector<Vec3> targets;

  explicit Herd(bool graphs) {
    RegisterOnce();
    app = std::make_unique<Application>();
    Scene& scene = app->CreateScene("Level");
    SceneObject& floor = scene.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({100, 1, 100});
    floor.AddComponent<NavMeshSource>().size = {100, 1, 100};
    std::mt19937 random(20270102);
    std::uniform_real_distribution<float> position(-45.0f, 45.0f), extent(1.0f, 4.0f);
    for (int i = 0; i < 40; ++i) {
      SceneObject& rock = scene.CreateObject("Rock");
      rock.GetTransform().SetPosition({position(random), 1, position(random)});
      const Vec3 size(extent(random), 2, extent(random));
      rock.AddComponent<BoxCollider>().SetSize(size);
      auto& source = rock.AddComponent<NavMeshSource>();
      source.size = size;
      source.walkable = false;
    }
    NavigationWorld& nav = NavigationWorld::Of(*app);
    nav.Build();
    NavPoint hit;
    while (victims.size() < static_cast<std::size_t>(VictimCount)) {
      if (!nav.NearestPoint({position(random), 0, position(random)}, 2, NavAreas::All, hit)) continue;
      // Assembled inert, so that joining the scene wires the whole graph.
      auto victim = std::make_unique<SceneObject>("Victim");
      victim->GetTransform().SetPosition(hit.position);
      auto& body = victim->AddComponent<Rigidbody>();
      body.SetAffectedByGravity(false);
      body.SetLockedAxes(AxisLock::Angular);
      victim->AddComponent<SphereCollider>().SetRadius(0.4f);
      if (graphs) Wire(*victim, body);
      targets.push_back(hit.position + Vec3(3, 0, 2));
      victims.push_back(&scene.Add(std::move(victim)));
    }
    app->Step(0.02f);  // everything alive, wired, and each victim on its first path
  }

  void Wire(SceneObject& victim, Rigidbody& body) {
    auto& entity = victim.AddComponent<CoreEntity>();
    Node<Vorn::Core::Components::TransformComponent>(entity);
    Node<Vorn::Core::Components::RigidbodyComponent>(entity).Rigidbody = &body;
    auto& step = Node<Vorn::Core::Components::FixedUpdateHandler>(entity);
    Node<Vorn::JoysticToRigidbody::Components::KinematicMovable>(entity);
    auto& ai = Node<Vorn::VictimAI::Components::VictimAIComponent>(entity);
    ai.minMoveDistance = 0.4f;
    Node<Paths::Components::PathComponent>(entity);
    Node<Paths::Components::RandomPathFinding>(entity);
    auto* rotate = CoreEntityExtensions::CreateCoreAction<Game::Brumo::Actions::KinematicRotateAI>(entity);
    auto* move = CoreEntityExtensions::CreateCoreAction<Game::Brumo::Actions::KinematicMoveAI>(entity);
    auto* next = CoreEntityExtensions::CreateCoreAction<Paths::Actions::NextCorner>(entity);
    auto* wander = CoreEntityExtensions::CreateCoreAction<Paths::Actions::FindRandomPath>(entity);
    step.OnFixedUpdate.Connect(rotate->Execute);
    step.OnFixedUpdate.Connect(move->Execute);
    ai.TargetReached.Connect(next->Execute);
    next->PathEnded.Connect(wander->Execute);
    steps.push_back(&step);
  }
};

void PerVictim(benchmark::State& state) {
  state.counters["per_victim"] = benchmark::Counter(static_cast<double>(state.iterations()) * VictimCount,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The movers of every victim for one physics step, through their graphs (the bodies are
// not simulated here, so the victims keep their place and their corner).
void VictimMovers(benchmark::State& state) {
  Herd herd(true);
  for (auto _ : state) {
    for (auto* step : herd.steps) step->OnFixedUpdate.Invoke();
  }
  PerVictim(state);
}

// What the victims' graphs do, written as one plain loop over the same bodies: head for the
// corner of the path, step to the next one on arrival, find a new random path at the end
// (sampling and the path query straight through NavigationWorld), turn, blend the
// velocity, work out "MoveSpeed".
struct PlainSteering {
  explicit PlainSteering(Herd& herd) : herd(herd), nav(NavigationWorld::Of(*herd.app)) {
    for (SceneObject* victim : herd.victims) bodies.push_back(victim->GetComponent<Rigidbody>());
    paths.resize(bodies.size());
    corners.assign(bodies.size(), 0);
  }

  void Step() {
    namespace Steering = Vorn::JoysticToRigidbody::Detail;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      Transform& transform = herd.victims[i]->GetTransform();
      const Vec3 position = transform.Position();
      NavPath& path = paths[i];
      if (corners[i] >= static_cast<int>(path.CornerCount())) {
        const float a = angle(random), r = distance(random);
        NavPoint from, to;
        if (nav.NearestPoint(position, 10, NavAreas::All, from) &&
            nav.NearestPoint(position + Vec3(std::cos(a), 0, std::sin(a)) * r, 10, NavAreas::All, to) &&
            nav.FindPath(from.position, to.position, NavAreas::All, path)) {
          corners[i] = 0;
        }
        if (corners[i] >= static_cast<int>(path.CornerCount())) continue;
      }
      const Vec3 target = path.Corners()[static_cast<std::size_t>(corners[i])];
      const Vec3 flat(target.x - position.x, 0, target.z - position.z);
      const float length = glm::length(flat);
      if (length > 1e-6f) transform.SetForward(Steering::SlerpVector(transform.Forward(), flat / length, 0.1f));
      Vec3 direction = target - position;
      if (glm::length(direction) > 1.0f) direction = glm::normalize(direction);
      const float speed = std::clamp(3.0f * glm::length(Vec3(direction.x, 0, direction.z) * 2.0f), 0.0f, 2.0f);
      const Vec3 velocity = Steering::SlerpVector(bodies[i]->Velocity(), transform.Forward() * speed, 0.1f);
      bodies[i]->SetVelocity(velocity);
      moveSpeed += glm::length(velocity) / 2.0f;
      if (glm::distance(position, target) < 0.4f) ++corners[i];
    }
  }

  Herd& herd;
  NavigationWorld& nav;
  std::vector<Rigidbody*> bodies;
  std::vector<NavPath> paths;
  std::vector<int> corners;
  std::mt19937 random{11};
  std::uniform_real_distribution<float> angle{0.0f, 6.2831853f}, distance{5.0f, 10.0f};
  float moveSpeed = 0;
};

void PlainMoverLoop(benchmark::State& state) {
  Herd herd(false);
  PlainSteering plain(herd);
  plain.Step();  // every victim on its first path
  for (auto _ : state) plain.Step();
  benchmark::DoNotOptimize(plain.moveSpeed);
  PerVictim(state);
}

// Whole physics steps of the level: the movers, the simulation and its contacts, and the
// path queries of victims reaching the end of a path.
void VictimPhysicsStep(benchmark::State& state) {
  Herd herd(true);
  for (auto _ : state) herd.app->Step(0.02f);
  PerVictim(state);
}

// The same bodies steered by the plain loop before each step, as the physics-step
// callbacks would.
void PlainLoopPhysicsStep(benchmark::State& state) {
  Herd herd(false);
  PlainSteering plain(herd);
  for (auto _ : state) {
    plain.Step();
    herd.app->Step(0.02f);
  }
  benchmark::DoNotOptimize(plain.moveSpeed);
  PerVictim(state);
}

}  // namespace

BENCHMARK(ServiceFindPath)->Unit(benchmark::kMillisecond);
BENCHMARK(RawDetourPath)->Unit(benchmark::kMillisecond);
BENCHMARK(ServiceNearestPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(RawDetourSample)->Unit(benchmark::kMillisecond);
BENCHMARK(FindRandomPathAction)->Unit(benchmark::kMillisecond);
BENCHMARK(RawDetourRandomPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildWorld)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RebuildChunk)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(VictimMovers)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainMoverLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(VictimPhysicsStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainLoopPhysicsStep)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

// Path and sample queries through NavigationWorld beside the same raw Detour calls on the
// same mesh, so the ratio is the service's own overhead. The world is 150 x 150 units of
// ground with box obstacles; each iteration runs the same 1,000 queries, so the time of
// one iteration in milliseconds reads as microseconds per query. Full and chunk rebuilds
// are timed last.

#include <memory>
#include <random>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <benchmark/benchmark.h>

#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"

using namespace Vorn::Engine;

namespace {

constexpr int QueryCount = 1000;
constexpr float WorldSize = 150.0f;

struct Fixture {
  std::unique_ptr<Application> app;
  NavigationWorld* nav = nullptr;
  std::vector<Vec3> from, to, samples;

  Fixture() {
    Log::SetSinks({});
    app = std::make_unique<Application>();
    Scene& scene = app->CreateScene("Bench");
    SceneObject& ground = scene.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<NavMeshSource>().size = {WorldSize, 1, WorldSize};

    std::mt19937 random(20261223);
    std::uniform_real_distribution<float> position(-WorldSize * 0.45f, WorldSize * 0.45f);
    std::uniform_real_distribution<float> extent(1.0f, 8.0f);
    std::uniform_real_distribution<float> angle(0.0f, 90.0f);
    for (int i = 0; i < 120; ++i) {
      SceneObject& rock = scene.CreateObject("Obstacle");
      rock.GetTransform().SetPosition({position(random), 1, position(random)});
      rock.GetTransform().SetEulerAngles({0, angle(random), 0});
      auto& source = rock.AddComponent<NavMeshSource>();
      source.size = {extent(random), 2, extent(random)};
      source.walkable = false;
    }
    nav = &NavigationWorld::Of(*app);
    nav->Build();

    std::uniform_real_distribution<float> anywhere(-WorldSize * 0.5f, WorldSize * 0.5f);
    NavPoint hit;
    while (from.size() < static_cast<std::size_t>(QueryCount)) {
      Vec3 a, b;
      if (!nav->NearestPoint({anywhere(random), 0, anywhere(random)}, 10, NavAreas::All, hit)) continue;
      a = hit.position;
      if (!nav->NearestPoint({anywhere(random), 0, anywhere(random)}, 10, NavAreas::All, hit)) continue;
      b = hit.position;
      from.push_back(a);
      to.push_back(b);
      samples.push_back({anywhere(random), 0.5f, anywhere(random)});
    }
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void Report(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * QueryCount);
  // Seconds per query, shown with an SI prefix (u for microseconds).
  state.counters["per_query"] = benchmark::Counter(static_cast<double>(state.iterations()) * QueryCount,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ServiceFindPath(benchmark::State& state) {
  Fixture& f = Shared();
  NavPath path;
  std::size_t corners = 0, partial = 0;
  for (auto _ : state) {
    for (int i = 0; i < QueryCount; ++i) {
      f.nav->FindPath(f.from[static_cast<std::size_t>(i)], f.to[static_cast<std::size_t>(i)], NavAreas::All, path);
      corners += path.CornerCount();
      partial += path.Status() == NavPathStatus::Partial ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(corners);
  state.counters["partial_share"] =
      static_cast<double>(partial) / (static_cast<double>(state.iterations()) * QueryCount);
  state.counters["corners_per_path"] =
      static_cast<double>(corners) / (static_cast<double>(state.iterations()) * QueryCount);
  Report(state);
}

void RawDetourPath(benchmark::State& state) {
  Fixture& f = Shared();
  const NavBuildSettings& s = f.nav->Settings();
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(f.nav->DetourMesh(), s.maxSearchNodes);
  dtQueryFilter filter;
  filter.setIncludeFlags(f.nav->IncludeFlags(NavAreas::All));
  std::vector<dtPolyRef> polys(static_cast<std::size_t>(s.maxPathPolygons));
  std::vector<float> straight(static_cast<std::size_t>(s.maxCorners) * 3);
  std::vector<unsigned char> flags(static_cast<std::size_t>(s.maxCorners));
  std::vector<dtPolyRef> refs(static_cast<std::size_t>(s.maxCorners));
  std::size_t corners = 0;
  for (auto _ : state) {
    for (int i = 0; i < QueryCount; ++i) {
      dtPolyRef startRef = 0, endRef = 0;
      float startPos[3], endPos[3];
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
  dtFreeNavMeshQuery(query);
  Report(state);
}

void ServiceNearestPoint(benchmark::State& state) {
  Fixture& f = Shared();
  NavPoint hit;
  int found = 0;
  for (auto _ : state) {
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
  const float extents[3] = {10, 10, 10};
  int found = 0;
  for (auto _ : state) {
    for (const Vec3& p : f.samples) {
      dtPolyRef ref = 0;
      float nearest[3];
      query->findNearestPoly(&p.x, extents, &filter, &ref, nearest);
      found += ref != 0 ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(found);
  dtFreeNavMeshQuery(query);
  Report(state);
}

void BuildWorld(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(f.nav->Build());
  state.counters["polygons"] = f.nav->LastReport().polygonCount;
  state.counters["tiles"] = f.nav->LastReport().tileCount;
}

// One 50 x 50 chunk of the world, as when the streamed level moves a chunk.
void RebuildChunk(benchmark::State& state) {
  Fixture& f = Shared();
  const Bounds chunk{{50, 0, 50}, {25, 1, 25}};
  for (auto _ : state) benchmark::DoNotOptimize(f.nav->RebuildArea(chunk));
}

}  // namespace

BENCHMARK(ServiceFindPath)->Unit(benchmark::kMillisecond);
BENCHMARK(RawDetourPath)->Unit(benchmark::kMillisecond);
BENCHMARK(ServiceNearestPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(RawDetourSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildWorld)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RebuildChunk)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();

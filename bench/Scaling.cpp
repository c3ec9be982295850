// Scaling: what one scene object costs as a scene grows from 100 to 50,000 objects, in
// building, wiring (Scene::Add), one frame (Application::Step), memory and teardown
// (unloading the scene). The frame is measured three ways: each object an UpdateHandler that
// feeds a chain of four actions, and beside it the baseline, a plain component per object
// whose Update() makes the same four virtual steps by hand, and the loop's own share, a
// component whose Update() does next to nothing. Memory comes from the global
// operator new replaced below, which counts allocations and the bytes still held.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <malloc.h>

#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include "core/Register.h"
#include "core/base/CoreAction.h"
#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "core/base/NodeBuilder.h"
#include "core/base/Ports.h"
#include "core/components/UpdateHandler.h"
#include "engine/Register.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/SmallAllocator.h"

namespace Vorn::Bench {

using Core::Base::CoreAction;
using Core::Base::CoreEntity;
using Core::Base::CoreEntityExtensions;
using Core::Base::CoreNodeExtensions;
using Core::Components::UpdateHandler;

constexpr int ChainLength = 4;
std::uint64_t gHits = 0;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "Scaling check failed: %s\n", what);
  std::abort();
}

// One small piece of work through a pointer, as an action.
class CountingStep final : public CoreAction {
 public:
  std::uint64_t* Counter = &gHits;

  static void Reflect(Core::Base::NodeBuilder<CountingStep>& t) {
    t.Name("Vorn.Bench.Scaling.CountingStep").Base<CoreAction>().Group("Bench");
    t.Internal(&CountingStep::Counter);
  }

 protected:
  bool Action() override {
    ++*Counter;
    return true;
  }
};

void RegisterTypes() {
  auto& registry = Engine::Reflection::Registry::Global();
  Engine::RegisterAll(registry);
  Core::RegisterAll(registry);
  registry.Add<CountingStep>();
}

// An inert object with an entity whose UpdateHandler feeds four chained actions.
std::unique_ptr<Engine::SceneObject> BuildGraphObject() {
  auto object = std::make_unique<Engine::SceneObject>("Graph");
  auto& entity = object->AddComponent<CoreEntity>();
  auto& handler = object->AddComponent<UpdateHandler>();
  CoreNodeExtensions::RefreshPortsParent(handler);
  CountingStep* previous = nullptr;
  for (int i = 0; i < ChainLength; ++i) {
    // The editing operation, which places the action beside the entity's others.
    auto* step = CoreEntityExtensions::CreateCoreAction<CountingStep>(entity);
    if (previous) {
      previous->OnExecuted.Connect(step->Execute);
    } else {
      handler.OnUpdate.Connect(step->Execute);
    }
    previous = step;
  }
  return object;
}

// The baseline: the same four steps as plain objects with a virtual method, called in a
// row from a plain component's Update().
class PlainStep {
 public:
  virtual ~PlainStep() = default;
  virtual void Run() { ++*counter; }
  std::uint64_t* counter = &gHits;
};

class PlainChain final : public Engine::Component {
 public:
  PlainChain() {
    for (auto& s : _steps) s = std::make_unique<PlainStep>();
  }

 protected:
  void Update() override {
    for (auto& s : _steps) s->Run();
  }

 private:
  std::unique_ptr<PlainStep> _steps[ChainLength];
};

// The frame loop's own share: a component whose Update() does the least that still
// passes the check (the four steps' count in one add).
class CountingOnly final : public Engine::Component {
 protected:
  void Update() override { gHits += ChainLength; }
};

std::unique_ptr<Engine::SceneObject> BuildLoopOnlyObject() {
  auto object = std::make_unique<Engine::SceneObject>("LoopOnly");
  object->AddComponent<CountingOnly>();
  return object;
}

std::unique_ptr<Engine::SceneObject> BuildPlainObject() {
  auto object = std::make_unique<Engine::SceneObject>("Plain");
  object->AddComponent<PlainChain>();
  return object;
}

using Builder = std::unique_ptr<Engine::SceneObject> (*)();

std::vector<std::unique_ptr<Engine::SceneObject>> BuildMany(std::size_t count, Builder build) {
  std::vector<std::unique_ptr<Engine::SceneObject>> objects;
  objects.reserve(count);
  for (std::size_t i = 0; i < count; ++i) objects.push_back(build());
  return objects;
}

void AddAll(Engine::Scene& scene, std::vector<std::unique_ptr<Engine::SceneObject>>& objects) {
  for (auto& o : objects) scene.Add(std::move(o));
  objects.clear();
}

// Frees what unloading left for the end of the frame, where the application has such a
// step; older trees freed at once.
template <class App>
void FreeDestroyed(App& app) {
  if constexpr (requires { app.ReleaseDestroyed(); }) app.ReleaseDestroyed();
}

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point start, Clock::time_point stop) {
  return std::chrono::duration<double>(stop - start).count();
}

// ns per object from the manual times of all iterations.
void ReportPerObject(benchmark::State& state, double seconds) {
  const double objects = static_cast<double>(state.range(0)) * static_cast<double>(state.iterations());
  state.counters["ns_per_object"] = seconds * 1e9 / objects;
}

// ---------------------------------------------------------------------------------------
// Building, wiring, teardown: manual time around the measured part only.

void BM_Build(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto objects = BuildMany(count, &BuildGraphObject);
    const auto stop = Clock::now();
    state.SetIterationTime(Seconds(start, stop));
    total += Seconds(start, stop);
  }
  ReportPerObject(state, total);
}

void BM_Wire(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  double total = 0;
  for (auto _ : state) {
    Engine::Application app;
    Engine::Scene& scene = app.CreateScene("Scaling");
    auto objects = BuildMany(count, &BuildGraphObject);
    const auto start = Clock::now();
    AddAll(scene, objects);
    const auto stop = Clock::now();
    state.SetIterationTime(Seconds(start, stop));
    total += Seconds(start, stop);
    if (!scene.Root(count - 1).GetComponent<CoreEntity>()->IsWired()) Fail("an entity was left unwired");
  }
  ReportPerObject(state, total);
}

void BM_Teardown(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  double total = 0;
  for (auto _ : state) {
    Engine::Application app;
    Engine::Scene& scene = app.CreateScene("Scaling");
    auto objects = BuildMany(count, &BuildGraphObject);
    AddAll(scene, objects);
    app.Step(0.02f);
    const auto start = Clock::now();
    app.UnloadScene(scene);
    FreeDestroyed(app);
    const auto stop = Clock::now();
    state.SetIterationTime(Seconds(start, stop));
    total += Seconds(start, stop);
    if (app.SceneCount() != 0) Fail("the scene is still loaded");
  }
  ReportPerObject(state, total);
}

// Live heap bytes and allocations that building and wiring leave per object. Memory in the
// engine's small-block pools counts by the blocks in use rather than by the slabs the
// pools took from the heap (a slab taken counts as an allocation, as it is one), so blocks
// reused from an earlier run count as well and a slab's unused end does not.
void BM_Memory(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    Engine::Application app;
    Engine::Scene& scene = app.CreateScene("Scaling");
    std::vector<std::unique_ptr<Engine::SceneObject>> objects;
    objects.reserve(count);
    const auto pooledBefore = Engine::SmallBlocks::CurrentUsage();
    const std::int64_t bytesBefore = gLiveBytes.load();
    const std::uint64_t allocationsBefore = gAllocations.load();
    for (std::size_t i = 0; i < count; ++i) objects.push_back(BuildGraphObject());
    AddAll(scene, objects);
    app.Step(0.02f);
    const auto pooled = Engine::SmallBlocks::CurrentUsage();
    const auto heap = static_cast<double>(gLiveBytes.load() - bytesBefore) -
                      static_cast<double>(pooled.slabs - pooledBefore.slabs) +
                      static_cast<double>(pooled.inUse - pooledBefore.inUse);
    const double n = static_cast<double>(count);
    state.counters["bytes_per_object"] = heap / n;
    state.counters["allocs_per_object"] = static_cast<double>(gAllocations.load() - allocationsBefore) / n;
  }
}

// ---------------------------------------------------------------------------------------
// One frame: the scene is built and live before the timed loop; each iteration is one
// Application::Step with one fixed step.

void Frame(benchmark::State& state, Builder build) {
  const auto count = static_cast<std::size_t>(state.range(0));
  Engine::Application app;
  Engine::Scene& scene = app.CreateScene("Scaling");
  auto objects = BuildMany(count, build);
  AddAll(scene, objects);
  app.Step(0.02f);  // first frames out of the way
  const std::uint64_t hitsBefore = gHits;
  app.Step(0.02f);
  if (gHits - hitsBefore != count * ChainLength) Fail("a frame did not run every step of every object");
  for (auto _ : state) app.Step(0.02f);
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(gHits);
}

void BM_Frame_Graph(benchmark::State& state) {
  Frame(state, &BuildGraphObject);
}
void BM_Frame_PlainComponent(benchmark::State& state) {
  Frame(state, &BuildPlainObject);
}
void BM_Frame_LoopOnly(benchmark::State& state) {
  Frame(state, &BuildLoopOnlyObject);
}

// Large scenes take long to set up, so the setup-heavy cases run a fixed number of times.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {100, 1000, 10000, 50000}) b->Arg(n);
}
void SetupHeavy(benchmark::internal::Benchmark* b) {
  Sizes(b);
  b->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Build)->Apply(SetupHeavy);
BENCHMARK(BM_Wire)->Apply(SetupHeavy);
BENCHMARK(BM_Teardown)->Apply(SetupHeavy);
BENCHMARK(BM_Memory)->Apply(Sizes)->Iterations(1);
BENCHMARK(BM_Frame_Graph)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_PlainComponent)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_LoopOnly)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace Vorn::Bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Vorn::Bench::RegisterTypes();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

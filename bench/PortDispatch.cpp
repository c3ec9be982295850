// Port dispatch: what firing an output port, running an action chain and wiring a scene
// cost, each beside the plain C++ or library form of the same work. Before anything is
// timed, main() checks that firing keeps its snapshot semantics and allocates nothing,
// and aborts when it does not; the allocation counts come from the global operator new
// replaced below.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <sigc++/sigc++.h>

#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include "core/Register.h"
#include "core/base/CoreAction.h"
#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "core/base/Ports.h"
#include "core/components/StartHandler.h"
#include "engine/Register.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"

using Vorn::Bench::Allocations;

namespace Vorn::Bench {

using Core::Base::Callback;
using Core::Base::CoreAction;
using Core::Base::CoreEntity;
using Core::Base::CoreNodeExtensions;
using Core::Base::InputCorePort;
using Core::Base::OutputCorePort;

// ---------------------------------------------------------------------------------------
// The work every listener does: one increment through a pointer, so that no form can
// drop the call.

std::uint64_t gHits = 0;

struct Sink {
  std::uint64_t* count = &gHits;
  void Hit() { ++*count; }
};

// An action that counts and succeeds; the injected transform makes wiring do the
// injection step as a real graph would.
class CountingStep final : public CoreAction {
 public:
  std::uint64_t* Counter = &gHits;
  Core::Base::Injected<Engine::Transform> transform;

  static void Reflect(Core::Base::NodeBuilder<CountingStep>& t) {
    t.Base<CoreAction>().Group("Bench");
    t.Field("transform", &CountingStep::transform).Private();
  }

 protected:
  bool Action() override {
    ++*Counter;
    return true;
  }
};

void RegisterAll() {
  auto& registry = Engine::Reflection::Registry::Global();
  Engine::RegisterAll(registry);
  Core::RegisterAll(registry);
  registry.Add<CountingStep>();
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "PortDispatch check failed: %s\n", what);
  std::abort();
}

// ---------------------------------------------------------------------------------------
// Scenes built the way loaders build them: inert objects, nodes and stored connections,
// then handed to a scene, which wires them.

// An inert object whose entity holds `steps` actions, each one's OnExecuted connected to
// the next one's Execute. With `start`, a StartHandler comes first and feeds the chain.
std::unique_ptr<Engine::SceneObject> BuildChainObject(int steps, bool start, std::uint64_t* counter,
                                                      std::vector<CountingStep*>* out = nullptr) {
  auto object = std::make_unique<Engine::SceneObject>("Chain");
  auto& entity = object->AddComponent<CoreEntity>();
  Core::Components::StartHandler* handler = nullptr;
  if (start) {
    handler = &object->AddComponent<Core::Components::StartHandler>();
    CoreNodeExtensions::RefreshPortsParent(*handler);
  }
  CountingStep* previous = nullptr;
  for (int i = 0; i < steps; ++i) {
    auto step = std::make_shared<CountingStep>();
    step->Counter = counter;
    CoreNodeExtensions::RefreshPortsParent(*step);
    if (previous) {
      previous->OnExecuted.Connect(step->Execute);
    } else if (handler) {
      handler->OnStart.Connect(step->Execute);
    }
    previous = step.get();
    if (out) out->push_back(step.get());
    entity.Actions().push_back(std::move(step));
  }
  return object;
}

// One application with one scene, for the lifetime of a benchmark.
struct Stage {
  Engine::Application app;
  Engine::Scene& scene = app.CreateScene("Bench");
};

// ---------------------------------------------------------------------------------------
// Checks run before timing. Any failure aborts the binary.

void CheckSnapshotRule() {
  std::vector<int> calls;
  OutputCorePort port;
  struct Probe {
    std::vector<int>* calls;
    OutputCorePort* port;
    int id;
    Callback later;
    bool removeSelf = false;
    void Run() {
      calls->push_back(id);
      if (removeSelf) {
        removeSelf = false;
        port->RemoveListener(Callback::Bind<&Probe::Run>(this));
        port->AddListener(later);
      }
    }
  };
  Probe d{&calls, &port, 4, {}};
  Probe a{&calls, &port, 1, Callback::Bind<&Probe::Run>(&d), true};
  Probe b{&calls, &port, 2, {}};
  Probe c{&calls, &port, 3, {}};
  port.AddListener(Callback::Bind<&Probe::Run>(&a));
  port.AddListener(Callback::Bind<&Probe::Run>(&b));
  port.AddListener(Callback::Bind<&Probe::Run>(&c));
  port.Invoke();
  if (calls != std::vector<int>{1, 2, 3}) Fail("a listener that removes itself and adds another changed the firing");
  calls.clear();
  port.Invoke();
  if (calls != std::vector<int>{2, 3, 4}) Fail("a removal or addition made while firing did not hold afterwards");

  // Removal takes the most recent equal registration.
  OutputCorePort twice;
  calls.clear();
  Probe x{&calls, &twice, 7, {}};
  Probe y{&calls, &twice, 8, {}};
  twice.AddListener(Callback::Bind<&Probe::Run>(&x));
  twice.AddListener(Callback::Bind<&Probe::Run>(&y));
  twice.AddListener(Callback::Bind<&Probe::Run>(&x));
  twice.RemoveListener(Callback::Bind<&Probe::Run>(&x));
  twice.Invoke();
  if (calls != std::vector<int>{7, 8}) Fail("RemoveListener did not remove the most recent registration");
}

void CheckNoAllocationPerInvoke() {
  std::vector<Sink> sinks(64);
  OutputCorePort port;
  for (auto& s : sinks) port.AddListener(Callback::Bind<&Sink::Hit>(&s));
  port.Invoke();
  const std::uint64_t before = Allocations();
  for (int i = 0; i < 1000; ++i) port.Invoke();
  if (Allocations() != before) Fail("OutputCorePort::Invoke allocated");

  Stage stage;
  std::vector<CountingStep*> steps;
  stage.scene.Add(BuildChainObject(100, false, &gHits, &steps));
  const std::uint64_t hits = gHits;
  const std::uint64_t chainBefore = Allocations();
  steps.front()->Execute.Invoke();
  if (Allocations() != chainBefore) Fail("running a wired chain allocated");
  if (gHits - hits != 100) Fail("the wired chain did not run every action once");
}

// ---------------------------------------------------------------------------------------
// 1. Firing: one output port with N listeners beside the usual alternatives.

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
  state.counters["allocs_per_invoke"] =
      static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations());
}

void BM_OutputPort_Invoke(benchmark::State& state) {
  std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
  OutputCorePort port;
  for (auto& s : sinks) port.AddListener(Callback::Bind<&Sink::Hit>(&s));
  const std::uint64_t before = Allocations();
  for (auto _ : state) port.Invoke();
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(gHits);
}

// As wiring leaves it: each listener is a connected input port whose bound method does
// the work, so every call passes through InputCorePort::Invoke.
void BM_OutputPort_InvokeWired(benchmark::State& state) {
  std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
  std::vector<InputCorePort> inputs(sinks.size());
  OutputCorePort port;
  for (std::size_t i = 0; i < sinks.size(); ++i) {
    inputs[i].InvokeAction = Callback::Bind<&Sink::Hit>(&sinks[i]);
    port.InvocationList.Add(inputs[i]);
  }
  const std::uint64_t before = Allocations();
  for (auto _ : state) port.Invoke();
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(gHits);
}

void BM_StdFunctionLoop(benchmark::State& state) {
  std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
  std::vector<std::function<void()>> listeners;
  for (auto& s : sinks) listeners.emplace_back([p = &s] { p->Hit(); });
  const std::uint64_t before = Allocations();
  for (auto _ : state) {
    for (const auto& f : listeners) f();
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(gHits);
}

void BM_BoostSignals2(benchmark::State& state) {
  std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
  boost::signals2::signal<void()> signal;
  for (auto& s : sinks) signal.connect([p = &s] { p->Hit(); });
  const std::uint64_t before = Allocations();
  for (auto _ : state) signal();
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(gHits);
}

void BM_Sigc3(benchmark::State& state) {
  std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
  sigc::signal<void()> signal;
  for (auto& s : sinks) signal.connect([p = &s] { p->Hit(); });
  const std::uint64_t before = Allocations();
  for (auto _ : state) signal.emit();
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(gHits);
}

BENCHMARK(BM_OutputPort_Invoke)->Arg(0)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_OutputPort_InvokeWired)->Arg(0)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_StdFunctionLoop)->Arg(0)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_BoostSignals2)->Arg(0)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_Sigc3)->Arg(0)->Arg(1)->Arg(8)->Arg(64);

// ---------------------------------------------------------------------------------------
// 2. Depth-first chains: wired actions beside the same steps as plain virtual calls.

void BM_ActionChain(benchmark::State& state) {
  Stage stage;
  std::vector<CountingStep*> steps;
  stage.scene.Add(BuildChainObject(static_cast<int>(state.range(0)), false, &gHits, &steps));
  InputCorePort& head = steps.front()->Execute;
  const std::uint64_t before = Allocations();
  for (auto _ : state) head.Invoke();
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(gHits);
}

// The hand-written form: each step is an object with a virtual Action() and a pointer to
// the next step, and running a step runs the rest of the chain before it returns.
class DirectStep {
 public:
  virtual ~DirectStep() = default;
  DirectStep* next = nullptr;
  void Execute() {
    if (Action() && next) next->Execute();
  }

 protected:
  virtual bool Action() = 0;
};

class DirectCountingStep final : public DirectStep {
 public:
  std::uint64_t* counter = &gHits;

 protected:
  bool Action() override {
    ++*counter;
    return true;
  }
};

void BM_DirectVirtualChain(benchmark::State& state) {
  std::vector<std::unique_ptr<DirectStep>> steps;
  for (int64_t i = 0; i < state.range(0); ++i) steps.push_back(std::make_unique<DirectCountingStep>());
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) steps[i]->next = steps[i + 1].get();
  DirectStep* head = steps.front().get();
  benchmark::DoNotOptimize(head);
  for (auto _ : state) head->Execute();
  benchmark::DoNotOptimize(gHits);
}

// The same chain with two step types in turn, so that every Action() is a real indirect
// call: with one override in the program the compiler may call (and inline) it directly,
// which no graph of many node types would get.
class DirectCountingStepB final : public DirectStep {
 public:
  std::uint64_t* counter = &gHits;

 protected:
  bool Action() override {
    *counter += 1;
    return true;
  }
};

void BM_DirectVirtualChainTwoTypes(benchmark::State& state) {
  std::vector<std::unique_ptr<DirectStep>> steps;
  for (int64_t i = 0; i < state.range(0); ++i) {
    if (i % 2 == 0) {
      steps.push_back(std::make_unique<DirectCountingStep>());
    } else {
      steps.push_back(std::make_unique<DirectCountingStepB>());
    }
  }
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) steps[i]->next = steps[i + 1].get();
  DirectStep* head = steps.front().get();
  benchmark::DoNotOptimize(head);
  for (auto _ : state) head->Execute();
  benchmark::DoNotOptimize(gHits);
}

BENCHMARK(BM_ActionChain)->Arg(4)->Arg(100);
BENCHMARK(BM_DirectVirtualChain)->Arg(4)->Arg(100);
BENCHMARK(BM_DirectVirtualChainTwoTypes)->Arg(4)->Arg(100);

// ---------------------------------------------------------------------------------------
// 3. Wiring: 1,000 entities of 10 nodes (a StartHandler feeding 9 chained actions, each
// with an injected transform). The inert objects are built outside the measured time.

constexpr int WiringEntities = 1000;
constexpr int NodesPerEntity = 10;

std::vector<std::unique_ptr<Engine::SceneObject>> BuildWiringScene() {
  std::vector<std::unique_ptr<Engine::SceneObject>> objects;
  objects.reserve(WiringEntities);
  for (int i = 0; i < WiringEntities; ++i) objects.push_back(BuildChainObject(NodesPerEntity - 1, true, &gHits));
  return objects;
}

void ReportPerNode(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * WiringEntities * NodesPerEntity);
  state.counters["nodes"] = WiringEntities * NodesPerEntity;
}

// CoreEntity::Wire alone: bind, connect, inject.
void BM_Wire_EntitiesOnly(benchmark::State& state) {
  for (auto _ : state) {
    auto objects = BuildWiringScene();
    const auto start = std::chrono::steady_clock::now();
    for (auto& o : objects) o->GetComponent<CoreEntity>()->Wire();
    const auto stop = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    if (!objects.back()->GetComponent<CoreEntity>()->IsWired()) Fail("an entity was left unwired");
  }
  ReportPerNode(state);
}

// Scene::Add: bringing the objects to life, which wires each entity and then runs the
// creation and enable callbacks of every component.
void BM_Wire_SceneAdd(benchmark::State& state) {
  for (auto _ : state) {
    auto stage = std::make_unique<Stage>();
    auto objects = BuildWiringScene();
    const auto start = std::chrono::steady_clock::now();
    for (auto& o : objects) stage->scene.Add(std::move(o));
    const auto stop = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    if (!stage->scene.Root(WiringEntities - 1).GetComponent<CoreEntity>()->IsWired())
      Fail("an entity was left unwired");
  }
  ReportPerNode(state);
}

// Building the inert objects and bringing them to life, both timed.
void BM_BuildAndSceneAdd(benchmark::State& state) {
  for (auto _ : state) {
    auto stage = std::make_unique<Stage>();
    const auto start = std::chrono::steady_clock::now();
    for (auto& o : BuildWiringScene()) stage->scene.Add(std::move(o));
    const auto stop = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
  ReportPerNode(state);
}

BENCHMARK(BM_Wire_EntitiesOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wire_SceneAdd)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndSceneAdd)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace Vorn::Bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Vorn::Bench::RegisterAll();
  Vorn::Bench::CheckSnapshotRule();
  Vorn::Bench::CheckNoAllocationPerInvoke();
  std::fprintf(stderr, "PortDispatch checks passed: snapshot rule, remove-most-recent, no allocation per Invoke\n");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Handing a pooled object out and taking it back, beside making and destroying the same
// template object. The item is a small graph object of the kind pools hold (a bullet, a
// floating number): an entity with an update handler feeding two actions, a transform
// component, an audio source and the item component. Both paths bring the object into
// play and out again:
//   pool:     GetFromPool, activate, deactivate, ReturnToPool
//   baseline: Instantiate (copy through the registry, wire, create, enable), DestroyImmediate
// Reported per object.

#include <memory>

#include <benchmark/benchmark.h>

#include "core/Register.h"
#include "core/actions/TransformRelativeMove.h"
#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "core/components/TransformComponent.h"
#include "core/components/UpdateHandler.h"
#include "core/pool/BasePool.h"
#include "engine/Register.h"
#include "engine/audio/Audio.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Instantiate.h"

namespace {

using namespace Vorn;
using Core::Base::CoreEntityExtensions;
using Core::Packages::ObjectsPool::Components::BasePool;
using Core::Packages::ObjectsPool::Components::PoolSupport;
using Core::Packages::ObjectsPool::Scripts::Interfaces::IPool;
using Core::Packages::ObjectsPool::Scripts::Interfaces::IPoolItem;

// Item component that keeps a reference to its pool, so code holding only the item can give it
// back without knowing which pool made it.
class BenchItem final : public Core::Base::CoreComponent, public IPoolItem {
 public:
  // Set by BenchPool::InstantiatePoolObject on each copy it makes. ReturnToPool dereferences it
  // unchecked, so it must be set before an item is returned.
  Engine::Ref<IPool<BenchItem>> Pool;
  void ReturnToPool() override { Pool->ReturnToPool(this); }
  static void Reflect(Core::Base::NodeBuilder<BenchItem>& t) {
    t.Name("Vorn.Bench.BenchItem").Base<Core::Base::CoreComponent>();
    t.Internal(&BenchItem::Pool);
  }
};

class BenchPool final : public BasePool<BenchItem> {
 public:
  Engine::Ref<Engine::SceneObject> Template;
  static void Reflect(Core::Base::NodeBuilder<BenchPool>& t) {
    t.Name("Vorn.Bench.BenchPool").Base<Core::Base::CoreComponent>();
    ReflectPool(t);
    t.Field("Template", &BenchPool::Template);
  }

 protected:
  // The check comes before InstantiatePool because InstantiatePoolObject dereferences Template;
  // without it a forgotten template would not surface as a configuration error.
  void Configure() override {
    if (!Template) throw Engine::ConfigurationError("Template is not set");
    InstantiatePool();
  }
  // Copies the template under the pool's own object and ties the copy to this pool. The component
  // lookup is used unchecked, so the template must carry a BenchItem.
  BenchItem* InstantiatePoolObject() override {
    auto* item = PoolSupport::InactiveCopy(*Template, Owner()).GetComponent<BenchItem>();
    item->Pool = this;
    return item;
  }
};

// Each benchmark calls this, and the library may enter a benchmark function several times while
// settling its iteration count. The static initializer runs the lambda on the first call only, so
// the global registry receives each type once. Emptying the sinks keeps log output out of the
// timings.
void RegisterOnce() {
  static const bool done = [] {
    auto& registry = Engine::Reflection::Registry::Global();
    Engine::RegisterAll(registry);
    Core::RegisterAll(registry);
    registry.Add<BenchItem>();
    registry.Add<BenchPool>();
    Engine::Log::SetSinks({});
    return true;
  }();
  (void)done;
}

std::unique_ptr<Engine::SceneObject> MakeTemplate() {
  auto object = std::make_unique<Engine::SceneObject>("Bullet");
  auto& entity = object->AddComponent<Core::Base::CoreEntity>();
  auto* update = CoreEntityExtensions::CreateCoreComponent<Core::Components::UpdateHandler>(entity);
  auto* transform = CoreEntityExtensions::CreateCoreComponent<Core::Components::TransformComponent>(entity);
  auto* item = CoreEntityExtensions::CreateCoreComponent<BenchItem>(entity);
  update->Validate();
  transform->Validate();
  item->Validate();
  Core::Base::CoreNodeExtensions::RefreshPortsParent(*update);
  auto* first = CoreEntityExtensions::CreateCoreAction<Core::Actions::TransformRelativeMove>(entity);
  auto* second = CoreEntityExtensions::CreateCoreAction<Core::Actions::TransformRelativeMove>(entity);
  // One update fires the first move, whose completion fires the second.
  update->OnUpdate.Connect(first->Execute);
  first->OnExecuted.Connect(second->Execute);
  object->AddComponent<Engine::AudioSource>();
  return object;
}

// Objects in play at once per iteration: a burst of bullets.
constexpr int Burst = 16;

void PerObject(benchmark::State& state) {
  // The rate divides by elapsed seconds and the inversion turns that into time per object. For
  // 1000 iterations in 1.6 ms: 1000 * 16 / 1e9 = 0.000016, divided by 0.0016 s gives 0.01,
  // inverted 100 ns.
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * Burst / 1e9,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void PoolGetActivateDeactivateReturn(benchmark::State& state) {
  RegisterOnce();
  // Declared before the application, so it is destroyed after it; the pool refers to this object
  // without owning it.
  const auto original = MakeTemplate();
  Engine::Application app;
  Engine::Scene& scene = app.CreateScene("Bench");
  auto holder = std::make_unique<Engine::SceneObject>("Pool");
  auto& pool = holder->AddComponent<BenchPool>();
  // Size and template are set before the holder enters the scene, since Configure throws without a
  // template. The pool reference survives the move below, which hands over the pointer and leaves
  // the object in place.
  pool.SetPoolSize(Burst);
  pool.Template = original.get();
  scene.Add(std::move(holder));
  BenchItem* out[Burst];
  for (auto _ : state) {
    // All 16 items are taken before one goes back, so the pool must supply 16 at once and cannot
    // keep reusing a single item.
    for (auto*& item : out) {
      item = pool.GetFromPool();
      item->Owner().SetActive(true);
    }
    for (auto* item : out) {
      item->Owner().SetActive(false);
      item->ReturnToPool();
    }
    benchmark::ClobberMemory();
  }
  // A count other than 16 fails the run: extra items would mean that copying the template had been
  // timed along with reuse.
  if (pool.PoolItems().size() != static_cast<std::size_t>(Burst)) state.SkipWithError("the pool grew");
  PerObject(state);
}
BENCHMARK(PoolGetActivateDeactivateReturn);

void PoolGetReturnOnly(benchmark::State& state) {
  RegisterOnce();
  const auto original = MakeTemplate();
  Engine::Application app;
  Engine::Scene& scene = app.CreateScene("Bench");
  auto holder = std::make_unique<Engine::SceneObject>("Pool");
  auto& pool = holder->AddComponent<BenchPool>();
  pool.SetPoolSize(Burst);
  pool.Template = original.get();
  scene.Add(std::move(holder));
  BenchItem* out[Burst];
  for (auto _ : state) {
    // No activation here, so the gap to the benchmark above is the cost of switching objects on
    // and off.
    for (auto*& item : out) item = pool.GetFromPool();
    for (auto* item : out) item->ReturnToPool();
    benchmark::ClobberMemory();
  }
  PerObject(state);
}
BENCHMARK(PoolGetReturnOnly);

void InstantiateDestroyImmediate(benchmark::State& state) {
  RegisterOnce();
  const auto original = MakeTemplate();
  Engine::Application app;
  Engine::Scene& scene = app.CreateScene("Bench");
  auto& parent = scene.CreateObject("Parent");
  Engine::SceneObject* out[Burst];
  for (auto _ : state) {
    for (auto*& copy : out) copy = &Engine::Instantiate(*original, scene, &parent);
    // Destroying the burst within the iteration keeps copies from piling up under the parent. The
    // pointers dangle until the next iteration overwrites them.
    for (auto* copy : out) app.DestroyImmediate(*copy);
    benchmark::ClobberMemory();
  }
  PerObject(state);
}
BENCHMARK(InstantiateDestroyImmediate);

}  // namespace

BENCHMARK_MAIN();

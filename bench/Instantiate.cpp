// Instantiating a template of 200 scene objects with 5 components each (transform, entity
// with two chained actions, update handler, transform component, audio source): the copy
// goes through the stored form and is brought to life (wired, created, enabled). Reported
// per object.

#include "engine/scene/Instantiate.h"

#include <memory>

#include <benchmark/benchmark.h>

#include "core/Register.h"
#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "core/components/TransformComponent.h"
#include "core/components/UpdateHandler.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Register.h"
#include "engine/audio/Audio.h"

namespace {

using namespace Vorn;
using Core::Base::CoreAction;
using Core::Base::CoreEntity;
using Core::Base::CoreEntityExtensions;

class Nudge final : public CoreAction {
 public:
  float amount = 0.5f;
  static void Reflect(Core::Base::NodeBuilder<Nudge>& t) {
    t.Name("Vorn.Bench.Nudge").Base<CoreAction>();
    t.Parameter("amount", &Nudge::amount);
    t.Field("_transform", &Nudge::_transform).Private();
  }

 protected:
  bool Action() override { return true; }

 private:
  Core::Base::Injected<Core::Components::TransformComponent> _transform;
};

constexpr int ObjectCount = 200;

void RegisterOnce() {
  static const bool done = [] {
    auto& registry = Engine::Reflection::Registry::Global();
    Engine::RegisterAll(registry);
    Core::RegisterAll(registry);
    registry.Add<Nudge>();
    Engine::Log::SetSinks({});
    return true;
  }();
  (void)done;
}

void Populate(Engine::SceneObject& object) {
  auto& entity = object.AddComponent<CoreEntity>();
  auto* update = CoreEntityExtensions::CreateCoreComponent<Core::Components::UpdateHandler>(entity);
  auto* transform = CoreEntityExtensions::CreateCoreComponent<Core::Components::TransformComponent>(entity);
  update->Validate();
  transform->Validate();
  Core::Base::CoreNodeExtensions::RefreshPortsParent(*update);
  auto* first = CoreEntityExtensions::CreateCoreAction<Nudge>(entity);
  auto* second = CoreEntityExtensions::CreateCoreAction<Nudge>(entity);
  update->OnUpdate.Connect(first->Execute);
  first->OnExecuted.Connect(second->Execute);
  object.AddComponent<Engine::AudioSource>();
}

// A root with 199 descendants, in rows of ten under each row's first object.
std::unique_ptr<Engine::SceneObject> MakeTemplate() {
  auto root = std::make_unique<Engine::SceneObject>("Template");
  Populate(*root);
  Engine::SceneObject* row = root.get();
  for (int i = 1; i < ObjectCount; ++i) {
    if (i % 10 == 0) {
      row = &root->CreateChild("Row" + std::to_string(i / 10));
      Populate(*row);
    } else {
      Populate(row->CreateChild("Item" + std::to_string(i)));
    }
  }
  return root;
}

void BM_InstantiateTemplate(benchmark::State& state) {
  RegisterOnce();
  const auto original = MakeTemplate();
  Engine::Application app;
  Engine::Scene& scene = app.CreateScene("Bench");
  for (auto _ : state) {
    Engine::SceneObject& copy = Engine::Instantiate(*original, scene);
    benchmark::DoNotOptimize(&copy);
    state.PauseTiming();
    app.DestroyImmediate(copy);
    state.ResumeTiming();
  }
  state.counters["objects"] = ObjectCount;
  state.counters["us_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * ObjectCount / 1e6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMillisecond);

void BM_CopyInertOnly(benchmark::State& state) {
  RegisterOnce();
  const auto original = MakeTemplate();
  for (auto _ : state) {
    auto copy = Engine::CopyInert(*original);
    benchmark::DoNotOptimize(copy.get());
    state.PauseTiming();
    copy.reset();
    state.ResumeTiming();
  }
  state.counters["us_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * ObjectCount / 1e6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CopyInertOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

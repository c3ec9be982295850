// Instantiating a template of 200 scene objects with 5 components each (transform, entity
// with two chained actions, update handler, transform component, audio source): the copy
// is made through the registry, field by field, and brought to life (wired, created,
// enabled). Reported per object.

#include "engine/scene/Instantiate.h"

#include <memory>

#include <benchmark/benchmark.h>

#include "SampleGraph.h"
#include "core/Register.h"
#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "core/components/TransformComponent.h"
#include "core/components/UpdateHandler.h"
#include "engine/Register.h"
#include "engine/audio/Audio.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace {

using namespace Vorn;
using Core::Base::CoreAction;
using Core::Base::CoreEntity;
using Core::Base::CoreEntityExtensions;

constexpr int ObjectCount = 200;
using Bench::Nudge;
using Bench::Populate;
using Bench::RegisterOnce;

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

// Loading a scene of 1,000 scene objects, each with an entity (an update handler feeding
// two chained actions, a transform component) and an audio source, from content files.
// Beside it, the baseline: the same objects built in code and brought to life, which is
// what a load ends in without reading anything. Variants: the stored form read at once,
// the authoring form read at once (names and nested data converted first), and the stored
// form through the scene manager spread over frames of 64 units each. Reported per object.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include "SampleGraph.h"
#include "core/Register.h"
#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "core/components/TransformComponent.h"
#include "core/components/UpdateHandler.h"
#include "engine/Register.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/Audio.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"

namespace {

using namespace Vorn;
using Core::Base::CoreAction;
using Core::Base::CoreEntity;
using Core::Base::CoreEntityExtensions;

constexpr int ObjectCount = 1000;
using Bench::Nudge;
using Bench::Populate;
using Bench::RegisterOnce;

// 100 roots of ten objects: the root and nine children.
std::vector<std::unique_ptr<Engine::SceneObject>> MakeObjects() {
  std::vector<std::unique_ptr<Engine::SceneObject>> roots;
  for (int r = 0; r < ObjectCount / 10; ++r) {
    auto root = std::make_unique<Engine::SceneObject>("Row" + std::to_string(r));
    Populate(*root);
    for (int i = 1; i < 10; ++i) Populate(root->CreateChild("Item" + std::to_string(i)));
    roots.push_back(std::move(root));
  }
  return roots;
}

std::string StoredText() {
  Engine::Application app;
  Engine::Scene& scene = app.CreateScene("Big");
  for (auto& root : MakeObjects()) scene.Add(std::move(root));
  return Engine::SceneFile::WriteScene(scene);
}

std::string AuthoringObject(const std::string& name, const std::string& children) {
  return R"({"name": ")" + name + R"(", "components": [
    {"type": "Vorn.Core.Components.UpdateHandler", "name": "Tick", "fields": {"OnUpdate": ["A.Execute"]}},
    {"type": "Vorn.Core.Components.TransformComponent"},
    {"type": "Vorn.Core.Base.CoreEntity", "fields": {"_serializedActions": [
      {"NodeTypeName": "Vorn.Bench.Nudge", "name": "A", "SerializedData": {"OnExecuted": ["B.Execute"]}},
      {"NodeTypeName": "Vorn.Bench.Nudge", "name": "B", "SerializedData": {}}]}},
    {"type": "Vorn.Engine.AudioSource"}], "children": [)" +
         children + "]}";
}

std::string AuthoringText() {
  std::string objects;
  for (int r = 0; r < ObjectCount / 10; ++r) {
    std::string children;
    for (int i = 1; i < 10; ++i) {
      if (i > 1) children += ",";
      children += AuthoringObject("Item" + std::to_string(i), "");
    }
    if (r) objects += ",";
    objects += AuthoringObject("Row" + std::to_string(r), children);
  }
  return R"({"format": "vorn.scene", "version": 1, "name": "Big", "objects": [)" + objects + "]}";
}

void PerObject(benchmark::State& state) {
  state.counters["objects"] = ObjectCount;
  state.counters["us_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * ObjectCount / 1e6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BuildInCode_Baseline(benchmark::State& state) {
  RegisterOnce();
  Engine::Application app;
  for (auto _ : state) {
    Engine::Scene& scene = app.CreateScene("Big");
    for (auto& root : MakeObjects()) scene.Add(std::move(root));
    benchmark::DoNotOptimize(&scene);
    state.PauseTiming();
    app.UnloadScene(scene);
    state.ResumeTiming();
  }
  PerObject(state);
}
BENCHMARK(BM_BuildInCode_Baseline)->Unit(benchmark::kMillisecond);

void LoadText(benchmark::State& state, const std::string& text) {
  Engine::Application app;
  for (auto _ : state) {
    Engine::Scene& scene = Engine::SceneFile::LoadScene(app, text, "Big.scene.json");
    benchmark::DoNotOptimize(&scene);
    state.PauseTiming();
    app.UnloadScene(scene);
    state.ResumeTiming();
  }
  PerObject(state);
  state.counters["text_kB"] = static_cast<double>(text.size()) / 1024.0;
}

void BM_LoadStoredForm(benchmark::State& state) {
  RegisterOnce();
  LoadText(state, StoredText());
}
BENCHMARK(BM_LoadStoredForm)->Unit(benchmark::kMillisecond);

void BM_LoadAuthoringForm(benchmark::State& state) {
  RegisterOnce();
  LoadText(state, AuthoringText());
}
BENCHMARK(BM_LoadAuthoringForm)->Unit(benchmark::kMillisecond);

// The whole load through the scene manager, frame after frame (64 units a frame), with
// the frames' own work (update callbacks of the loaded objects) left out of the time.
void BM_SceneManagerOverFrames(benchmark::State& state) {
  RegisterOnce();
  std::string pattern = (std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::filesystem::path dir = pattern;
  std::ofstream(dir / "Big.scene.json") << StoredText();
  std::ofstream(dir / "Empty.scene.json") << R"({"format": "vorn.scene", "objects": []})";
  {
    Engine::Application app;
    auto& assets = app.AddSystem<Engine::AssetDatabase>(dir);
    auto& manager = app.AddSystem<Engine::SceneManager>(app, assets);
    std::int64_t frames = 0;
    for (auto _ : state) {
      Engine::SceneLoad load = manager.LoadScene("Big");
      while (!load.IsDone()) {
        manager.EndOfFrame();
        ++frames;
      }
      state.PauseTiming();
      manager.LoadSceneNow("Empty");
      state.ResumeTiming();
    }
    state.counters["frames_per_load"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  }
  std::filesystem::remove_all(dir);
  PerObject(state);
}
BENCHMARK(BM_SceneManagerOverFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

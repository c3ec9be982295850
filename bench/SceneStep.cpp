// Headless play of whole scenes from content/, as the game and the player bot run them:
// ten minutes of game time per iteration at 60 steps a second, the scene loaded once
// before timing. The counter `realTime` is game seconds per wall second (how many times
// faster than real time the scene plays); the baseline is the same number of empty frames
// of an application without a scene, what the frame loop alone costs.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "Tool.h"
#include "core/orm/Storage.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/MemoryPreferenceStore.h"

namespace {

using namespace Vorn;

constexpr float FrameTime = 1.0f / 60.0f;
constexpr int Frames = 600 * 60;

class QuietSink final : public Engine::LogSink {
 public:
  void Write(Engine::LogLevel, std::string_view) override {}
};

// What the store holds before the scene loads (key, text).
using Stored = std::vector<std::pair<std::string, std::string>>;

void Play(benchmark::State& state, const char* scene, const Stored& stored = {}) {
  Tool::RegisterTypes();
  const auto previous = Engine::Log::Sinks();
  Engine::Log::SetSinks({std::make_shared<QuietSink>()});
  {
    Engine::MemoryPreferenceStore store;
    for (const auto& [key, text] : stored) store.SetString(key, text);
    Core::Packages::ScriptableORM::ScopedPreferenceStore scoped(store);
    Engine::Application app;
    auto& assets = app.AddSystem<Engine::AssetDatabase>(std::filesystem::path(VORN_BENCH_SOURCE_DIR) / "content");
    auto& scenes = app.AddSystem<Engine::SceneManager>(app, assets);
    if (!scenes.LoadSceneNow(scene)) {
      state.SkipWithError("the scene does not load");
      Engine::Log::SetSinks(previous);
      return;
    }
    for (auto _ : state) app.StepFrames(Frames, FrameTime);
    state.counters["realTime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Frames * FrameTime, benchmark::Counter::kIsRate);
  }
  Engine::Log::SetSinks(previous);
}

// A creature of levels 1 to 12 on every slot of the board.
std::string FullBoard() {
  std::string data;
  for (int level = 0; level < 12; ++level) {
    if (level) data += ',';
    data += "{\"_itemIdx\":";
    data += std::to_string(level);
    data += '}';
  }
  return "{\"Data\":[" + data + "]}";
}

void BM_EmptyFrames(benchmark::State& state) {
  Engine::Application app;
  for (auto _ : state) app.StepFrames(Frames, FrameTime);
  state.counters["realTime"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * Frames * FrameTime, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sandbox(benchmark::State& state) {
  Play(state, "Sandbox");
}
BENCHMARK(BM_Sandbox)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BoardFirstLaunch(benchmark::State& state) {
  Play(state, "Board");
}
BENCHMARK(BM_BoardFirstLaunch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BoardFull(benchmark::State& state) {
  Play(state, "Board", {{"STORAGE_BoardLayout", FullBoard()}});
}
BENCHMARK(BM_BoardFull)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// Frames per second of whole frames (a step, then the scenes and the user interface drawn
// at 1280x720 on Mesa's software renderer in a private Xvfb) beside the same scenes only
// stepped headless, the baseline. The ratio is what drawing costs on a machine without a
// GPU; a real GPU only makes it smaller. Skips where no virtual display can start.
#include <cstdlib>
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
#include "engine/window/Frontend.h"
#include "engine/window/VirtualDisplay.h"

namespace {

using namespace Vorn;

const std::string* DisplayProblem() {
  static std::unique_ptr<Engine::Window::VirtualDisplay> display;
  static std::string problem;
  if (!display) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    display = std::make_unique<Engine::Window::VirtualDisplay>(1920, 1080);
    if (!display->Ok()) problem = display->Problem();
  }
  return problem.empty() ? nullptr : &problem;
}

class QuietSink final : public Engine::LogSink {
 public:
  void Write(Engine::LogLevel, std::string_view) override {}
};

// What the store holds before the scene loads (key, text).
using Stored = std::vector<std::pair<std::string, std::string>>;

void Frames(benchmark::State& state, const char* scene, bool window, const char* content = "content",
            const Stored& stored = {}) {
  if (window) {
    if (const std::string* problem = DisplayProblem()) {
      state.SkipWithError(("no virtual display: " + *problem).c_str());
      return;
    }
  }
  Tool::RegisterTypes();
  const auto previous = Engine::Log::Sinks();
  Engine::Log::SetSinks({std::make_shared<QuietSink>()});
  {
    Engine::MemoryPreferenceStore store;
    for (const auto& [key, text] : stored) store.SetString(key, text);
    Core::Packages::ScriptableORM::ScopedPreferenceStore scoped(store);
    Engine::Application app;
    auto& assets = app.AddSystem<Engine::AssetDatabase>(std::filesystem::path(VORN_BENCH_SOURCE_DIR) / content);
    auto& scenes = app.AddSystem<Engine::SceneManager>(app, assets);
    std::unique_ptr<Engine::Window::Frontend> frontend;
    if (window) {
      Engine::Window::WindowSettings settings;
      settings.width = 1280;
      settings.height = 720;
      settings.vsync = false;
      settings.sound = false;
      std::string problem;
      frontend = Engine::Window::Frontend::Open(app, settings, problem);
      if (!frontend) {
        state.SkipWithError(("no window: " + problem).c_str());
        Engine::Log::SetSinks(previous);
        return;
      }
    }
    if (!scenes.LoadSceneNow(scene)) {
      state.SkipWithError("the scene does not load");
      Engine::Log::SetSinks(previous);
      return;
    }
    // Past the first frames, which upload meshes and render text once.
    for (int i = 0; i < 10; ++i) {
      app.Step(1.0f / 60.0f);
      if (frontend) frontend->Draw();
    }
    for (auto _ : state) {
      if (frontend) frontend->PumpEvents();
      app.Step(1.0f / 60.0f);
      if (frontend) {
        frontend->Draw();
        frontend->Present();
        frontend->Finish();
      }
    }
    state.SetItemsProcessed(state.iterations());
    if (frontend) state.counters["drawCalls"] = frontend->DrawCalls();
  }
  Engine::Log::SetSinks(previous);
}

void BM_SandboxHeadless(benchmark::State& state) {
  Frames(state, "Sandbox", false);
}
void BM_SandboxWindow(benchmark::State& state) {
  Frames(state, "Sandbox", true);
}
// Wall time: the software renderer draws on threads of its own.
BENCHMARK(BM_SandboxHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SandboxWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// Lit meshes with a shadow map: the window tests' ground and block.
constexpr const char* Fixtures = "tests/window/fixtures/content";
void BM_ShadowHeadless(benchmark::State& state) {
  Frames(state, "Shadow", false, Fixtures);
}
void BM_ShadowWindow(benchmark::State& state) {
  Frames(state, "Shadow", true, Fixtures);
}
BENCHMARK(BM_ShadowHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShadowWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The board, once its scene is in the content folder: as a first launch finds it (an egg
// on an empty board) and full, a creature of levels 1 to 12 on every slot.
std::string FullBoard() {
  std::string data;
  for (int level = 0; level < 12; ++level)
    data += (level ? "," : "") + ("{\"_itemIdx\":" + std::to_string(level) + "}");
  return "{\"Data\":[" + data + "]}";
}
const bool boardRegistered = [] {
  if (!std::filesystem::exists(std::filesystem::path(VORN_BENCH_SOURCE_DIR) / "content/scenes/Board.scene.json")) {
    return false;
  }
  benchmark::RegisterBenchmark("BM_BoardHeadless", [](benchmark::State& s) { Frames(s, "Board", false); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("BM_BoardWindow", [](benchmark::State& s) { Frames(s, "Board", true); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("BM_BoardFullHeadless",
                               [](benchmark::State& s) {
                                 Frames(s, "Board", false, "content", {{"STORAGE_BoardLayout", FullBoard()}});
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("BM_BoardFullWindow",
                               [](benchmark::State& s) {
                                 Frames(s, "Board", true, "content", {{"STORAGE_BoardLayout", FullBoard()}});
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  return true;
}();

}  // namespace

BENCHMARK_MAIN();

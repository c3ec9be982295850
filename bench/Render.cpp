// Frames per second of whole frames (a step, then the scenes and the user interface drawn
// at 1280x720 on Mesa's software renderer in a private Xvfb) beside the same scenes only
// stepped headless, the baseline. The ratio is what drawing costs on a machine without a
// GPU; a real GPU only makes it smaller. Skips where no virtual display can start.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "Tool.h"
#include "core/orm/Storage.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshCombiner.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/window/Frontend.h"
#include "engine/window/VirtualDisplay.h"
#include "game/brumo/VictimPool.h"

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

// Changes the content before the scene loads (a template's settings).
using Prepare = std::function<void(Engine::AssetDatabase&)>;

// A 1280x720 window without vsync or sound over `app`; null, with the benchmark skipped,
// where none opens.
std::unique_ptr<Engine::Window::Frontend> OpenWindow(Engine::Application& app, benchmark::State& state) {
  Engine::Window::WindowSettings settings;
  settings.width = 1280;
  settings.height = 720;
  settings.vsync = false;
  settings.sound = false;
  std::string problem;
  auto frontend = Engine::Window::Frontend::Open(app, settings, problem);
  if (!frontend) state.SkipWithError(("no window: " + problem).c_str());
  return frontend;
}

// Times frames of `app` (drawn and presented where there is a window), past the first
// frames, which upload meshes and render text once.
void TimeFrames(benchmark::State& state, Engine::Application& app, Engine::Window::Frontend* frontend) {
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

void Frames(benchmark::State& state, const char* scene, bool window, const char* content = "content",
            const Stored& stored = {}, const Prepare& prepare = {}) {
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
    if (window && !(frontend = OpenWindow(app, state))) {
      Engine::Log::SetSinks(previous);
      return;
    }
    if (prepare) prepare(assets);
    if (!scenes.LoadSceneNow(scene)) {
      state.SkipWithError("the scene does not load");
      Engine::Log::SetSinks(previous);
      return;
    }
    TimeFrames(state, app, frontend.get());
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

// The meadow level with its chunk template's pool raised to 300 victims (the three kinds in
// their shares), the creature standing in the middle of its 3 x 3 chunks.
void MorePrey(Engine::AssetDatabase& assets) {
  Engine::SceneObject* chunk = assets.Template("MeadowChunk").Get();
  auto* pool = chunk ? chunk->GetComponent<Game::Brumo::VictimPool>() : nullptr;
  if (pool == nullptr) return;
  int total = 0;
  for (const auto& kind : pool->victims) total += kind.count;
  int left = 300;
  for (std::size_t i = 0; i < pool->victims.size(); ++i) {
    auto& kind = pool->victims[i];
    kind.count = i + 1 == pool->victims.size() ? left : kind.count * 300 / total;
    left -= kind.count;
  }
}
void BM_Level300Headless(benchmark::State& state) {
  Frames(state, "LevelMeadow", false, "content", {}, MorePrey);
}
void BM_Level300Window(benchmark::State& state) {
  Frames(state, "LevelMeadow", true, "content", {}, MorePrey);
}
BENCHMARK(BM_Level300Headless)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Level300Window)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// A chunk of the level: its ground and 200 small plants and rocks in three materials, seen
// from the level camera, drawn one renderer each (the baseline) or merged by a MeshCombiner
// into one mesh with a draw per material. Headless, the difference is the visibility pass
// over 201 renderers against one.
void Chunk(benchmark::State& state, bool combined, bool window) {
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
    std::vector<std::unique_ptr<Engine::Mesh>> meshes;
    meshes.push_back(Engine::Shapes::ChunkGround(50, 25, 0.6f));
    for (int v = 0; v < 3; ++v) meshes.push_back(Engine::Shapes::Bush(1.2f, v));
    for (int v = 0; v < 3; ++v) meshes.push_back(Engine::Shapes::GrassTuft(0.6f, v));
    meshes.push_back(Engine::Shapes::Icosphere(0.4f, 1));
    Engine::Material ground("Ground"), leaves("Leaves"), grass("Grass"), stone("Stone");
    ground.SetMainColor({0.45f, 0.72f, 0.36f, 1});
    leaves.SetMainColor({0.3f, 0.62f, 0.28f, 1});
    grass.SetMainColor({0.46f, 0.75f, 0.3f, 1});
    stone.SetMainColor({0.6f, 0.6f, 0.62f, 1});

    Engine::Application app;
    std::unique_ptr<Engine::Window::Frontend> frontend;
    if (window && !(frontend = OpenWindow(app, state))) {
      Engine::Log::SetSinks(previous);
      return;
    }
    Engine::Scene& scene = app.CreateScene("Chunk");
    auto& eye = scene.Add(std::make_unique<Engine::SceneObject>("Camera"));
    eye.SetTag(Engine::Camera::MainCameraTag);
    auto& camera = eye.AddComponent<Engine::Camera>();
    camera.pixelWidth = 1280;
    camera.pixelHeight = 720;
    eye.GetTransform().SetPosition({0, 30, -32});
    eye.GetTransform().LookAt(Engine::Vec3(0));

    auto& chunk = scene.Add(std::make_unique<Engine::SceneObject>("Chunk"));
    chunk.AddComponent<Engine::MeshFilter>();
    chunk.AddComponent<Engine::MeshRenderer>().sharedMaterials.emplace_back(&ground);
    auto& combiner = chunk.AddComponent<MeshCombiner>();
    auto place = [&](const char* name, Engine::Mesh* mesh, Engine::Material* material, const Engine::Vec3& at) {
      auto& object = chunk.CreateChild(name);
      object.GetTransform().SetPosition(at);
      object.AddComponent<Engine::MeshFilter>().mesh.Reset(mesh);
      object.AddComponent<Engine::MeshRenderer>().sharedMaterials.emplace_back(material);
    };
    place("Ground", meshes[0].get(), &ground, Engine::Vec3(0));
    Engine::Random random(7);
    for (int i = 0; i < 200; ++i) {
      const Engine::Vec3 at(random.Range(-24.0f, 24.0f), 0, random.Range(-24.0f, 24.0f));
      const int kind = i % 7;
      if (kind < 3) {
        place("Bush", meshes[1 + kind].get(), &leaves, at);
      } else if (kind < 6) {
        place("Grass", meshes[1 + kind].get(), &grass, at);
      } else {
        place("Rock", meshes[7].get(), &stone, at);
      }
    }
    if (combined) combiner.Combine();
    TimeFrames(state, app, frontend.get());
  }
  Engine::Log::SetSinks(previous);
}

void BM_ChunkSeparateHeadless(benchmark::State& state) {
  Chunk(state, false, false);
}
void BM_ChunkCombinedHeadless(benchmark::State& state) {
  Chunk(state, true, false);
}
void BM_ChunkSeparateWindow(benchmark::State& state) {
  Chunk(state, false, true);
}
void BM_ChunkCombinedWindow(benchmark::State& state) {
  Chunk(state, true, true);
}
BENCHMARK(BM_ChunkSeparateHeadless)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ChunkCombinedHeadless)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ChunkSeparateWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChunkCombinedWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

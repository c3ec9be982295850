#include <cmath>
#include <memory>
#include <ostream>

#include "Tool.h"
#include "core/orm/Storage.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace Vorn::Tool {

namespace {

class StreamSink final : public Engine::LogSink {
 public:
  explicit StreamSink(std::ostream& out) : _out(out) {}
  void Write(Engine::LogLevel level, std::string_view text) override {
    _out << "[" << Engine::ToString(level) << "] " << text << "\n";
  }

 private:
  std::ostream& _out;
};

}  // namespace

int Run(const RunOptions& options, std::ostream& out) {
  RegisterTypes();
  const auto previous = Engine::Log::Sinks();
  Engine::Log::SetSinks({std::make_shared<StreamSink>(out)});
  int status = 0;
  {
    // Without a data folder the run keeps nothing: the store lives in memory.
    std::unique_ptr<Engine::PreferenceStore> store;
    if (options.dataDir.empty()) {
      store = std::make_unique<Engine::MemoryPreferenceStore>();
    } else {
      store = std::make_unique<Engine::SqlitePreferenceStore>(std::filesystem::path(options.dataDir) /
                                                              Engine::SqlitePreferenceStore::FileName);
    }
    Core::Packages::ScriptableORM::ScopedPreferenceStore scoped(*store);
    Engine::Application app;
    app.GetRandom().Seed(options.seed);
    auto& assets = app.AddSystem<Engine::AssetDatabase>(options.contentRoot);
    auto& scenes = app.AddSystem<Engine::SceneManager>(app, assets);
    if (!scenes.LoadSceneNow(options.scene)) {
      status = 1;
    } else {
      const int frames = static_cast<int>(std::ceil(std::max(0.0, options.seconds) / options.frameTime - 1e-6));
      int run = 0;
      for (; run < frames && !app.HasQuit(); ++run) app.Step(options.frameTime);
      const std::string current = scenes.CurrentScene() ? scenes.CurrentScene()->Name() : std::string("none");
      Engine::Log::Info("Ran " + std::to_string(run) + " frames of " + std::to_string(options.frameTime) +
                        " s; the scene now is '" + current + "'");
    }
    // The run ends as the game quits: what it changed in the store is kept, or the store
    // would drop it on closing.
    if (!options.dataDir.empty() && !store->Save()) status = 1;
  }
  Engine::Log::SetSinks(previous);
  return status;
}

}  // namespace Vorn::Tool

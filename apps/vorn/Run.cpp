#include <charconv>
#include <cmath>
#include <memory>
#include <ostream>

#include "Tool.h"
#include "core/orm/Storage.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/storage/StoreFlush.h"
#include "engine/window/Frontend.h"
#include "engine/window/Play.h"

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

int FramesFor(double seconds, float frameTime) {
  return static_cast<int>(std::ceil(std::max(0.0, seconds) / frameTime - 1e-6));
}

}  // namespace

bool ParseSize(std::string_view text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int w = 0;
  int h = 0;
  const auto first = std::from_chars(text.data(), text.data() + x, w);
  const auto second = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
  if (first.ec != std::errc() || first.ptr != text.data() + x || second.ec != std::errc() ||
      second.ptr != text.data() + text.size()) {
    return false;
  }
  if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
  width = w;
  height = h;
  return true;
}

int Run(const RunOptions& options, std::ostream& out) {
  RegisterTypes();
  const auto previous = Engine::Log::Sinks();
  Engine::Log::SetSinks({std::make_shared<StreamSink>(out)});
  int status = 0;
  {
    const auto store = Engine::SqlitePreferenceStore::OpenForRun(options.dataDir);
    Core::Packages::ScriptableORM::ScopedPreferenceStore scoped(*store);
    Engine::Application app;
    Engine::InstallStoreFlush(app, *store);
    app.GetRandom().Seed(options.seed);
    auto& assets = app.AddSystem<Engine::AssetDatabase>(options.contentRoot);
    auto& scenes = app.AddSystem<Engine::SceneManager>(app, assets);
    if (!scenes.LoadSceneNow(options.scene)) {
      status = 1;
    } else {
      std::unique_ptr<Engine::Window::Frontend> frontend;
      if (options.window) {
        Engine::Window::WindowSettings settings;
        settings.width = options.width;
        settings.height = options.height;
        settings.title = "Vorn: " + options.scene;
        settings.sound = options.sound && options.screenshot.empty();
        settings.vsync = options.screenshot.empty();
        std::string problem;
        frontend = Engine::Window::Frontend::Open(app, settings, problem);
        if (!frontend) Engine::Log::Warning("No window: " + problem + "; the run goes on headless");
      }
      int run = 0;
      if (frontend) {
        Engine::Window::PlayOptions play;
        play.frameTime = options.frameTime;
        play.seconds = options.secondsGiven ? options.seconds : 0.0;
        play.screenshot = options.screenshot;
        play.at = options.at;
        const Engine::Window::PlayResult result = Engine::Window::Play(app, *frontend, play);
        run = result.frames;
        if (!options.screenshot.empty() && !result.screenshotWritten) status = 1;
        if (result.closed) Engine::Log::Info("The window was closed");
      } else {
        // A screenshot asked for and not taken is a failure, even though the run goes on.
        if (!options.screenshot.empty()) status = 1;
        const double seconds = options.screenshot.empty() ? options.seconds : options.at;
        const int frames = FramesFor(seconds, options.frameTime);
        for (; run < frames && !app.HasQuit(); ++run) app.Step(options.frameTime);
      }
      frontend.reset();
      const std::string current = scenes.CurrentScene() ? scenes.CurrentScene()->Name() : std::string("none");
      Engine::Log::Info("Ran " + std::to_string(run) + " frames of " + std::to_string(options.frameTime) +
                        " s; the scene now is '" + current + "'");
    }
    // Every frame saved what it changed; what came after the last one is saved as the game
    // saves when it quits. Closing the window ends the run the same way.
    if (!options.dataDir.empty() && !store->Save()) status = 1;
  }
  Engine::Log::SetSinks(previous);
  return status;
}

}  // namespace Vorn::Tool

// The sandbox: plays the sandbox level and prints what its graph did, headless or in a
// window (--window) to play it by hand. Everything the level does is in
// content/scenes/Sandbox.scene.json; this program only registers the types, opens the
// preference store and steps the scene.

#include <cstdio>
#include <memory>

#include <CLI/CLI.hpp>

#include "core/Register.h"
#include "core/orm/Storage.h"
#include "engine/Register.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/storage/StoreFlush.h"
#include "engine/window/Frontend.h"
#include "engine/window/Play.h"
#include "modules/Register.h"
#include "modules/playtest/Run.h"

namespace {

// The level in a window, with the store handled as the headless run handles it: kept in
// the data folder, saved at the end of every frame that changed it and when the run
// ends, however it ends (the window closed too).
// Returns -1 when no window opens, so the caller plays headless instead.
int PlayInWindow(const Vorn::Playtest::RunOptions& options, bool secondsGiven) {
  using namespace Vorn;
  const auto store = Engine::SqlitePreferenceStore::OpenForRun(options.dataDir);
  Core::Packages::ScriptableORM::ScopedPreferenceStore scoped(*store);
  {
    Engine::Application app;
    Engine::InstallStoreFlush(app, *store);
    auto& assets = app.AddSystem<Engine::AssetDatabase>(options.contentRoot);
    auto& scenes = app.AddSystem<Engine::SceneManager>(app, assets);
    Engine::Window::WindowSettings settings;
    settings.title = "Vorn sandbox: " + options.scene;
    std::string problem;
    auto frontend = Engine::Window::Frontend::Open(app, settings, problem);
    if (!frontend) {
      Engine::Log::Warning("No window: " + problem + "; the level is played headless");
      return -1;
    }
    if (!scenes.LoadSceneNow(options.scene)) return 1;
    Engine::Window::PlayOptions play;
    play.frameTime = options.frameTime;
    play.seconds = secondsGiven ? options.seconds : 0.0;
    const Engine::Window::PlayResult result = Engine::Window::Play(app, *frontend, play);
    char line[160];
    std::snprintf(line, sizeof line, "Played %d frames, %.2f s of game time", result.frames, app.GetTime().GameTime());
    Engine::Log::Info(line);
  }
  return store->Save() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Vorn::Playtest::RunOptions options;
  options.contentRoot = VORN_CONTENT_DIR;
  std::string dataDir;
  std::string content = options.contentRoot.string();
  bool window = false;
  bool headless = false;

  CLI::App cli{"vorn_sandbox: play a level, headless (printing what its graph does) or in a window"};
  cli.add_option("scene", options.scene, "The scene's name")->capture_default_str();
  auto* seconds = cli.add_option("--seconds", options.seconds, "Game seconds to run (in a window: until closed)")
                      ->capture_default_str()
                      ->check(CLI::Range(0.0, 86400.0));
  cli.add_option("--data-dir", dataDir, "Keep the preference store in this folder (default: memory, nothing kept)");
  cli.add_option("--content", content, "The content folder")->capture_default_str();
  auto* windowFlag = cli.add_flag("--window", window, "Play in a window, by hand (headless where none opens)");
  cli.add_flag("--headless", headless, "Play without a window (the default)")->excludes(windowFlag);
  CLI11_PARSE(cli, argc, argv);
  options.dataDir = dataDir;
  options.contentRoot = content;

  auto& registry = Vorn::Engine::Reflection::Registry::Global();
  Vorn::Engine::RegisterAll(registry);
  Vorn::Core::RegisterAll(registry);
  Vorn::Modules::RegisterAll(registry);
  // The authoring form of scene files is installed with the core's types.
  if (window) {
    const int status = PlayInWindow(options, seconds->count() > 0);
    if (status >= 0) return status;
  }
  return Vorn::Playtest::Run(options);
}

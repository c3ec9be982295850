#include "apps/session/Session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "analytics/Register.h"
#include "analytics/sdk/Services.h"
#include "analytics/sdk/SimulatedAdNetwork.h"
#include "core/orm/Storage.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/storage/StoreFlush.h"
#include "engine/window/Frontend.h"
#include "engine/window/Play.h"

namespace Vorn::Session {

int FramesFor(double seconds, float frameTime) {
  return static_cast<int>(std::ceil(std::max(0.0, seconds) / frameTime - 1e-6));
}

namespace {

// The window asked for, or null (with why in the log) where none opens.
std::unique_ptr<Engine::Window::Frontend> OpenWindow(Engine::Application& app, const Options& options) {
  Engine::Window::WindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  settings.title = options.title;
  settings.sound = options.sound && options.screenshot.empty();
  settings.vsync = options.screenshot.empty();
  std::string problem;
  auto frontend = Engine::Window::Frontend::Open(app, settings, problem);
  if (!frontend) Engine::Log::Warning("No window: " + problem + "; the run goes on headless");
  return frontend;
}

// Steps the scene in the window or headless; the frames stepped, and whether what was asked
// for was done (a screenshot asked for and not written is not).
int Play(Engine::Application& app, const Options& options, KelvoAnalytics::Sdk::ScopedServices& services, bool& done) {
  done = true;
  std::unique_ptr<Engine::Window::Frontend> frontend;
  if (options.window || !options.screenshot.empty()) frontend = OpenWindow(app, options);
  if (frontend) {
    // By hand the player closes adverts; a screenshot keeps their simulated course.
    if (options.screenshot.empty()) {
      if (auto* network = services->AdsAs<KelvoAnalytics::Sdk::SimulatedAdNetwork>()) network->SetInteractive(true);
    }
    Engine::Window::PlayOptions play;
    play.frameTime = options.frameTime;
    play.seconds = options.secondsGiven ? options.seconds : 0.0;
    play.screenshot = options.screenshot;
    play.at = options.at;
    const Engine::Window::PlayResult result = Engine::Window::Play(app, *frontend, play);
    if (!options.screenshot.empty() && !result.screenshotWritten) done = false;
    if (result.closed) Engine::Log::Info("The window was closed");
    return result.frames;
  }
  // A screenshot asked for and not taken is a failure, even though the run goes on.
  if (!options.screenshot.empty()) done = false;
  const int frames = FramesFor(options.screenshot.empty() ? options.seconds : options.at, options.frameTime);
  int run = 0;
  for (; run < frames && !app.HasQuit(); ++run) app.Step(options.frameTime);
  return run;
}

}  // namespace

int Run(const Options& options) {
  const auto store = Engine::SqlitePreferenceStore::OpenForRun(options.dataDir);
  Core::Packages::ScriptableORM::ScopedPreferenceStore scoped(*store);
  // A run is a fresh game, also when a tool or test runs several in one process.
  Analytics::ResetProcessState();
  KelvoAnalytics::Sdk::RunOptions sdk;
  sdk.dataDir = options.dataDir;
  sdk.adNetworkFile = options.adNetworkFile;
  sdk.adNetworkOverrides = options.adNetworkOverrides;
  sdk.seed = options.seed.value_or(0);
  const auto services = KelvoAnalytics::Sdk::InstallForRun(sdk);
  if (!services) return 1;
  int status = 0;
  {
    Engine::Application app;
    Engine::InstallStoreFlush(app, *store);
    if (options.seed) app.GetRandom().Seed(*options.seed);
    auto& assets = app.AddSystem<Engine::AssetDatabase>(options.contentRoot);
    auto& scenes = app.AddSystem<Engine::SceneManager>(app, assets);
    if (!scenes.LoadSceneNow(options.scene)) {
      status = 1;
    } else {
      bool done = true;
      const int frames = Play(app, options, *services, done);
      if (!done) status = 1;
      const std::string current = scenes.CurrentScene() ? scenes.CurrentScene()->Name() : std::string("none");
      char line[96];
      std::snprintf(line, sizeof line, " (%.2f s of game time)", app.GetTime().GameTime());
      Engine::Log::Info("Ran " + std::to_string(frames) + " frames of " + std::to_string(options.frameTime) + " s" +
                        line + "; the scene now is '" + current + "'");
      if (options.atEnd) options.atEnd(app);
    }
  }
  // Every frame saved what it changed and quitting saved the rest, closing the window
  // included; a store that cannot save fails the run.
  if (!store->Save()) status = 1;
  return status;
}

}  // namespace Vorn::Session

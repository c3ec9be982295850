/*
 * Loads a scene into a fresh application, steps it at a fixed frame time and saves the preference
 * store afterwards. The store is opened first and outlives the application, which is destroyed
 * before the save.
 */
#include "modules/playtest/Run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/orm/Storage.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace Vorn::Playtest {

int Run(const RunOptions& options) {
  const auto store = Engine::SqlitePreferenceStore::OpenForRun(options.dataDir);
  Core::Packages::ScriptableORM::ScopedPreferenceStore scoped(*store);
  int status = 0;
  {
    Engine::Application app;
    auto& assets = app.AddSystem<Engine::AssetDatabase>(options.contentRoot);
    auto& scenes = app.AddSystem<Engine::SceneManager>(app, assets);
    // A failed load returns at once, without saving the store.
    if (!scenes.LoadSceneNow(options.scene)) return 1;
    // Part frames round up: 1.1 s at 0.25 s is 4.4, so 5 frames. The 1e-6 keeps a quotient just
    // above a whole number from adding one, and negative seconds give 0 frames.
    const int frames = static_cast<int>(std::ceil(std::max(0.0, options.seconds) / options.frameTime - 1e-6));
    int run = 0;
    for (; run < frames && !app.HasQuit(); ++run) app.Step(options.frameTime);
    char line[160];
    std::snprintf(line, sizeof line, "Ran %d frames, %.2f s of game time", run, app.GetTime().GameTime());
    Engine::Log::Info(line);
    if (options.atEnd) options.atEnd(app);
  }
  // The game saves its store when it quits; a run that ends is the same.
  if (!store->Save()) status = 1;
  return status;
}

}  // namespace Vorn::Playtest

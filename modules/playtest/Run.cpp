/*
 * Plays one scene for a fixed number of equal steps and reports the outcome as an exit status. The
 * preference store is opened first and outlives the application, which is built, stepped and
 * destroyed in an inner scope. Only then does the final save decide between 0 and 1.
 */
#include "modules/playtest/Run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/orm/Storage.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/storage/StoreFlush.h"

namespace Vorn::Playtest {

int Run(const RunOptions& options) {
  const auto store = Engine::SqlitePreferenceStore::OpenForRun(options.dataDir);
  Core::Packages::ScriptableORM::ScopedPreferenceStore scoped(*store);
  int status = 0;
  {
    Engine::Application app;
    Engine::InstallStoreFlush(app, *store);
    auto& assets = app.AddSystem<Engine::AssetDatabase>(options.contentRoot);
    auto& scenes = app.AddSystem<Engine::SceneManager>(app, assets);
    if (!scenes.LoadSceneNow(options.scene)) return 1;
    // Rounds up, so a partial frame still runs; the small subtraction keeps a quotient such as
    // 360.0000005 at 360 frames instead of 361. Negative seconds give no frames.
    const int frames = static_cast<int>(std::ceil(std::max(0.0, options.seconds) / options.frameTime - 1e-6));
    int run = 0;
    for (; run < frames && !app.HasQuit(); ++run) app.Step(options.frameTime);
    char line[160];
    std::snprintf(line, sizeof line, "Ran %d frames, %.2f s of game time", run, app.GetTime().GameTime());
    Engine::Log::Info(line);
    // Must stay inside the scope: the application is destroyed at its closing brace.
    if (options.atEnd) options.atEnd(app);
  }
  // Each frame saved what it changed, and quitting saved the rest; a store that could not
  // save fails the run.
  if (!store->Save()) status = 1;
  return status;
}

}  // namespace Vorn::Playtest

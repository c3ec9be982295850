#pragma once
// One headless run of a scene as the game would run it: the preference store of a data
// folder (or one in memory), the content folder's scenes, a fixed frame time, and the
// store saved when the run ends, as the game saves it when it quits.

#include <filesystem>
#include <functional>
#include <string>

#include "engine/runtime/Application.h"

namespace Vorn::Playtest {

struct RunOptions {
  std::string scene = "Sandbox";
  std::filesystem::path contentRoot;
  // Empty: the store lives in memory and nothing is kept.
  std::filesystem::path dataDir;
  double seconds = 6;
  float frameTime = 1.0f / 60.0f;
  // Called after the last frame, while the scene still lives (tests look at it here).
  std::function<void(Engine::Application&)> atEnd;
};

// 0 after the run; 1 when the scene cannot be loaded or the store cannot be saved. The
// log goes wherever the log's sinks send it.
int Run(const RunOptions& options);

}  // namespace Vorn::Playtest

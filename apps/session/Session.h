#pragma once
// One run of a scene as the game runs it, shared by the programs that play scenes (the
// sandbox, `vorn run`) and their tests: the preference store of a data folder (or one in
// memory) committed at the end of every frame and saved when the run ends, the content
// folder's scenes, the shared random generator's seed, a fixed frame time, and a window
// where one is asked for and can open (headless otherwise), with a screenshot of one frame,
// and the outside SDKs of a run (a simulated ad network seeded with the run's seed,
// analytics kept beside the store), fresh for each run, also several in one process.
// The log goes wherever the log's sinks send it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vorn::Engine {
class Application;
}

namespace Vorn::Session {

struct Options {
  std::string scene;
  std::filesystem::path contentRoot = "content";
  // Empty: the store lives in memory and nothing is kept.
  std::filesystem::path dataDir;
  // Game seconds to play. A window plays until it is closed unless `secondsGiven`.
  double seconds = 5;
  bool secondsGiven = true;
  float frameTime = 1.0f / 60.0f;
  // The shared random generator's seed; without one it keeps the engine's own.
  std::optional<std::uint64_t> seed;

  // In a window of this size and title; where no window can open, the run goes on
  // headless and says so in one line.
  bool window = false;
  int width = 540;
  int height = 960;
  std::string title = "Vorn";
  bool sound = true;
  // With a window: the frame that reaches `at` seconds of game time, as a PNG; the run then
  // ends. Fixed steps, silent and without waiting for the display, so the same scene and
  // seed give the same picture.
  std::filesystem::path screenshot;
  double at = 0;

  // The simulated ad network's settings file, and "key=value" overrides after it. In a
  // window without a screenshot the player closes its adverts.
  std::filesystem::path adNetworkFile;
  std::vector<std::string> adNetworkOverrides;

  // Called after the last frame, while the scene still lives (tests look at it here).
  std::function<void(Engine::Application&)> atEnd;
};

// Loads the scene and plays it. 0 after the run; 1 when the scene cannot be loaded, the
// store cannot be saved, a screenshot asked for was not written, or the ad network's
// settings file cannot be used.
int Run(const Options& options);

// The frames a run of `seconds` game seconds takes at `frameTime` each (the last one may
// reach past the end).
int FramesFor(double seconds, float frameTime);

}  // namespace Vorn::Session

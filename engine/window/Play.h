#pragma once
// The frame loop of a windowed run. Played in real time, the game steps at a fixed
// 60 steps a second of wall time whatever the display's refresh, and stops stepping while
// paused (Escape); for a screenshot it takes fixed steps as fast as it can, so the same
// scene and seed give the same picture.
#include <filesystem>

namespace Vorn::Engine {
class Application;
}

namespace Vorn::Engine::Window {

class Frontend;

struct PlayOptions {
  float frameTime = 1.0f / 60.0f;
  // Game seconds to play; zero or less: until the window is closed or the game quits.
  double seconds = 0;
  // When set: step to the frame that reaches `at` seconds of game time, draw it, write it
  // here as a PNG and stop.
  std::filesystem::path screenshot;
  double at = 0;
};

struct PlayResult {
  int frames = 0;
  bool closed = false;  // the window was closed
  bool screenshotWritten = false;
};

// Steps `app` and draws it in `frontend` until the options say stop. A screenshot that
// cannot be written is logged as an error.
PlayResult Play(Application& app, Frontend& frontend, const PlayOptions& options);

}  // namespace Vorn::Engine::Window

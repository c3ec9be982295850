#include "engine/window/Play.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/window/Frontend.h"

namespace Vorn::Engine::Window {

namespace {

int FramesFor(double seconds, float frameTime) {
  return static_cast<int>(std::ceil(std::max(0.0, seconds) / frameTime - 1e-6));
}

}  // namespace

PlayResult Play(Application& app, Frontend& frontend, const PlayOptions& options) {
  PlayResult result;
  const float frameTime = options.frameTime > 0.0f ? options.frameTime : 1.0f / 60.0f;
  if (!options.screenshot.empty()) {
    const int frames = FramesFor(options.at, frameTime);
    while (result.frames < frames && !app.HasQuit()) {
      if (!frontend.PumpEvents()) {
        result.closed = true;
        return result;
      }
      if (!app.IsPaused()) app.Step(frameTime);
      ++result.frames;
    }
    frontend.Draw();
    std::string problem;
    result.screenshotWritten = WritePng(frontend.ReadPixels(), options.screenshot, problem);
    if (result.screenshotWritten) {
      Log::Info("Screenshot of frame " + std::to_string(result.frames) + " written to " + options.screenshot.string());
    } else {
      Log::Error("Screenshot: " + problem);
    }
    return result;
  }

  const int limit = options.seconds > 0 ? FramesFor(options.seconds, frameTime) : -1;
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  std::uint64_t last = SDL_GetPerformanceCounter();
  double owed = 0;
  while (!app.HasQuit() && (limit < 0 || result.frames < limit)) {
    if (!frontend.PumpEvents()) {
      result.closed = true;
      break;
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // A long stall (a dragged window, a debugger) is not caught up on: at most a quarter
    // of a second of steps is owed.
    owed = std::min(owed + static_cast<double>(now - last) / frequency, 0.25);
    last = now;
    bool stepped = false;
    while (owed >= frameTime && (limit < 0 || result.frames < limit) && !app.HasQuit()) {
      owed -= frameTime;
      stepped = true;
      // A paused game is drawn but not stepped, and its time does not count toward a
      // run of --seconds of game time.
      if (app.IsPaused()) continue;
      app.Step(frameTime);
      ++result.frames;
    }
    if (app.HasQuit()) break;
    frontend.Draw();
    frontend.Present();
    // Without a display refresh to wait for, the loop would spin between steps.
    if (!stepped) SDL_Delay(1);
  }
  return result;
}

}  // namespace Vorn::Engine::Window

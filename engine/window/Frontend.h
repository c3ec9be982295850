#pragma once
// The window front end: an SDL window with an OpenGL 3.3 core context that shows an
// application's loaded scenes and user interface and feeds the window's input to it.
//
// Each frame the owner calls PumpEvents (mouse and touch become pointer events, Escape
// toggles the application's pause, a resize updates every camera's pixel size and the
// user interface's screen size), steps the application, then Draw and Present. Opening
// fails with a message, never a crash, where there is no display or no GL 3.3; a missing
// font or audio device only costs the text or the sound, each said once in the log.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Math.h"

namespace Vorn::Engine {
class Application;
}

namespace Vorn::Engine::Window {

struct WindowSettings {
  // Portrait, as a phone holds the game.
  int width = 540;
  int height = 960;
  std::string title = "Vorn";
  // Empty: DefaultFontFile().
  std::filesystem::path fontFile;
  bool sound = true;
  // Wait for the display's refresh on Present (real-time play); off for screenshots and
  // benchmarks, which pace themselves.
  bool vsync = true;
};

// What fontconfig names for "DejaVu Sans" when fc-match is at hand, else Debian's
// fonts-dejavu-core file.
std::filesystem::path DefaultFontFile();

// RGBA pixels, rows from the bottom up as the screen's pixels count.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  // Zeros outside the image.
  Color At(int x, int y) const;
};

// Writes `image` as a PNG file (top row first, as viewers expect); false with `problem`.
bool WritePng(const Image& image, const std::filesystem::path& file, std::string& problem);

class Frontend {
 public:
  // Opens the window over `app`; null with `problem` set when there is no display or no
  // OpenGL 3.3 context. `app` must outlive the front end.
  static std::unique_ptr<Frontend> Open(Application& app, const WindowSettings& settings, std::string& problem);
  ~Frontend();
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  // Handles the input waiting in the window's queue; false once the window was closed.
  bool PumpEvents();
  bool Closed() const;
  // Draws the scenes through the main camera, then the canvases, into the back buffer.
  void Draw();
  // Shows the drawn frame.
  void Present();
  // Waits until the GPU has finished what was drawn (benchmarks time whole frames).
  void Finish();
  // The back buffer as it was drawn last.
  Image ReadPixels() const;

  // The drawable size in pixels (the size cameras and canvases lay out against).
  Vec2 DrawableSize() const;
  // The SDL window id, for code that feeds the window events of its own.
  std::uint32_t WindowId() const;
  bool HasText() const;
  bool HasSound() const;
  // Draw calls of the last frame (meshes, shadows, billboards, user interface).
  int DrawCalls() const;

  struct State;

 private:
  explicit Frontend(std::unique_ptr<State> state);
  std::unique_ptr<State> _state;
};

}  // namespace Vorn::Engine::Window

#pragma once
// A private X display for tests and benchmarks: an Xvfb server on a display number the
// server picks itself (so parallel test binaries never collide), with DISPLAY pointing at
// it while this object lives. Drawing on it goes through Mesa's software renderer.
#include <string>

namespace Vorn::Engine::Window {

class VirtualDisplay {
 public:
  // Starts the server and waits until it accepts clients. On failure Ok() is false and
  // Problem() says why (no Xvfb installed, the server refused to start).
  VirtualDisplay(int width = 1920, int height = 1080);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool Ok() const { return _pid > 0; }
  const std::string& Problem() const { return _problem; }
  // ":N".
  const std::string& Name() const { return _name; }

 private:
  int _pid = -1;
  std::string _name;
  std::string _problem;
  std::string _previousDisplay;
  bool _hadDisplay = false;
  std::string _previousWayland;
  bool _hadWayland = false;
};

}  // namespace Vorn::Engine::Window

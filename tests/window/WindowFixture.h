#pragma once
// A window over a real application under a private virtual display (Xvfb, Mesa's
// software renderer). Each test process starts its own display; where none can start the
// test is skipped with the reason.
#include <filesystem>
#include <memory>
#include <string>

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include "engine/runtime/Application.h"
#include "engine/runtime/Math.h"
#include "engine/window/Frontend.h"

namespace Vorn::Test {

using Engine::Color;
using Engine::Vec2;
using Engine::Vec3;

std::filesystem::path SourceDir();
std::filesystem::path FixtureContent();
std::filesystem::path GameContent();

// The process's virtual display, started on first use; null (with the reason) where none
// can start.
const std::string* DisplayProblem();

// Whether `c` is within `tolerance` of (r, g, b) on every channel.
bool Near(const Color& c, float r, float g, float b, float tolerance = 0.08f);
// Pixels in the box (screen pixels, bottom-left origin) that differ from (r, g, b) by more
// than `tolerance` on some channel.
int CountDifferent(const Engine::Window::Image& image, int x0, int y0, int x1, int y1, float r, float g, float b,
                   float tolerance = 0.1f);

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Loads `scene` from `content` and opens a window of that size over it.
  void Open(const std::string& scene, const std::filesystem::path& content, int width = 320, int height = 480);
  // Steps and draws one frame; returns it.
  Engine::Window::Image Frame(int steps = 1);
  // Feeds the window a left-button event at window coordinates (top-left origin).
  void Mouse(Uint32 type, int x, int y);
  void Key(SDL_Keycode key);

  std::unique_ptr<Engine::Application> app;
  std::unique_ptr<Engine::Window::Frontend> frontend;
};

}  // namespace Vorn::Test

/*
 * Runs window tests against a real application drawn on a virtual display, and gives them pixel
 * checks to judge the result. SetUp makes sure the display exists and builds the application, Open
 * adds the asset and scene systems and then the window, and Frame advances the simulation and
 * returns the drawn image. Mouse and Key put synthetic events on SDL's queue, so they need an open
 * window and a following Frame with at least one step.
 */
#include "WindowFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include <dlfcn.h>

#include "Tool.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/VirtualDisplay.h"

namespace Vorn::Test {

std::filesystem::path SourceDir() {
  return VORN_TEST_SOURCE_DIR;
}
std::filesystem::path FixtureContent() {
  return SourceDir() / "tests/window/fixtures/content";
}
std::filesystem::path GameContent() {
  return SourceDir() / "content";
}

const std::string* DisplayProblem() {
  // Static, so the display outlives the individual tests and a failed start is remembered rather
  // than tried again.
  static std::unique_ptr<Engine::Window::VirtualDisplay> display;
  static std::string problem;
  static bool started = false;
  if (!started) {
    started = true;
    // Software GL renders the same on every machine, and the dummy audio driver runs the
    // sound path without a sound card.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The environment is set before the display starts and before a window opens, because SDL
    // reads its driver choice when it initialises.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The GL driver is unloaded when the window closes, and what it keeps until the process
    // ends would then be reported as leaks of nameless code; held loaded, they are
    // attributed to the driver's libraries, which the sanitizer suppressions name.
    for (const char* library : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
      // The handle is dropped on purpose: RTLD_NODELETE keeps the library mapped. A library that
      // isn't found is passed over.
      dlopen(library, RTLD_LAZY | RTLD_NODELETE);
    }
    display = std::make_unique<Engine::Window::VirtualDisplay>(1280, 1024);
    if (!display->Ok()) problem = display->Problem();
  }
  return problem.empty() ? nullptr : &problem;
}

bool Near(const Color& c, float r, float g, float b, float tolerance) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

// Dividing by the brightest channel removes brightness: (0.4, 0.2, 0) and (0.8, 0.4, 0) both
// become (1, 0.5, 0). Colours whose brightest channel is below 0.05 never match, which also avoids
// dividing by zero.
bool SameHue(const Color& c, const Color& reference, float tolerance) {
  const float a = std::max({c.r, c.g, c.b});
  const float b = std::max({reference.r, reference.g, reference.b});
  if (a < 0.05f || b < 0.05f) return false;
  return std::abs(c.r / a - reference.r / b) < tolerance && std::abs(c.g / a - reference.g / b) < tolerance &&
         std::abs(c.b / a - reference.b / b) < tolerance;
}

// The upper bounds are exclusive: x0 = 10, x1 = 12 visits columns 10 and 11. An empty or reversed
// box counts 0.
int Count(const Engine::Window::Image& image, int x0, int y0, int x1, int y1, const Pixel& pixel) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) count += pixel(image.At(x, y)) ? 1 : 0;
  }
  return count;
}

std::string Colour(const Color& c) {
  std::ostringstream out;
  out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  return out.str();
}

int CountDifferent(const Engine::Window::Image& image, int x0, int y0, int x1, int y1, float r, float g, float b,
                   float tolerance) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (!Near(image.At(x, y), r, g, b, tolerance)) ++count;
    }
  }
  return count;
}

void WindowTest::SetUp() {
  // GTEST_SKIP returns from SetUp, so `app` stays null and the test body doesn't run.
  if (const std::string* problem = DisplayProblem()) GTEST_SKIP() << "No virtual display can start: " << *problem;
  Tool::RegisterTypes();
  app = std::make_unique<Engine::Application>();
}

void WindowTest::TearDown() {
  // The window was opened on `*app`, so it goes first.
  frontend.reset();
  app.reset();
}

void WindowTest::Open(const std::string& scene, const std::filesystem::path& content, int width, int height) {
  auto& assets = app->AddSystem<Engine::AssetDatabase>(content);
  auto& scenes = app->AddSystem<Engine::SceneManager>(*app, assets);
  ASSERT_NE(scenes.LoadSceneNow(scene), nullptr) << scene;
  Engine::Window::WindowSettings settings;
  settings.width = width;
  settings.height = height;
  settings.vsync = false;
  std::string problem;
  frontend = Engine::Window::Frontend::Open(*app, settings, problem);
  ASSERT_NE(frontend, nullptr) << problem;
}

Engine::Window::Image WindowTest::Frame(int steps) {
  // Each step simulates 1/60 s, so 60 steps cover one second but draw once; 0 redraws without
  // advancing.
  for (int i = 0; i < steps; ++i) {
    frontend->PumpEvents();
    app->Step(1.0f / 60.0f);
  }
  frontend->Draw();
  return frontend->ReadPixels();
}

void WindowTest::Mouse(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.windowID = frontend->WindowId();
    event.motion.x = x;
    event.motion.y = y;
    // The motion reports the left button as held, making it a drag.
    event.motion.state = SDL_BUTTON_LMASK;
  } else {
    event.button.windowID = frontend->WindowId();
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
  }
  SDL_PushEvent(&event);
}

void WindowTest::Key(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.windowID = frontend->WindowId();
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&event);
}

}  // namespace Vorn::Test

// The window front end against what a player must see and do: screenshots checked by
// region and colour, input fed through the window's own event queue.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <SDL2/SDL.h>
#include <stb_image.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Tool.h"
#include "WindowFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/Audio.h"
#include "engine/input/PointerSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Sound.h"

namespace Vorn::Test {
namespace {

// The clear colour behind everything.
constexpr float Sky[3] = {0.55f, 0.74f, 0.92f};

TEST_F(WindowTest, ShapesSceneShowsImagesFillsGroupAlphaTextAndMeshes) {
  Open("Shapes", FixtureContent());
  const Engine::Window::Image frame = Frame();
  ASSERT_EQ(frame.width, 320);
  ASSERT_EQ(frame.height, 480);
  // Pixels count from the bottom left: the red square is above the middle, on the left.
  EXPECT_TRUE(Near(frame.At(80, 360), 1, 0, 0));
  EXPECT_TRUE(Near(frame.At(40, 120), Sky[0], Sky[1], Sky[2])) << "drawn upside down";
  // Half a radial fill from the bottom, clockwise: the left half only.
  EXPECT_TRUE(Near(frame.At(205, 360), 0, 1, 0));
  EXPECT_TRUE(Near(frame.At(275, 360), Sky[0], Sky[1], Sky[2]));
  // A group at half alpha blends its red child with the sky.
  EXPECT_TRUE(Near(frame.At(160, 430), 0.5f + Sky[0] * 0.5f, Sky[1] * 0.5f, Sky[2] * 0.5f));
  // The label: dark glyphs, and its coin tag as a gold disc to their right.
  int dark = 0;
  int gold = 0;
  for (int y = 170; y < 230; ++y) {
    for (int x = 20; x < 300; ++x) {
      const Color c = frame.At(x, y);
      if (c.r < 0.3f && c.g < 0.3f && c.b < 0.3f) ++dark;
      if (Near(c, 1.0f, 0.78f, 0.1f, 0.1f)) ++gold;
    }
  }
  EXPECT_GT(dark, 300);
  EXPECT_GT(gold, 200);
  EXPECT_TRUE(Near(frame.At(160, 130), 0, 0, 1));
  // The unlit box through the main camera, under the user interface.
  EXPECT_TRUE(Near(frame.At(160, 40), 1, 0.5f, 0));
}

TEST_F(WindowTest, AMeshEditedInPlaceIsDrawnAnewOnceMarkedChanged) {
  Open("Shapes", FixtureContent());
  auto* scene = app->GetSystem<Engine::SceneManager>()->CurrentScene();
  ASSERT_NE(scene, nullptr);
  Engine::SceneObject* box = scene->Find("Box");
  ASSERT_NE(box, nullptr);
  Engine::Mesh* mesh = box->GetComponent<Engine::MeshFilter>()->OwnMesh();
  ASSERT_NE(mesh, nullptr);
  auto orange = [](const Engine::Window::Image& f) {
    return f.width * f.height - CountDifferent(f, 0, 0, f.width, f.height, 1, 0.5f, 0);
  };
  const int before = orange(Frame());
  ASSERT_GT(before, 100);
  // Same counts and the same first vertex, every triangle collapsed onto it: only the
  // stamp tells that the copy on the GPU is old.
  for (Engine::Vec3& v : mesh->vertices) v = mesh->vertices.front();
  mesh->MarkChanged();
  EXPECT_LT(orange(Frame()), before / 2) << "the box was drawn from its old buffers";
}

TEST_F(WindowTest, CastersShadowReceiversUnderTheLight) {
  Open("Shadow", FixtureContent());
  const Engine::Window::Image frame = Frame();
  const Color lit = frame.At(50, 80);
  const Color shadowed = frame.At(220, 290);
  EXPECT_GT(lit.g, 0.6f);
  EXPECT_LT(shadowed.g, lit.g * 0.65f) << "no shadow beside the block, away from the light";
  // The block itself, pale grey, does not receive shadows.
  const Color block = frame.At(160, 240);
  EXPECT_GT(block.r, 0.6f);
  EXPECT_TRUE(std::abs(block.r - block.g) < 0.05f);
}

TEST_F(WindowTest, MouseIsTheMousePointerAndHoldingAButtonDrawsItPressed) {
  Open("Shapes", FixtureContent());
  auto& pointers = Engine::PointerSystem::Of(*app);
  // The button's centre is 130 pixels up from the bottom: 350 down from the top.
  Mouse(SDL_MOUSEBUTTONDOWN, 160, 349);
  Engine::Window::Image frame = Frame();
  EXPECT_TRUE(pointers.IsDown(Engine::PointerSystem::MousePointerId));
  EXPECT_TRUE(Near(frame.At(160, 130), 0, 0, 0.7f)) << "not drawn pressed";
  Mouse(SDL_MOUSEMOTION, 20, 20);
  frame = Frame();
  Mouse(SDL_MOUSEBUTTONUP, 20, 20);
  frame = Frame();
  EXPECT_FALSE(pointers.IsDown(Engine::PointerSystem::MousePointerId));
  EXPECT_TRUE(Near(frame.At(160, 130), 0, 0, 1));
}

TEST_F(WindowTest, TouchesArePointersOfTheirOwn) {
  Open("Shapes", FixtureContent());
  auto& pointers = Engine::PointerSystem::Of(*app);
  SDL_Event event{};
  event.type = SDL_FINGERDOWN;
  event.tfinger.touchId = 1;
  event.tfinger.fingerId = 987654321;
  event.tfinger.x = 0.5f;
  event.tfinger.y = 0.5f;
  SDL_PushEvent(&event);
  Frame();
  EXPECT_EQ(pointers.PressedCount(), 1u);
  EXPECT_FALSE(pointers.IsDown(Engine::PointerSystem::MousePointerId));
  event.type = SDL_FINGERUP;
  SDL_PushEvent(&event);
  Frame();
  EXPECT_EQ(pointers.PressedCount(), 0u);
}

TEST_F(WindowTest, EscapeTogglesThePause) {
  Open("Shapes", FixtureContent());
  Key(SDLK_ESCAPE);
  Frame();
  EXPECT_TRUE(app->IsPaused());
  Key(SDLK_ESCAPE);
  Frame();
  EXPECT_FALSE(app->IsPaused());
}

TEST_F(WindowTest, ResizingKeepsCamerasAndCanvasesCurrent) {
  Open("Shapes", FixtureContent());
  Frame();
  SDL_Window* window = SDL_GetWindowFromID(frontend->WindowId());
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 400, 300);
  // The server answers the resize in its own time; a few round trips are enough.
  for (int i = 0; i < 200 && frontend->DrawableSize() != Vec2(400, 300); ++i) {
    frontend->PumpEvents();
    SDL_Delay(5);
  }
  ASSERT_EQ(frontend->DrawableSize(), Vec2(400, 300));
  const Engine::Window::Image frame = Frame();
  EXPECT_EQ(Engine::Ui::UiSystem::Of(*app).ScreenSize(), Vec2(400, 300));
  const Engine::Camera* camera = Engine::Camera::Main(*app);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->pixelWidth, 400.0f);
  EXPECT_EQ(camera->pixelHeight, 300.0f);
  // The red square stays anchored on the new centre.
  EXPECT_TRUE(Near(frame.At(120, 270), 1, 0, 0));
}

TEST_F(WindowTest, MissingFontLeavesOutTextOnly) {
  auto& assets = app->AddSystem<Engine::AssetDatabase>(FixtureContent());
  auto& scenes = app->AddSystem<Engine::SceneManager>(*app, assets);
  ASSERT_NE(scenes.LoadSceneNow("Shapes"), nullptr);
  Engine::Window::WindowSettings settings;
  settings.width = 320;
  settings.height = 480;
  settings.fontFile = SourceDir() / "tests/window/fixtures/no-such-font.ttf";
  std::string problem;
  frontend = Engine::Window::Frontend::Open(*app, settings, problem);
  ASSERT_NE(frontend, nullptr) << problem;
  EXPECT_FALSE(frontend->HasText());
  const Engine::Window::Image frame = Frame();
  EXPECT_TRUE(Near(frame.At(80, 360), 1, 0, 0));
  EXPECT_TRUE(Near(frame.At(100, 200), Sky[0], Sky[1], Sky[2]));
}

TEST_F(WindowTest, SoundGoesToTheWindowsOutputWhileItIsOpen) {
  Open("Shapes", FixtureContent());
  ASSERT_TRUE(frontend->HasSound()) << "the dummy audio driver should open";
  auto* output = dynamic_cast<Engine::Window::SynthAudio*>(Engine::AudioOutput::Current());
  ASSERT_NE(output, nullptr);
  Engine::AudioSource source;
  Engine::AudioClip coin("Coin", 0.3f);
  source.PlayOneShot(&coin);
  EXPECT_EQ(output->Plays(), 1u);
  frontend.reset();
  EXPECT_EQ(Engine::AudioOutput::Current(), nullptr);
}

TEST(Synthesis, ClipsFollowTheirNameLengthAndPitch) {
  struct Case {
    const char* name;
    float length;
    float pitch;
    std::size_t samples;
  };
  const Case cases[] = {
      {"Blip", 0, 1, 4800},
      {"Pop", 0, 1, 6720},
      {"Coin", 0, 1, 13440},
      {"Coin", 0, 2, 6720},
      {"Tap", 0.5f, 1, 24000},
      // A long clip is cut short, and a pitch of zero is not a division by zero.
      {"Music", 60, 1, 72000},
      {"Pop", 0, 0, 134400},
  };
  for (const Case& c : cases) {
    const std::vector<float> samples = Engine::Window::SynthesiseClip(c.name, c.length, c.pitch, 48000);
    EXPECT_NEAR(static_cast<double>(samples.size()), static_cast<double>(c.samples), 2.0) << c.name << " " << c.pitch;
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.1f) << c.name;
    EXPECT_LE(peak, 1.0f) << c.name;
  }
  EXPECT_NE(Engine::Window::SynthesiseClip("Coin", 0.2f, 1, 48000),
            Engine::Window::SynthesiseClip("Pop", 0.2f, 1, 48000));
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(WindowTest, RunCommandScreenshotsRepeatFrameForFrame) {
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("vorn-window-screenshot-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Tool::RunOptions options;
  options.scene = "Shapes";
  options.contentRoot = FixtureContent().string();
  options.window = true;
  options.width = 320;
  options.height = 480;
  options.at = 0.5;
  std::string first;
  for (int run = 0; run < 2; ++run) {
    options.screenshot = (dir / ("shot" + std::to_string(run) + ".png")).string();
    std::ostringstream log;
    ASSERT_EQ(Tool::Run(options, log), 0) << log.str();
    EXPECT_NE(log.str().find("Screenshot of frame 30"), std::string::npos) << log.str();
    const std::string bytes = ReadFile(options.screenshot);
    ASSERT_FALSE(bytes.empty());
    if (run == 0) {
      first = bytes;
    } else {
      EXPECT_EQ(bytes, first) << "two runs of the same scene drew different frames";
    }
  }
  // The file's rows run from the top: the red square is in its upper half.
  int w = 0;
  int h = 0;
  int n = 0;
  unsigned char* pixels = stbi_load((dir / "shot0.png").c_str(), &w, &h, &n, 3);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, 480);
  const unsigned char* red = pixels + (static_cast<std::size_t>(480 - 1 - 360) * 320 + 80) * 3;
  EXPECT_GT(red[0], 230);
  EXPECT_LT(red[1], 30);
  stbi_image_free(pixels);
  std::filesystem::remove_all(dir);
}

// Without any display the window does not open; the run says so and goes on headless.
class NoDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    Tool::RegisterTypes();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
      if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(NoDisplay, WindowRunGoesOnHeadlessAndAMissedScreenshotFails) {
  Engine::Application app;
  std::string problem;
  EXPECT_EQ(Engine::Window::Frontend::Open(app, {}, problem), nullptr);
  EXPECT_FALSE(problem.empty());

  Tool::RunOptions options;
  options.scene = "Shapes";
  options.contentRoot = FixtureContent().string();
  options.window = true;
  options.seconds = 0.1;
  options.secondsGiven = true;
  std::ostringstream log;
  EXPECT_EQ(Tool::Run(options, log), 0) << log.str();
  EXPECT_NE(log.str().find("No window"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("Ran 6 frames"), std::string::npos) << log.str();

  options.screenshot =
      (std::filesystem::path(::testing::TempDir()) / ("vorn-never-written-" + std::to_string(::getpid()) + ".png"))
          .string();
  std::filesystem::remove(options.screenshot);
  options.at = 0.1;
  std::ostringstream second;
  EXPECT_EQ(Tool::Run(options, second), 1) << second.str();
  EXPECT_FALSE(std::filesystem::exists(options.screenshot));
}

}  // namespace
}  // namespace Vorn::Test

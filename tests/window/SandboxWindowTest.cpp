// The sandbox level in a window, as a player sees and plays it: the meadow, the creature in
// its level colour where the following camera keeps it, the joystick drawn only while a
// finger (the scripted one or the mouse) holds it, the status label, and the mouse steering
// the creature through the joystick.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "core/orm/Storage.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/input/PointerSystem.h"
#include "engine/render/Material.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/UiText.h"

namespace Vorn::Test {
namespace {

using Pixel = std::function<bool(const Color&)>;

// Lighting mostly scales a colour: two colours match when they agree channel by channel
// once each is divided by its brightest channel.
bool SameHue(const Color& c, const Color& reference, float tolerance = 0.15f) {
  const float a = std::max({c.r, c.g, c.b});
  const float b = std::max({reference.r, reference.g, reference.b});
  if (a < 0.05f || b < 0.05f) return false;
  return std::abs(c.r / a - reference.r / b) < tolerance && std::abs(c.g / a - reference.g / b) < tolerance &&
         std::abs(c.b / a - reference.b / b) < tolerance;
}
bool Meadow(const Color& c) {
  return c.g > c.r + 0.12f && c.g > c.b + 0.2f;
}
bool Knob(const Color& c) {
  return Near(c, 0.98f, 0.96f, 0.9f, 0.07f);
}
// The ring's dark blue at half strength over the meadow: bluer than the meadow, darker.
bool Ring(const Color& c) {
  return c.b > c.r + 0.01f && c.g < 0.55f && c.g > 0.3f;
}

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

class SandboxWindow : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    // The level loads and saves its counter; a store in memory keeps runs apart.
    scoped.emplace(store);
  }
  void TearDown() override {
    WindowTest::TearDown();
    scoped.reset();
  }

  // The sandbox creature's level colour, as its material asset gives it.
  Pixel CreatureColour() {
    auto material = app->GetSystem<Engine::AssetDatabase>()->Get<Engine::Material>("CreatureLevel05");
    const Color colour = material ? material->color() : Color{1, 0, 1, 1};
    return [colour](const Color& c) { return SameHue(c, colour); };
  }
  Vec3 CreaturePosition() {
    Engine::SceneObject* creature = app->Find("Creature");
    return creature != nullptr ? creature->GetTransform().Position() : Vec3(NAN);
  }
  std::string StatusText() {
    Engine::SceneObject* label = app->Find("Text");
    auto* text = label != nullptr ? label->GetComponent<Engine::Ui::UiText>() : nullptr;
    return text != nullptr ? text->Text() : "(no status label)";
  }

  Engine::MemoryPreferenceStore store;
  std::optional<Core::Packages::ScriptableORM::ScopedPreferenceStore> scoped;
};

TEST_F(SandboxWindow, TheScriptedPlayShowsMeadowCreatureHeldJoystickAndStatus) {
  Open("Sandbox", GameContent(), 540, 960);
  // Frame one: the script has pressed at (540, 350) canvas units, (270, 175) pixels here.
  Engine::Window::Image frame = Frame(2);
  EXPECT_GT(Count(frame, 0, 0, 40, 40, Meadow), 1500) << "bottom left " << Colour(frame.At(20, 20));
  EXPECT_GT(Count(frame, 500, 0, 540, 40, Meadow), 1500) << "bottom right " << Colour(frame.At(520, 20));
  EXPECT_GT(Count(frame, 200, 410, 340, 550, CreatureColour()), 2000)
      << "the creature is not in its colour near the centre: " << Colour(frame.At(270, 480));
  EXPECT_GT(Count(frame, 240, 145, 300, 205, Knob), 1500) << "the knob under the finger " << Colour(frame.At(270, 175));
  EXPECT_GT(Count(frame, 150, 55, 390, 295, Ring), 6000) << "the ring around it " << Colour(frame.At(200, 175));
  EXPECT_EQ(StatusText(), "Walk with the stick");
  int dark = 0;
  for (int y = 860; y < 930; ++y) {
    for (int x = 40; x < 500; ++x) {
      const Color c = frame.At(x, y);
      dark += c.r < 0.3f && c.g < 0.3f && c.b < 0.35f ? 1 : 0;
    }
  }
  EXPECT_GT(dark, 400) << "no legible status text at the top";

  // The drag pushes the stick to the right: the creature walks away along +x and the
  // camera keeps it near the middle of the screen.
  frame = Frame(90);
  const Vec3 walked = CreaturePosition();
  EXPECT_GT(walked.x, 1.5f);
  EXPECT_GT(Count(frame, 170, 380, 370, 580, CreatureColour()), 2000) << "the camera lost the creature";

  // Let go (after 180 held frames) and the joystick is gone; the level then finishes.
  frame = Frame(150);
  EXPECT_EQ(Count(frame, 0, 0, 540, 430, Knob), 0) << "the knob is still drawn after the release";
  EXPECT_LT(Count(frame, 0, 0, 540, 430, Ring), 200);
  Frame(90);
  EXPECT_EQ(StatusText(), "Level finished! (finished once)");
}

struct WindowShape {
  int width;
  int height;
};

class SandboxWindowShape : public SandboxWindow, public ::testing::WithParamInterface<WindowShape> {};

// The script's points are canvas units: small, portrait or landscape, the press lands on the
// touch area.
TEST_P(SandboxWindowShape, TheScriptReachesTheJoystick) {
  Open("Sandbox", GameContent(), GetParam().width, GetParam().height);
  Frame(60);
  EXPECT_GT(CreaturePosition().x, 0.8f) << "the scripted drag missed the joystick";
}

INSTANTIATE_TEST_SUITE_P(Shapes, SandboxWindowShape, ::testing::Values(WindowShape{360, 640}, WindowShape{960, 540}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(SandboxWindow, AMouseDragShowsTheJoystickAndSteersTheCreature) {
  Open("Sandbox", GameContent(), 540, 960);
  // Let the level's own script play out and the creature come to rest first, so the mouse
  // is the only finger and the turn starts from a standstill.
  Frame(260);
  ASSERT_FALSE(Engine::PointerSystem::Of(*app).IsDown(0)) << "the scripted finger is still down";
  Engine::Window::Image frame = Frame();
  ASSERT_EQ(Count(frame, 0, 0, 540, 430, Knob), 0);
  const Vec3 start = CreaturePosition();

  // Window (400, 760) is pixel (400, 200) from the bottom left, inside the touch area.
  Mouse(SDL_MOUSEBUTTONDOWN, 400, 760);
  frame = Frame();
  EXPECT_GT(Count(frame, 370, 170, 430, 230, Knob), 1500) << "no knob under the mouse " << Colour(frame.At(400, 200));
  for (int x = 390; x >= 300; x -= 10) {
    Mouse(SDL_MOUSEMOTION, x, 760);
    frame = Frame();
  }
  EXPECT_TRUE(Engine::PointerSystem::Of(*app).IsDown(Engine::PointerSystem::MousePointerId));
  EXPECT_GT(Count(frame, 0, 0, 540, 430, Knob), 1500) << "the joystick is not drawn while held";
  Frame(100);
  const Vec3 moved = CreaturePosition();
  EXPECT_LT(moved.x, start.x - 1.0f) << "dragged left, the creature did not walk left";
  EXPECT_NEAR(moved.z, start.z, 1.0f);

  Mouse(SDL_MOUSEBUTTONUP, 300, 760);
  frame = Frame();
  EXPECT_EQ(Count(frame, 0, 0, 540, 430, Knob), 0) << "the joystick stays drawn after the mouse let go";
}

}  // namespace
}  // namespace Vorn::Test

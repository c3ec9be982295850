// The level scenes in a window, one per environment, as the player first sees them: the
// creature of the level in its colour near the middle of the screen where the camera rig
// keeps it, the environment's ground all around, and victims of every kind drawn.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "core/orm/Storage.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/render/Material.h"
#include "engine/storage/MemoryPreferenceStore.h"

namespace Vorn::Test {
namespace {

struct LevelLook {
  const char* scene;
  const char* creature;  // the creature's material
  const char* ground;    // the chunk ground's material
};

class LevelWindow : public WindowTest, public ::testing::WithParamInterface<LevelLook> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    scoped.emplace(store);
  }
  void TearDown() override {
    WindowTest::TearDown();
    scoped.reset();
  }

  Pixel Like(const char* material, float tolerance = 0.12f) {
    auto asset = app->GetSystem<Engine::AssetDatabase>()->Get<Engine::Material>(material);
    const Color colour = asset ? asset->color() : Color{1, 0, 1, 1};
    return [colour, tolerance](const Color& c) { return SameHue(c, colour, tolerance); };
  }

  Engine::MemoryPreferenceStore store;
  std::optional<Core::Packages::ScriptableORM::ScopedPreferenceStore> scoped;
};

TEST_P(LevelWindow, TheCreatureStandsMidScreenOnItsGroundAmongVictims) {
  const LevelLook& look = GetParam();
  Open(look.scene, GameContent(), 540, 960);
  const Engine::Window::Image frame = Frame(90);
  const Pixel creature = Like(look.creature);
  const int middle = Count(frame, 170, 330, 370, 630, creature);
  EXPECT_GT(middle, 1500) << "the creature near the centre " << Colour(frame.At(270, 480));
  EXPECT_GT(middle, Count(frame, 0, 0, 540, 960, creature) * 8 / 10) << "and not elsewhere";
  const Pixel ground = Like(look.ground, 0.1f);
  EXPECT_GT(Count(frame, 0, 0, 540, 200, ground), 540 * 200 / 2)
      << "ground along the bottom " << Colour(frame.At(270, 100));
  EXPECT_GT(Count(frame, 0, 600, 540, 800, ground), 540 * 200 / 3) << "ground ahead " << Colour(frame.At(270, 700));
  // Which kinds happen to be in view depends on where each wandered; two of the three are.
  int victims = 0, kinds = 0;
  for (const char* fur : {"CritterFur", "BirdFeathers", "BeetleShell"}) {
    const int drawn = Count(frame, 0, 0, 540, 960, Like(fur, 0.08f));
    kinds += drawn > 30;
    victims += drawn;
  }
  EXPECT_GE(kinds, 2);
  EXPECT_GT(victims, 400);
}

INSTANTIATE_TEST_SUITE_P(Environments, LevelWindow,
                         ::testing::Values(LevelLook{"LevelMeadow", "CreatureLevel01", "ChunkGroundMeadow"},
                                           LevelLook{"LevelBeach", "CreatureLevel05", "ChunkGroundSand"},
                                           LevelLook{"LevelSnow", "CreatureLevel09", "ChunkGroundSnow"}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace Vorn::Test

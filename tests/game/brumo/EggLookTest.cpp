// How an egg looks: a bonus egg takes one of its looks at random on its first frame, from
// the application's shared random; a regular egg keeps its template's material; a bonus egg
// with no look to take reports the egg and the empty list and stays on the board.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Log.h"
#include "game/brumo/components/EggItem.h"
#include "support/World.h"

namespace Vorn::Testing::Brumo {
namespace {

using Game::Brumo::Components::EggItem;

class EggLookTest : public WorldTest {
 protected:
  void SetUp() override {
    for (const char* name : {"Speckled", "Golden", "Striped"}) {
      looks.push_back(std::make_unique<Engine::Material>(name));
    }
  }

  // An egg with a renderer drawing the template's material; not yet past its first frame.
  EggItem& MakeEgg(bool regular, int looksGiven = 3) {
    auto& object = world.Create("Egg");
    object.AddComponent<Engine::MeshFilter>();
    auto& renderer = object.AddComponent<Engine::MeshRenderer>();
    renderer.SetSharedMaterial(&shell);
    auto& egg = object.AddComponent<EggItem>();
    egg._eggMesh = &renderer;
    egg.withBrumo = regular;
    for (int i = 0; i < looksGiven; ++i) egg._eggMaterials.emplace_back(looks[static_cast<std::size_t>(i)].get());
    return egg;
  }
  static const Engine::Material* Look(const EggItem& egg) { return egg._eggMesh->sharedMaterial(); }

  Engine::Material shell{"Shell"};
  std::vector<std::unique_ptr<Engine::Material>> looks;
};

TEST_F(EggLookTest, BonusEggsTakeALookFromTheListOnTheirFirstFrameAndRegularEggsKeepTheirs) {
  std::vector<EggItem*> bonus;
  for (int i = 0; i < 24; ++i) bonus.push_back(&MakeEgg(false));
  EggItem& regular = MakeEgg(true);
  EXPECT_EQ(Look(*bonus[0]), &shell) << "nothing changes before the first frame";
  world.Step();

  std::set<const Engine::Material*> seen;
  for (auto* egg : bonus) {
    const auto* look = Look(*egg);
    seen.insert(look);
    EXPECT_NE(look, &shell);
  }
  EXPECT_EQ(seen.size(), 3u) << "every look in the list is drawn, and only those";
  EXPECT_EQ(Look(regular), &shell);

  const auto* first = Look(*bonus[0]);
  world.Step(3);
  EXPECT_EQ(Look(*bonus[0]), first) << "the look is chosen once";
}

TEST_F(EggLookTest, TheSameSeedGivesTheSameLooks) {
  auto looksWith = [this](std::uint64_t seed) {
    world.App().GetRandom().Seed(seed);
    std::vector<EggItem*> eggs;
    for (int i = 0; i < 6; ++i) eggs.push_back(&MakeEgg(false));
    world.Step();
    std::vector<std::string> names;
    for (auto* egg : eggs) names.push_back(Look(*egg)->Name());
    return names;
  };
  EXPECT_EQ(looksWith(11), looksWith(11));
}

TEST_F(EggLookTest, ABonusEggWithoutLooksOrMeshReportsWhichAndStays) {
  Engine::ScopedLogCapture log;
  EggItem& bare = MakeEgg(false, 0);
  EggItem& blind = MakeEgg(false);
  blind._eggMesh = nullptr;
  EggItem& regular = MakeEgg(true, 0);
  world.Step();

  const auto errors = log->Texts(Engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("_eggMaterials is empty; a bonus egg needs at least one material"), std::string::npos)
      << errors[0];
  EXPECT_NE(errors[0].find("'Egg'"), std::string::npos) << "names the egg: " << errors[0];
  EXPECT_NE(errors[1].find("_eggMesh is not set"), std::string::npos) << errors[1];
  EXPECT_EQ(Look(bare), &shell);
  EXPECT_TRUE(bare.Owner().ActiveInHierarchy()) << "the egg stays and can still be opened";
  EXPECT_EQ(Look(regular), &shell) << "a regular egg needs no looks";
}

}  // namespace
}  // namespace Vorn::Testing::Brumo

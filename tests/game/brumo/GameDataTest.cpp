// The game's data assets in content/: they load without a problem, the level lists agree
// with each other and make an economy that only grows, and the premium-egg state survives
// a save and a fresh start on the same store.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "game/brumo/models/AdsStatusScriptableModel.h"
#include "game/brumo/models/EnvironmentScriptableList.h"
#include "game/brumo/models/OpenPremialEggScriptableModel.h"
#include "game/brumo/models/PlayerPrefabScriptableList.h"
#include "game/brumo/models/PremialEggScriptableModel.h"
#include "support/World.h"

namespace Vorn::Testing::Brumo {
namespace {

using namespace Game::Brumo::Models;

std::filesystem::path ContentRoot() {
  const char* source = std::getenv("VORN_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "content";
}

// The board the data is made for; docs/game-data.md.
constexpr std::size_t BoardSlots = 12;
constexpr std::size_t Levels = 26;

class GameDataTest : public WorldTest {
 protected:
  Engine::AssetDatabase assets{ContentRoot()};
};

TEST_F(GameDataTest, TheLevelListsLoadCleanlyAndHaveOneEntryPerCreatureLevel) {
  auto creatures = assets.Get<PlayerPrefabScriptableList>("Creatures");
  auto environments = assets.Get<EnvironmentScriptableList>("Environments");
  ASSERT_TRUE(creatures);
  ASSERT_TRUE(environments);
  EXPECT_TRUE(assets.Issues().empty()) << assets.Issues().front().Text();
  ASSERT_EQ(creatures->Data()->size(), Levels);
  ASSERT_EQ(environments->Data()->size(), Levels);
  // Configuration: never stored, never replaced by the game.
  EXPECT_FALSE(creatures->storable);
  EXPECT_FALSE(environments->storable);
  EXPECT_TRUE(creatures->dataProtected);

  std::set<std::string> names;
  std::set<std::string> guids;
  std::int64_t lastReward = 0;
  for (std::int32_t level = 1; level <= static_cast<std::int32_t>(Levels); ++level) {
    SCOPED_TRACE(level);
    const auto creature = creatures->AtLevel(level);
    EXPECT_FALSE(creature->Name().empty());
    EXPECT_TRUE(names.insert(creature->Name()).second) << "creature names are unique";
    EXPECT_TRUE(guids.insert(creature->Guid()).second);
    EXPECT_GT(creature->WinRewardAmount(), lastReward) << "a higher level pays more";
    lastReward = creature->WinRewardAmount();
    EXPECT_TRUE(IsEatableType(static_cast<std::int32_t>(environments->AtLevel(level)->EatableTarget())));
    EXPECT_TRUE(guids.insert(environments->AtLevel(level)->Guid()).second);
  }
  // Even a dial's fivefold reward of the last level stays a 32-bit amount.
  EXPECT_LT(lastReward * 5, std::int64_t{INT32_MAX});
}

TEST_F(GameDataTest, ThePremiumEggStartsWithAnEmptyBoardAndItsDefaultsMatch) {
  auto eggs = assets.Get<PremialEggScriptableModel>("PremialEgg");
  auto defaults = assets.Get<PremialEggScriptableModel>("PremialEggDefault");
  ASSERT_TRUE(eggs);
  ASSERT_TRUE(defaults);
  for (auto* asset : {eggs.Get(), defaults.Get()}) {
    SCOPED_TRACE(asset->Name());
    EXPECT_EQ(asset->eggList(), std::vector<std::int32_t>(BoardSlots, -1));
    EXPECT_EQ(asset->Data()->lastLevel, 1);
    EXPECT_EQ(asset->Data()->minimalLevel, 10);
    EXPECT_TRUE(asset->avaliableEgg());
  }
  EXPECT_TRUE(eggs->Storable());
  EXPECT_FALSE(eggs->Immutable());
  // A repository fills the live asset with the defaults' Data(): a mutable default would
  // hand over its own record, and the first egg placed would change the defaults too.
  EXPECT_FALSE(defaults->Storable());
  EXPECT_TRUE(defaults->Immutable());
  EXPECT_TRUE(assets.Get<OpenPremialEggScriptableModel>("OpenPremialEgg"));
  EXPECT_TRUE(assets.Get<AdsStatusScriptableModel>("AdsStatus"));
  EXPECT_TRUE(assets.Issues().empty()) << assets.Issues().front().Text();
}

TEST_F(GameDataTest, EggsPlacedInOneRunAreThereInTheNext) {
  {
    auto eggs = assets.Get<PremialEggScriptableModel>("PremialEgg");
    auto defaults = assets.Get<PremialEggScriptableModel>("PremialEggDefault");
    EXPECT_FALSE(eggs->Load()) << "a fresh store holds nothing";
    eggs->Fill(*defaults);
    eggs->PutEgg(4, PremialEggModel::RegularEgg);
    eggs->PutEgg(11, PremialEggModel::BonusEgg);
    eggs->AddAvaliableEgg(-1);
    ASSERT_TRUE(eggs->Save());
    EXPECT_EQ(defaults->eggList(), std::vector<std::int32_t>(BoardSlots, -1)) << "the defaults are not touched";
  }
  Engine::AssetDatabase nextRun{ContentRoot()};
  auto eggs = nextRun.Get<PremialEggScriptableModel>("PremialEgg");
  ASSERT_TRUE(eggs->Load());
  std::vector<std::int32_t> expected(BoardSlots, -1);
  expected[4] = 1;
  expected[11] = 0;
  EXPECT_EQ(eggs->eggList(), expected);
  EXPECT_EQ(eggs->Data()->avaliableEggs, 2);
}

}  // namespace
}  // namespace Vorn::Testing::Brumo

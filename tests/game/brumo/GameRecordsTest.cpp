// The game's records and level lists: change announcements, stored forms, lookup by
// creature level, the checks of authored lists, and the ad-status asset and holder.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/CoreEntity.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/json/Json.h"
#include "engine/runtime/SceneObject.h"
#include "game/brumo/components/AdsStatusHolder.h"
#include "game/brumo/components/EggPrefab.h"
#include "game/brumo/components/EnvironmentScriptableListHolder.h"
#include "game/brumo/components/PlayerPrefabHolder.h"
#include "game/brumo/models/AdsStatusScriptableModel.h"
#include "game/brumo/models/EnvironmentScriptableList.h"
#include "game/brumo/models/OpenPremialEggModel.h"
#include "game/brumo/models/PlayerPrefabScriptableList.h"
#include "support/World.h"

namespace Vorn::Testing::Brumo {
namespace {

using namespace Game::Brumo::Models;
using Game::Brumo::Components::AdsStatusHolder;
using Game::Brumo::Components::EggPrefab;
using Game::Brumo::Components::EnvironmentScriptableListHolder;
using KelvoAnalytics::Types::AdPlacement;
using RecordBase = Core::Packages::ScriptableORM::Model;

class GameRecordsTest : public WorldTest {
 protected:
  // Shared by every record passed to Listen, so the order of changes across several records can be
  // compared as one list.
  std::vector<std::string> changes;
  // Appends the name of each changed property to `changes`. The listener captures the fixture, so
  // a record must not announce anything after the fixture is gone. Call it before the first
  // setter, because earlier changes are not recorded.
  void Listen(RecordBase& record) {
    record.AddPropertyChangedListener(Core::Packages::ScriptableORM::PropertyChangedListener::From(
        [this](RecordBase&, std::string_view property) { changes.emplace_back(property); }));
  }
};

TEST_F(GameRecordsTest, LevelRecordsAnnounceADifferentValueUnderThePropertyNameAndIgnoreAnEqualOne) {
  Engine::SceneObject& chunk = world.Create("Chunk");
  Engine::SceneObject& other = world.Create("Other");
  EnvironmentModel environment;
  PlayerPrefabModel creature;
  Listen(environment);
  Listen(creature);
  // Setting the value the record already has adds nothing, which is why the expected list starts
  // with the change to Trees.
  environment.SetEatableTarget(EatableType::Flowers);  // the default
  environment.SetEatableTarget(EatableType::Trees);
  environment.SetEnvPrefab(&chunk);
  // The same pointer again counts as an equal value, so "EnvPrefab" appears only once in the
  // expected list.
  environment.SetEnvPrefab(&chunk);
  // A new creature record already has a reward of 0, so this call leaves no entry and only the 150
  // below does.
  creature.SetWinRewardAmount(0);
  creature.SetWinRewardAmount(150);
  creature.SetPrefab(&other);
  EXPECT_EQ(changes, (std::vector<std::string>{"EatableTarget", "EnvPrefab", "WinRewardAmount", "Prefab"}));
  EXPECT_EQ(environment.EatableTarget(), EatableType::Trees);
  EXPECT_EQ(creature.WinRewardAmount(), 150);
  // The record's own properties come before the base's Name and Guid. The stored form, tested
  // below, has the opposite order.
  EXPECT_EQ(environment.PublicProperties(),
            (std::vector<std::string_view>{"EnvPrefab", "EatableTarget", "Name", "Guid"}));
}

TEST_F(GameRecordsTest, RecordsStoreTheirFieldsAfterTheBaseRecordsUnderTheirNamesAndEnumerationsByNumber) {
  struct Case {
    std::string json;
    // Text to find in this order. The opening quote is added during the search, so an entry may
    // run on past the closing quote to pin the value too: `_eatableTarget":4` proves that Eggs is
    // written as the number 4.
    std::vector<std::string> order;
  };
  EnvironmentModel environment;
  environment.SetEatableTarget(EatableType::Eggs);
  PlayerPrefabModel creature;
  creature.SetWinRewardAmount(40);
  AdsStatusModel status;
  status.placement = AdPlacement::additional_reward_on_win;
  status.clicked = true;
  OpenPremialEggModel open;
  open.openEgg = 3;
  const Case cases[] = {
      {Engine::Json::Dump(Engine::Json::Write(environment)), {"_name", "_guid", "_envPrefab\"", "_eatableTarget\":4"}},
      {Engine::Json::Dump(Engine::Json::Write(creature)), {"_name", "_guid", "_prefab\"", "_winRewardAmount\":40"}},
      {Engine::Json::Dump(Engine::Json::Write(status)),
       {"_name", "_guid", "watched\":false", "clicked\":true", "placement\":5"}},
      {Engine::Json::Dump(Engine::Json::Write(open)), {"_name", "_guid", "openEgg\":3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Position of the previous match. Each key must be found at or after it, which turns a series
    // of plain text searches into a check of field order.
    std::size_t last = 0;
    for (const auto& key : c.order) {
      const auto at = c.json.find("\"" + key);
      // This has to stop the test: npos is the largest size_t, so it would pass the order check
      // below and then make the following keys fail for the wrong reason.
      ASSERT_NE(at, std::string::npos) << key;
      EXPECT_GE(at, last) << key;
      last = at;
    }
  }
  // The way back: overwriting a default record from the stored form must turn the number 5 into
  // the same placement again and restore the clicked flag.
  AdsStatusModel back;
  Engine::Json::Overwrite(back, Engine::Json::Write(status));
  EXPECT_EQ(back.placement, AdPlacement::additional_reward_on_win);
  EXPECT_TRUE(back.clicked);
}

// Levels count from 1 and entries from 0, so level 1 reads entry 0 (reward 10) and level 3 reads
// entry 2 (reward 30).
TEST_F(GameRecordsTest, ALevelListIsReadAtTheLevelMinusOneAndRefusesLevelsItHasNoEntryFor) {
  PlayerPrefabScriptableList creatures{"Creatures"};
  for (int reward : {10, 20, 30}) {
    auto entry = std::make_shared<PlayerPrefabModel>();
    entry->SetWinRewardAmount(reward);
    creatures.Data()->push_back(entry);
  }
  EXPECT_EQ(creatures.AtLevel(1)->WinRewardAmount(), 10);
  EXPECT_EQ(creatures.AtLevel(3)->WinRewardAmount(), 30);
  // The levels just below and just above the three entries, a negative one, and the smallest int,
  // for which level minus one no longer fits in an int. Each must be refused, not turned into an
  // index.
  for (int level : {0, -1, 4, INT32_MIN}) {
    SCOPED_TRACE(level);
    EXPECT_THROW(static_cast<void>(creatures.AtLevel(level)), std::out_of_range);
  }
  // Pins the whole message: list name, requested level, entry count and valid range. The block
  // would pass silently if nothing were thrown, but the loop above has already shown that level 0
  // throws.
  try {
    static_cast<void>(creatures.AtLevel(0));
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Creatures: level 0 has no entry in the creature list (3 entries, levels 1 to 3)");
  }
  // Level 4 is now within the list's size, but its entry is null. It is refused like a missing
  // one, so callers can use the result of AtLevel without a null check.
  creatures.Data()->push_back(nullptr);
  EXPECT_THROW(static_cast<void>(creatures.AtLevel(4)), std::out_of_range);

  EnvironmentScriptableList environments{"Environments"};
  environments.Data()->push_back(std::make_shared<EnvironmentModel>());
  EXPECT_EQ(environments.AtLevel(1)->EatableTarget(), EatableType::Flowers);
  EXPECT_THROW(static_cast<void>(environments.AtLevel(2)), std::out_of_range);
}

TEST_F(GameRecordsTest, AuthoredEntriesThatWouldMisbehaveAreReportedWithFileAndPathAndPutRight) {
  // One authored asset with a single bad value, and the issue it must produce. `name` also gives
  // the file name that the issue has to report.
  struct Case {
    const char* name;
    const char* text;
    const char* path;
    const char* message;
  };
  // The lists hold a good entry first and a bad one second, so the path must say data[1] and the
  // good entry must survive. The advert status holds a single record, so its path has no index.
  // The immutable list shows that the correction reaches the held entries in that mode as well.
  const Case cases[] = {
      {"Creatures",
       R"({"format":"vorn.asset","type":"Game.Brumo.Models.PlayerPrefabScriptableList","fields":{"data":[
           {"_winRewardAmount":5},{"_winRewardAmount":-20}]}})",
       "$.fields.data[1]._winRewardAmount", "-20 is a negative reward; reset to 0"},
      {"Environments",
       R"({"format":"vorn.asset","type":"Game.Brumo.Models.EnvironmentScriptableList","fields":{"data":[
           {"_eatableTarget":2},{"_eatableTarget":9}]}})",
       "$.fields.data[1]._eatableTarget", "9 is not a food kind (0 to 4); reset to 0 (Flowers)"},
      {"ImmutableCreatures",
       R"({"format":"vorn.asset","type":"Game.Brumo.Models.PlayerPrefabScriptableList","fields":{"immutable":true,
           "data":[{"_winRewardAmount":5},{"_winRewardAmount":-1}]}})",
       "$.fields.data[1]._winRewardAmount", "-1 is a negative reward; reset to 0"},
      {"AdsStatus",
       R"({"format":"vorn.asset","type":"Game.Brumo.Models.AdsStatusScriptableModel","fields":{"data":{"placement":40}}})",
       "$.fields.data.placement", "40 is not an advert placement; reset to 0 (ad_on_replay)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new database for each case keeps the issues of earlier cases out of the count below.
    Engine::AssetDatabase assets;
    // A bad value does not make the load fail: the asset comes back usable, with the value
    // corrected and one issue recorded.
    Engine::Object* asset = assets.LoadAsset(c.name, c.text, std::string(c.name) + ".asset.json");
    ASSERT_NE(asset, nullptr);
    ASSERT_EQ(assets.Issues().size(), 1u);
    EXPECT_EQ(assets.Issues()[0].file, std::string(c.name) + ".asset.json");
    EXPECT_EQ(assets.Issues()[0].path, c.path);
    EXPECT_EQ(assets.Issues()[0].message, c.message);
    // The loaded type decides what to check. Both creature assets take this branch: the reward of
    // 5 stays, and the negative one reads 0.
    if (auto* creatures = dynamic_cast<PlayerPrefabScriptableList*>(asset)) {
      EXPECT_EQ(creatures->AtLevel(1)->WinRewardAmount(), 5);
      EXPECT_EQ(creatures->AtLevel(2)->WinRewardAmount(), 0);
    } else if (auto* environments = dynamic_cast<EnvironmentScriptableList*>(asset)) {
      // The stored 2 is kept as Victims, while the 9 outside the range has become 0, Flowers.
      EXPECT_EQ(environments->AtLevel(1)->EatableTarget(), EatableType::Victims);
      EXPECT_EQ(environments->AtLevel(2)->EatableTarget(), EatableType::Flowers);
    } else {
      // A cast to a reference throws std::bad_cast if the asset is of yet another type, so an
      // unexpected type cannot slip through this last branch.
      EXPECT_EQ(dynamic_cast<AdsStatusScriptableModel&>(*asset).Placement(), AdPlacement::ad_on_replay);
    }
  }
}

TEST_F(GameRecordsTest, TheAdStatusHolderAnswersFromTheAssetWhateverThePlacement) {
  AdsStatusScriptableModel status{"AdsStatus"};
  auto object = World::Inert("Reward");
  auto& holder = object->AddComponent<AdsStatusHolder>();
  // Set before Spawn, because a holder that is spawned without its asset logs a configuration
  // error.
  holder.adsStatusModel = &status;
  world.Spawn(std::move(object));
  status.SetPlacement(AdPlacement::additional_reward_on_win);
  status.SetWatched(true);
  // Asks with the recorded placement, with a different one and with a bare number cast to the
  // type. The answers are the same, since the holder does not compare its argument with the
  // recorded placement.
  for (auto placement :
       {AdPlacement::additional_reward_on_win, AdPlacement::get_health, static_cast<AdPlacement>(99)}) {
    EXPECT_TRUE(holder.IsWatched(placement));
    EXPECT_FALSE(holder.IsClicked(placement));
  }
  status.SetClicked(true);
  status.SetImmutable(true);
  status.SetWatched(false);  // written to the held record, not to a copy
  EXPECT_FALSE(holder.IsWatched(AdPlacement::ad_on_replay));
  EXPECT_TRUE(holder.IsClicked(AdPlacement::ad_on_replay));
  // The queries above passed other placements, yet the recorded one is still what SetPlacement
  // wrote.
  EXPECT_EQ(status.Data()->placement, AdPlacement::additional_reward_on_win);
}

TEST_F(GameRecordsTest, EveryHolderWithoutItsAssetOrTemplateReportsTheConfigurationError) {
  struct Case {
    const char* type;
    const char* message;
  };
  // Types are looked up by their registered names, so these strings must match the registration
  // exactly. PlayerPrefabHolder is registered without a namespace.
  const Case cases[] = {
      {"Game.Brumo.Components.AdsStatusHolder", "adsStatusModel is not set"},
      {"Game.Brumo.Components.EnvironmentScriptableListHolder", "_environment is not set"},
      {"PlayerPrefabHolder", "playerPrefab is not set"},
      {"Game.Brumo.Components.EggPrefab", "eggPrefab is not set"},
      {"Game.Brumo.Components.PremialEggModelHolder", "premialEgg is not set"},
      {"Game.Brumo.Components.OpenPremialEggModelHolder", "openPremialEgg is not set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The log is shared by all cases. Without clearing it, the count of exactly one error would
    // include those of earlier cases.
    world.LogLines().Clear();
    const auto* type = Engine::Reflection::Registry::Global().Find(c.type);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->Group(), "Brumo");
    auto object = World::Inert("Holder");
    object->AddComponent<Core::Base::CoreEntity>();
    // Creating the holder through reflection lets one loop cover types that have no common setter
    // for their asset. Nothing is assigned before Spawn, and that is the condition under test.
    auto made = type->Create<Engine::Component>(*Engine::Reflection::Registry::Global().Find<Engine::Component>());
    ASSERT_NE(made, nullptr);
    object->AddComponent(std::move(made));
    world.Spawn(std::move(object));
    const auto errors = world.LogLines().Texts(Engine::LogLevel::Error);
    // Exactly one error: the missing reference must be reported, and reported neither twice nor
    // along with follow-up errors.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
  }
  // The holders' accessors say the same when used anyway.
  EnvironmentScriptableListHolder environment;
  PlayerPrefabHolder creatures;
  EggPrefab egg;
  // These holders were never spawned, so nothing has been logged for them. The accessor itself
  // throws instead of handing out a null that would fail later in the caller.
  EXPECT_THROW(static_cast<void>(environment.Environment()), Engine::ConfigurationError);
  EXPECT_THROW(static_cast<void>(creatures.List()), Engine::ConfigurationError);
  EXPECT_THROW(static_cast<void>(egg.Template()), Engine::ConfigurationError);
}

}  // namespace
}  // namespace Vorn::Testing::Brumo

// The economy's data assets as content authors write them: counters with their amount, the
// level state, and a level list naming templates.
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "modules/levels/models/LevelPrefabScriptableList.h"
#include "modules/levels/models/LevelStateScriptableModel.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"
#include "support/World.h"

namespace Vorn::Testing::Levels {
namespace {

using LevelLogic::Models::LevelPrefabScriptableList;
using LevelLogic::Models::LevelStateScriptableModel;
using LevelLogic::Models::LevelStatus;
using QuantitativeResource::Models::QuantitativeResourceScriptableModel;

// Feeds inline JSON for a template and three assets into a database and reads the results back
// through typed getters. The template goes in before the level list that names it, and the last
// check ties the two together.
class AuthoredAssets : public WorldTest {};

TEST_F(AuthoredAssets, ReadTheirRecordsAndTemplates) {
  Engine::AssetDatabase assets;
  assets.LoadTemplate("Level1",
                      R"({"format": "vorn.template", "version": 1, "root": {"id": 1, "name": "Level1",
                          "transform": {"id": 2}}})",
                      "Level1.template.json");
  assets.LoadAsset("Reward", R"({"format": "vorn.asset", "version": 1,
      "type": "Vorn.QuantitativeResource.Models.QuantitativeResourceScriptableModel",
      "fields": {"data": {"amount": 3}}})",
                   "Reward.asset.json");
  // Enum values are stored as numbers: status 3 is read back as Ended and endStatus 1 as Fail.
  assets.LoadAsset("LevelState", R"({"format": "vorn.asset", "version": 1,
      "type": "Vorn.LevelLogic.Models.LevelStateScriptableModel",
      "fields": {"data": {"status": 3, "endStatus": 1, "levelTime": 2.5}}})",
                   "LevelState.asset.json");
  assets.LoadAsset("Levels", R"({"format": "vorn.asset", "version": 1,
      "type": "Vorn.LevelLogic.Models.LevelPrefabScriptableList",
      "fields": {"data": [{"prefab": {"template": "Level1"}}]}})",
                   "Levels.asset.json");
  auto reward = assets.Get<QuantitativeResourceScriptableModel>("Reward");
  // A name that is absent must stop the test here, before the handle is dereferenced.
  ASSERT_TRUE(reward);
  EXPECT_EQ(reward->Amount(), 3);
  auto state = assets.Get<LevelStateScriptableModel>("LevelState");
  ASSERT_TRUE(state);
  EXPECT_EQ(state->Status(), LevelStatus::Ended);
  EXPECT_EQ(state->EndStatus(), LevelStatus::Fail);
  // Exact comparison works because 2.5 has an exact binary form.
  EXPECT_EQ(state->LevelTime(), 2.5f);
  auto levels = assets.Get<LevelPrefabScriptableList>("Levels");
  ASSERT_TRUE(levels);
  // Guards the access to entry 0 below.
  ASSERT_EQ(levels->Data()->size(), 1u);
  // Compares addresses: the entry refers to the template object held by the database, not to a
  // copy of it.
  EXPECT_EQ(levels->Data()->at(0)->prefab.Get(), assets.Template("Level1").Get());
}

}  // namespace
}  // namespace Vorn::Testing::Levels

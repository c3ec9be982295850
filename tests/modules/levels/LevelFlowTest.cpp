// A level graph made only of stored connections: finishing the level adds the level's
// reward counter to a persistent counter and saves it; the next run on the same data
// directory loads it back and adds again.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/components/StartHandler.h"
#include "core/orm/Storage.h"
#include "core/orm/actions/LoadRepository.h"
#include "core/orm/actions/SaveRepository.h"
#include "core/orm/components/ScriptableRepository.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "modules/levels/actions/CheckLevelStatus.h"
#include "modules/levels/components/LevelStateHandler.h"
#include "modules/resources/actions/ApplyQuantitativeResourceToRepository.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"
#include "support/Graph.h"
#include "support/World.h"

namespace Vorn::Testing::Levels {
namespace {

using LevelLogic::Components::LevelStateHandler;
using LevelLogic::Models::LevelStateScriptableModel;
using LevelLogic::Models::LevelStatus;
using QuantitativeResource::Models::QuantitativeResourceScriptableModel;
namespace ORM = Core::Packages::ScriptableORM;

// One run of the game on a data directory: its own store and fresh assets, as a new
// process would have them.
struct LevelRun {
  explicit LevelRun(const std::filesystem::path& directory)
      : store(Engine::SqlitePreferenceStore::OpenInDirectory(directory)), current(*store) {
    reward.SetAmount(1);  // authored: one per finished level
    GraphBuilder graph("Level");
    auto& start = graph.Component<Core::Components::StartHandler>();
    handler = &graph.Component<LevelStateHandler>();
    handler->levelState = &state;
    graph.Component<ORM::Components::ScriptableRepository>().Repository = &finished;
    graph.Component<QuantitativeResource::Components::QuantitativeResourceHandler>().quantitativeResource = &reward;
    auto& load = graph.Action<ORM::Actions::LoadRepository>();
    auto& check = graph.Action<LevelLogic::Actions::CheckLevelStatus>();
    auto& apply = graph.Action<QuantitativeResource::Actions::ApplyQuantitativeResourceToRepository>();
    auto& save = graph.Action<ORM::Actions::SaveRepository>();
    GraphBuilder::Connect(start.OnStart, load.Execute);
    GraphBuilder::Connect(handler->StatusChanged, check.Execute);
    GraphBuilder::Connect(check.OnLevelFinished, apply.Execute);
    GraphBuilder::Connect(apply.OnExecuted, save.Execute);
    world.Spawn(graph.Release());
    world.Step();
  }
  // What the game does when it quits: the store reaches the disk.
  ~LevelRun() { store->Save(); }

  World world;
  std::unique_ptr<Engine::SqlitePreferenceStore> store;
  ORM::ScopedPreferenceStore current;
  LevelStateScriptableModel state{"LevelState"};
  QuantitativeResourceScriptableModel finished{"LevelsFinished"};
  QuantitativeResourceScriptableModel reward{"LevelReward"};
  LevelStateHandler* handler = nullptr;
};

TEST(LevelFlow, FinishingTheLevelRaisesTheSavedCounterAgainInTheNextRun) {
  const auto directory = std::filesystem::temp_directory_path() / "vorn-level-flow";
  std::filesystem::remove_all(directory);
  {
    LevelRun run(directory);
    EXPECT_TRUE(run.world.LogLines().Contains("No Stored data to Load: LevelsFinished"));
    run.handler->FailLevel.Invoke();
    EXPECT_EQ(run.finished.Amount(), 0);
    run.handler->FinishLevel.Invoke();
    EXPECT_EQ(run.state.Status(), LevelStatus::Finished);
    EXPECT_EQ(run.finished.Amount(), 1);
    EXPECT_EQ(run.reward.Amount(), 1);
    EXPECT_FALSE(run.world.LogLines().Contains("Save Success: LevelsFinished")) << "said only once it is durable";
    ASSERT_TRUE(run.store->Save());
    EXPECT_TRUE(run.world.LogLines().Contains("Save Success: LevelsFinished"));
  }
  {
    LevelRun run(directory);
    EXPECT_TRUE(run.world.LogLines().Contains("Load Success: LevelsFinished"));
    EXPECT_EQ(run.finished.Amount(), 1);
    run.handler->FinishLevel.Invoke();
    EXPECT_EQ(run.finished.Amount(), 2);
  }
  LevelRun third(directory);
  EXPECT_EQ(third.finished.Amount(), 2);
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace Vorn::Testing::Levels

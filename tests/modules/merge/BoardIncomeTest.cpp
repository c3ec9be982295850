// Income across runs of the game on one data directory: production paid for the time the
// game was closed, capped, and paid once, with the coins, the payout time and the layout
// read back from the store.
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/orm/Storage.h"
#include "engine/runtime/Application.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "modules/merge/components/DragMergeItemMapModelHolder.h"
#include "modules/merge/components/DragMergeItemModelHolder.h"
#include "modules/merge/examples/actions/ProduceResource.h"
#include "modules/merge/models/DragMergeItemScriptableList.h"
#include "modules/merge/models/DragMergeMapItemScriptableList.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"
#include "support/Graph.h"
#include "support/World.h"

namespace Vorn::Testing::Merge {
namespace {

using namespace DragMergeMatch::Models;  // NOLINT(google-build-using-namespace)
using QuantitativeResource::Models::QuantitativeResourceScriptableModel;
namespace ORM = Core::Packages::ScriptableORM;

constexpr std::int64_t Start = 1'800'000'000;

// One run of the game: its own store on the directory, fresh assets loaded from it, and a
// wall clock reading `now`.
struct BoardRun {
  BoardRun(const std::filesystem::path& directory, std::int64_t now)
      : store(Engine::SqlitePreferenceStore::OpenInDirectory(directory)), current(*store) {
    world.App().GetTime().SetWallClock(
        [now] { return std::chrono::system_clock::time_point(std::chrono::seconds(now)); });
    auto catalogueData = std::make_shared<DragMergeItemScriptableList::List>();
    for (int production : {1, 2, 3}) {
      auto entry = std::make_shared<DragMergeItemModel>();
      entry->SetProduction(production);
      catalogueData->push_back(entry);
    }
    catalogue.SetData(catalogueData);
    auto layoutData = std::make_shared<DragMergeMapItemScriptableList::List>();
    for (int i = 0; i < 4; ++i) layoutData->push_back(std::make_shared<DragMergeMapItemModel>());
    layout.SetData(layoutData);
    coins.Load();
    stamp.Load();
    layout.Load();
    GraphBuilder graph("Board");
    auto& handler = graph.Component<QuantitativeResource::Components::QuantitativeResourceHandler>();
    handler.quantitativeResource = &coins;
    handler.secondaryResource = &stamp;
    graph.Component<DragMergeMatch::Components::DragMergeItemModelHolder>()._itemList = &catalogue;
    graph.Component<DragMergeMatch::Components::DragMergeItemMapModelHolder>()._itemMapList = &layout;
    produce = &graph.Action<DragMergeMatch::Examples::Actions::ProduceResource>();
    world.Spawn(graph.Release());
  }
  // What the game does when it quits.
  ~BoardRun() {
    coins.Save();
    stamp.Save();
    layout.Save();
    store->Save();
  }

  World world;
  std::unique_ptr<Engine::SqlitePreferenceStore> store;
  ORM::ScopedPreferenceStore current;
  DragMergeItemScriptableList catalogue{"Catalogue"};
  DragMergeMapItemScriptableList layout{"Layout"};
  QuantitativeResourceScriptableModel coins{"Coins"};
  QuantitativeResourceScriptableModel stamp{"LastPayout"};
  DragMergeMatch::Examples::Actions::ProduceResource* produce = nullptr;
};

TEST(BoardIncome, TheNextRunPaysTheCappedClosedTimeOnceAndThenNothingForTheSameSecond) {
  const auto directory = std::filesystem::temp_directory_path() / "vorn-board-income";
  std::filesystem::remove_all(directory);
  {
    BoardRun run(directory, Start);
    run.coins.SetAmount(50);
    run.layout.SetItem(0, 2);      // 3 a second
    run.layout.SetItem(2, 0);      // 1 a second
    run.produce->ExecuteAction();  // the first payout ever counts one second
    EXPECT_EQ(run.coins.Amount(), 54);
    EXPECT_EQ(run.stamp.Amount(), static_cast<std::int32_t>(Start));
  }
  {
    BoardRun run(directory, Start + 2 * 3600);
    EXPECT_EQ(run.coins.Amount(), 54);
    EXPECT_EQ(run.layout.GetItem(0), 2);
    EXPECT_EQ(run.layout.GetItem(2), 0);
    run.produce->ExecuteAction();
    EXPECT_EQ(run.coins.Amount(), 54 + 4 * 600);
    run.produce->ExecuteAction();
    EXPECT_EQ(run.coins.Amount(), 54 + 4 * 600);
  }
  // Started again within the same second: nothing more.
  BoardRun again(directory, Start + 2 * 3600);
  again.produce->ExecuteAction();
  EXPECT_EQ(again.coins.Amount(), 54 + 4 * 600);
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace Vorn::Testing::Merge

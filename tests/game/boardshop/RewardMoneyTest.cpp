// The win reward paid into the coins: read from the creature list at the creature level,
// saturating, and refused with nothing paid for a level the list has no entry for.
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/CoreAction.h"
#include "engine/reflection/Registry.h"
#include "engine/ui/UiText.h"
#include "game/boardshop/actions/AddRewardMoney.h"
#include "game/boardshop/actions/UpdateBuyButtonPrice.h"
#include "game/brumo/components/PlayerPrefabHolder.h"
#include "game/brumo/models/PlayerPrefabScriptableList.h"
#include "modules/merge/Register.h"
#include "modules/merge/components/DragMergeItemModelHolder.h"
#include "modules/merge/models/DragMergeItemScriptableList.h"
#include "modules/resources/Register.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"
#include "support/Graph.h"
#include "support/World.h"

namespace Vorn::Testing::BoardShop {
namespace {

using DragMergeMatch::Examples::Actions::AddRewardMoney;
using DragMergeMatch::Examples::Actions::UpdateBuyButtonPrice;
using Game::Brumo::Models::PlayerPrefabModel;
using Game::Brumo::Models::PlayerPrefabScriptableList;
using QuantitativeResource::Components::QuantitativeResourceHandler;
using QuantitativeResource::Models::QuantitativeResourceScriptableModel;

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// Spawns one object whose action pays a reward into `coins`, using `level` to choose the entry in
// `creatures`. The tests set the two amounts and call the action directly, without stepping the
// world.
class RewardMoneyTest : public WorldTest {
 protected:
  RewardMoneyTest() {
    // Levels count from 1, so these entries answer to levels 1, 2 and 3; the order of the pushes
    // decides which level pays what.
    for (int reward : {400, 800, 1200}) {
      auto entry = std::make_shared<PlayerPrefabModel>();
      entry->SetWinRewardAmount(reward);
      creatures.Data()->push_back(entry);
    }
    GraphBuilder graph("LevelEnd");
    auto& handler = graph.Component<QuantitativeResourceHandler>();
    // The primary resource receives the payment and the secondary one only selects the entry;
    // swapping them would pay into the level.
    handler.quantitativeResource = &coins;
    handler.secondaryResource = &level;
    graph.Component<PlayerPrefabHolder>().playerPrefab = &creatures;
    action = &graph.Action<AddRewardMoney>();
    // Counts the runs that reach the end of the action, so a test can tell a completed payment
    // from one that threw.
    action->OnExecuted.AddListener(Engine::Callback::From([this] { ++executed; }));
    world.Spawn(graph.Release());
  }

  PlayerPrefabScriptableList creatures{"Creatures"};
  QuantitativeResourceScriptableModel coins{"Coins"};
  QuantitativeResourceScriptableModel level{"Level"};
  AddRewardMoney* action = nullptr;
  int executed = 0;
};

TEST_F(RewardMoneyTest, PaysTheRewardOfTheCreatureLevelAndSaturates) {
  // Level 3 on 50 coins gives 50 + 1200 = 1250. Level 2 on Max - 100 would pass the 32-bit limit
  // by 700, so the sum has to stop at Max instead of wrapping negative.
  const struct {
    std::int32_t level;
    std::int32_t coins;
    std::int32_t expected;
  } cases[] = {{1, 0, 400}, {3, 50, 1250}, {2, Max - 100, Max}};
  for (const auto& c : cases) {
    level.SetAmount(c.level);
    coins.SetAmount(c.coins);
    action->ExecuteAction();
    EXPECT_EQ(coins.Amount(), c.expected) << "level " << c.level;
  }
  EXPECT_EQ(executed, 3);
}

TEST_F(RewardMoneyTest, ALevelWithoutAnEntryStopsTheChainAndPaysNothing) {
  // 0 and -1 lie below the first level, and 4 is one past the three entries.
  for (std::int32_t bad : {0, -1, 4}) {
    level.SetAmount(bad);
    // A balance other than zero shows up a reset as well as a stray payment.
    coins.SetAmount(7);
    EXPECT_THROW(action->ExecuteAction(), std::out_of_range) << bad;
    EXPECT_EQ(coins.Amount(), 7);
  }
  // The exception leaves the action before OnExecuted is raised, so nothing chained after it would
  // run.
  EXPECT_EQ(executed, 0);
}

TEST_F(RewardMoneyTest, ThePriceLabelShowsThePriceOrTheWinRewardOfTheLevel) {
  DragMergeMatch::Models::DragMergeItemScriptableList catalogue{"Catalogue"};
  auto data = std::make_shared<DragMergeMatch::Models::DragMergeItemScriptableList::List>();
  for (int price : {100, 1900, 3600000}) {
    auto entry = std::make_shared<DragMergeMatch::Models::DragMergeItemModel>();
    entry->SetPrice(price);
    data->push_back(entry);
  }
  catalogue.SetData(data);
  // Builds a button around the shared level, catalogue and creature list; only `winMoney` differs
  // between the two. Here the level is the handler's primary resource, unlike in the fixture's
  // graph. The returned pointers are used after the graph has moved into the world.
  auto spawn = [&](bool winMoney) -> std::pair<UpdateBuyButtonPrice*, Engine::Ui::UiText*> {
    GraphBuilder graph("BuyButton");
    graph.Component<QuantitativeResourceHandler>().quantitativeResource = &level;
    graph.Component<DragMergeMatch::Components::DragMergeItemModelHolder>()._itemList = &catalogue;
    graph.Component<PlayerPrefabHolder>().playerPrefab = &creatures;
    auto* text = &graph.Object().AddComponent<Engine::Ui::UiText>();
    auto* update = &graph.Action<UpdateBuyButtonPrice>();
    update->winMoney = winMoney;
    world.Spawn(graph.Release());
    return {update, text};
  };
  auto [price, priceText] = spawn(false);
  auto [reward, rewardText] = spawn(true);
  // Amounts under a thousand appear in full, while larger ones are shortened: 1900 to 1.9K, 1200
  // to 1.2K and 3600000 to 3.6M.
  const struct {
    std::int32_t level;
    const char* price;
    const char* reward;
  } cases[] = {{1, "100", "400"}, {2, "1.9K", "800"}, {3, "3.6M", "1.2K"}};
  for (const auto& c : cases) {
    level.SetAmount(c.level);
    price->ExecuteAction();
    reward->ExecuteAction();
    EXPECT_EQ(priceText->Text(), c.price);
    EXPECT_EQ(rewardText->Text(), c.reward);
  }
  catalogue.Data()->pop_back();  // both lists must reach the level, whichever is shown
  // Marker texts that no price or reward produces, so any write made before the throw would be
  // noticed.
  priceText->SetText("kept");
  rewardText->SetText("kept");
  // Level 0 is below both lists. Level 3 is past the two prices left but still has its 1200
  // reward, so the reward button's throw there comes from the shorter catalogue.
  for (std::int32_t bad : {0, 3}) {
    level.SetAmount(bad);
    EXPECT_THROW(price->ExecuteAction(), std::out_of_range) << bad;
    EXPECT_THROW(reward->ExecuteAction(), std::out_of_range) << bad;
  }
  EXPECT_EQ(priceText->Text(), "kept");
  EXPECT_EQ(rewardText->Text(), "kept");
}

}  // namespace
}  // namespace Vorn::Testing::BoardShop

// The shop and the board's income: buying at the shop level, production paid for wall-clock
// time with its ten-minute cap, the highest level that never falls, and the production label.
#include <chrono>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "modules/merge/actions/merge/UpdateItemProduceText.h"
#include "modules/merge/examples/actions/BuyNewItem.h"
#include "modules/merge/examples/actions/ProduceResource.h"
#include "modules/merge/examples/actions/UpdateMaximalItemLevel.h"
#include "modules/merge/examples/components/TextHolder.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"

namespace Vorn::Testing::Merge {
namespace {

using namespace DragMergeMatch::Examples::Actions;  // NOLINT(google-build-using-namespace)
using QuantitativeResource::Components::QuantitativeResourceHandler;
using QuantitativeResource::Models::QuantitativeResourceScriptableModel;

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
// It also fits into 32 bits (the limit is 2,147,483,647), so the casts of Noon and its neighbours
// to a stored counter lose nothing.
constexpr std::int64_t Noon = 1'800'000'000;  // a Unix time in 2027

// A board with a five-level catalogue, four empty slots and a wall clock the test sets by hand.
// Spawn puts the action under test on an entity with the two counters and the catalogue holders,
// and `executed` counts how often its chain went on.
class ShopTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // The lambda reads `now` at each call, so a test moves time simply by assigning to that
    // member.
    world.App().GetTime().SetWallClock(
        [this] { return std::chrono::system_clock::time_point(std::chrono::seconds(now)); });
    MakeCatalogue(5);  // prices 100..500, productions 1..5
    MakeLayout({-1, -1, -1, -1});
  }

  // An entity with a handler over (primary, secondary) and both catalogue holders.
  template <class A>
  A& Spawn(QuantitativeResourceScriptableModel* primary, QuantitativeResourceScriptableModel* secondary) {
    GraphBuilder g("Shop");
    auto& handler = g.Component<QuantitativeResourceHandler>();
    handler.quantitativeResource = primary;
    handler.secondaryResource = secondary;
    g.Component<DragMergeItemModelHolder>()._itemList = catalogue.get();
    g.Component<DragMergeItemMapModelHolder>()._itemMapList = layout.get();
    auto& action = g.Action<A>();
    action.OnExecuted.AddListener(Engine::Callback::From([this] { ++executed; }));
    // Release hands the entity over to the world, so everything must be added and wired before
    // this line. The action reference stays usable afterwards.
    world.Spawn(g.Release());
    return action;
  }

  std::int64_t now = Noon;
  int executed = 0;
  QuantitativeResourceScriptableModel coins{"Coins"};
  // Its role depends on the action: the shop level for BuyNewItem, the Unix time of the last
  // payout for ProduceResource.
  QuantitativeResourceScriptableModel second{"Second"};
};

// Levels count from 1, so level 3 costs 300 and leaves 700 of 1000 coins. At level 1, exactly 100
// coins are enough and 99 are refused with the amount untouched.
TEST_F(ShopTest, BuyingPaysTheShopLevelsPriceOrRefusesWithTooFewCoins) {
  auto& buy = Spawn<BuyNewItem>(&coins, &second);
  int refused = 0;
  buy.ResourceNotEnought.AddListener(Engine::Callback::From([&] { ++refused; }));
  const struct {
    std::int32_t shopLevel, coins, after;
    bool bought;
  } cases[] = {
      {1, 100, 0, true}, {1, 99, 99, false}, {3, 1000, 700, true},
      {5, 500, 0, true}, {5, 0, 0, false},   {2, Max, Max - 200, true},
  };
  for (const auto& c : cases) {
    second.SetAmount(c.shopLevel);
    coins.SetAmount(c.coins);
    // One action serves all rows, so both counters start again from zero in each.
    executed = refused = 0;
    buy.ExecuteAction();
    SCOPED_TRACE("shop level " + std::to_string(c.shopLevel) + ", coins " + std::to_string(c.coins));
    EXPECT_EQ(coins.Amount(), c.after);
    EXPECT_EQ(executed, c.bought ? 1 : 0);
    EXPECT_EQ(refused, c.bought ? 0 : 1);
  }
}

TEST_F(ShopTest, AShopLevelOutsideTheCatalogueStopsTheChainAndCostsNothing) {
  auto& buy = Spawn<BuyNewItem>(&coins, &second);
  // The catalogue has levels 1 to 5: 0 and 6 are the nearest values outside it on either side.
  for (std::int32_t level : {0, -1, 6}) {
    second.SetAmount(level);
    coins.SetAmount(10000);
    // The exception comes before any coin is taken, although 10000 coins would pay for any level
    // of this catalogue.
    EXPECT_THROW(buy.ExecuteAction(), std::out_of_range) << level;
    EXPECT_EQ(coins.Amount(), 10000);
  }
  second.SetAmount(6);
  try {
    buy.ExecuteAction();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Catalogue: level 6 has no entry in the catalogue (5 levels)");
  }
  EXPECT_EQ(executed, 0);
}

TEST_F(ShopTest, ProductionPaysTheBoardsRatePerElapsedSecondUpToTenMinutes) {
  // Layout entries are item indices from 0, with -1 for an empty slot. Index 2 is the third level
  // and produces 3.
  MakeLayout({0, -1, 2, 4});  // 1 + 3 + 5 = 9 coins a second
  auto& produce = Spawn<ProduceResource>(&coins, &second);
  // A stored 0 or 999999 is not taken as a time: it would lie far beyond the cap and pay 9 * 600 =
  // 5400, but the payout is one second's 9. An hour does reach the cap, and 3600 seconds pay as
  // 600.
  const struct {
    const char* what;
    std::int32_t stored;
    std::int64_t now;
    std::int32_t paid;
  } cases[] = {
      {"first payout ever", 0, Noon, 9},
      {"no real time stored yet", 999999, Noon, 9},
      {"ten seconds", static_cast<std::int32_t>(Noon - 10), Noon, 90},
      {"an hour", static_cast<std::int32_t>(Noon - 3600), Noon, 9 * 600},
      {"the same second", static_cast<std::int32_t>(Noon), Noon, 0},
      {"clock set back", static_cast<std::int32_t>(Noon + 500), Noon, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    coins.SetAmount(1000);
    second.SetAmount(c.stored);
    now = c.now;
    produce.ExecuteAction();
    EXPECT_EQ(coins.Amount(), 1000 + c.paid);
    EXPECT_EQ(produce.Amount(), c.paid);
    // The time is stored even when nothing was paid. After a clock set back, the next payout
    // therefore counts from the new, earlier reading.
    EXPECT_EQ(second.Amount(), static_cast<std::int32_t>(c.now));  // also moved back by a clock set back
  }
}

// Four slots at Max a second for 600 seconds come to about 5 * 10^12. The payout is capped at Max,
// and adding it to the 5 coins already held is capped once more.
TEST_F(ShopTest, ProductionOfAHugeBoardIsCappedNotWrapped) {
  auto data = std::make_shared<DragMergeItemScriptableList::List>();
  auto entry = std::make_shared<DragMergeItemModel>();
  entry->SetProduction(Max);
  data->push_back(entry);
  catalogue->SetData(data);
  MakeLayout({0, 0, 0, 0});
  auto& produce = Spawn<ProduceResource>(&coins, &second);
  second.SetAmount(static_cast<std::int32_t>(Noon - 600));
  coins.SetAmount(5);
  produce.ExecuteAction();
  EXPECT_EQ(produce.Amount(), Max);
  EXPECT_EQ(coins.Amount(), Max);
}

TEST_F(ShopTest, WithoutATimeCounterEveryPayoutIsOneSecondWithAWarning) {
  MakeLayout({1, 1, -1, -1});
  auto& produce = Spawn<ProduceResource>(&coins, nullptr);
  coins.SetAmount(0);
  produce.ExecuteAction();
  produce.ExecuteAction();
  // Index 1 produces 2, so two slots give 4 a second and two payouts give 8. The clock stands
  // still between them, so the one second is a fixed amount and not a measured one.
  EXPECT_EQ(coins.Amount(), 8);
  EXPECT_EQ(world.LogLines().Count("_quantitativeResource.secondaryResource not set (Timestamp)"), 2u);
}

// -1 means empty and passes silently, while 9 and -7 are reported. The one good entry produces 1 a
// second, hence 2 coins for two seconds.
TEST_F(ShopTest, ALayoutLevelPastTheCatalogueProducesNothingWithOneWarningNamingLayoutEntryAndCatalogue) {
  MakeLayout({0, 9, -1, -7});
  auto& produce = Spawn<ProduceResource>(&coins, &second);
  second.SetAmount(static_cast<std::int32_t>(Noon - 2));
  coins.SetAmount(0);
  produce.ExecuteAction();
  EXPECT_EQ(coins.Amount(), 2) << "the known level still pays";
  EXPECT_EQ(
      world.LogLines().Texts(Engine::LogLevel::Warning),
      (std::vector<std::string>{
          "Layout: entry 1 holds item index 9, outside the catalogue Catalogue of 5 levels; it produces nothing",
          "Layout: entry 3 holds item index -7, outside the catalogue Catalogue of 5 levels; it produces nothing"}));

  now += 1;
  produce.ExecuteAction();
  EXPECT_EQ(coins.Amount(), 3);
  EXPECT_EQ(world.LogLines().Texts(Engine::LogLevel::Warning).size(), 2u) << "not again at every payout";

  // Mended, then damaged anew: the new damage is reported.
  layout->SetItem(1, 1);
  // This payout runs while entry 1 is whole, and after it the same index 9 is reported a second
  // time. Entry 3 stayed damaged throughout and keeps its single warning.
  produce.ExecuteAction();
  layout->SetItem(1, 9);
  produce.ExecuteAction();
  EXPECT_EQ(world.LogLines().Count("entry 1 holds item index 9"), 2u);
  EXPECT_EQ(world.LogLines().Count("entry 3 holds item index -7"), 1u);
}

// Here the primary counter holds the highest level. Index 4 is level 5: it raises a stored 2 to 5
// but leaves a stored 7 alone, and an empty board changes nothing.
TEST_F(ShopTest, TheHighestLevelRisesToTheBestItemAndNeverFalls) {
  auto& update = Spawn<UpdateMaximalItemLevel>(&coins, nullptr);
  const struct {
    std::vector<std::int32_t> board;
    std::int32_t before, after;
  } cases[] = {
      {{-1, 4, 1, -1}, 7, 7},
      {{-1, 4, 1, -1}, 2, 5},
      {{-1, -1, -1, -1}, 3, 3},
      {{0, -1, -1, -1}, 0, 1},
  };
  for (const auto& c : cases) {
    MakeLayout(c.board);
    coins.SetAmount(c.before);
    update.ExecuteAction();
    EXPECT_EQ(coins.Amount(), c.after) << "from " << c.before;
  }
  // The chain goes on in all four rows, including the two in which the level stays as it was.
  EXPECT_EQ(executed, 4);
}

TEST_F(ShopTest, AnItemsProductionLabelShowsThreeSecondsWorth) {
  GraphBuilder g("Item");
  auto& mergable = g.Component<MergableComponent>();
  auto& holder = g.Component<DragMergeMatch::Examples::Components::TextHolder>();
  auto& text = g.Object().AddComponent<Engine::Ui::UiText>();
  holder.textComponent = &text;
  g.Component<DragMergeItemModelHolder>()._itemList = catalogue.get();
  auto& label = g.Action<DragMergeMatch::Actions::Merge::UpdateItemProduceText>();
  world.Spawn(g.Release());
  mergable.Idx = 1;
  label.ExecuteAction();
  // Index 1 produces 2 a second, and 2 * 3 gives 6.
  EXPECT_EQ(text.Text(), "+6");

  auto data = std::make_shared<DragMergeItemScriptableList::List>();
  // The order of this loop sets the indices used below: 0 for 32000 and 1 for Max.
  for (std::int32_t production : {32000, Max}) {
    auto entry = std::make_shared<DragMergeItemModel>();
    entry->SetProduction(production);
    data->push_back(entry);
  }
  catalogue->SetData(data);
  mergable.Idx = 0;
  label.ExecuteAction();
  EXPECT_EQ(text.Text(), "+96K");
  mergable.Idx = 1;
  label.ExecuteAction();
  // Three times Max would be about 6.4 billion. The label shows 2.1B, so the product is capped at
  // the 32-bit limit before it is shortened.
  EXPECT_EQ(text.Text(), "+2.1B");
  mergable.Idx = -1;
  // An empty index has no production to show, so the label throws instead of printing a zero.
  EXPECT_THROW(label.ExecuteAction(), std::out_of_range);
}

}  // namespace
}  // namespace Vorn::Testing::Merge

// The board's read-outs and shop levels: the short number forms, the coin and level labels,
// the show and hide actions, and the shop level that follows the highest level reached.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/CoreAction.h"
#include "core/base/CoreComponent.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Errors.h"
#include "engine/ui/UiText.h"
#include "modules/merge/actions/CheckEmptyPlaceholder.h"
#include "modules/merge/actions/DisableObject.h"
#include "modules/merge/actions/DisablePlaceableObject.h"
#include "modules/merge/actions/drag/CreateShadowCloneAction.h"
#include "modules/merge/actions/drag/DestroyShadowCloneAction.h"
#include "modules/merge/actions/drag/DragAction.h"
#include "modules/merge/actions/drag/PlaceOnPlaceholderAction.h"
#include "modules/merge/actions/merge/UpdateItemProduceText.h"
#include "modules/merge/components/DragMergeItemMapModelHolder.h"
#include "modules/merge/examples/actions/ActivateSceneObject.h"
#include "modules/merge/examples/actions/BuyNewItem.h"
#include "modules/merge/examples/actions/DisactivateSceneObject.h"
#include "modules/merge/examples/actions/LogBoard.h"
#include "modules/merge/examples/actions/ProduceResource.h"
#include "modules/merge/examples/actions/ResourceAmountToText.h"
#include "modules/merge/examples/actions/UpdateBuyButton.h"
#include "modules/merge/examples/actions/UpdateMaximalItemLevel.h"
#include "modules/merge/examples/actions/UpdateMinimalItemLevel.h"
#include "modules/merge/examples/components/SceneObjectHolder.h"
#include "modules/merge/examples/components/TextHolder.h"
#include "modules/merge/examples/utils/ShortValueConverter.h"
#include "modules/merge/models/DragMergeMapItemScriptableList.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"
#include "support/Graph.h"
#include "support/World.h"

namespace Vorn::Testing::Merge {
namespace {

using namespace DragMergeMatch::Examples;  // NOLINT(google-build-using-namespace)
using Engine::Ui::UiText;
using QuantitativeResource::Components::QuantitativeResourceHandler;
using QuantitativeResource::Models::QuantitativeResourceScriptableModel;

TEST(ShortValueConverter, ShortensToOneRoundedDecimalWithoutCarryingIntoTheNextSuffix) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {-5, "-5"},
      {-1500000, "-1500000"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
      {1000, "1K"},
      {1234, "1.2K"},
      {1250, "1.3K"},
      {1500, "1.5K"},
      {1949, "1.9K"},
      {1950, "2K"},
      {2000, "2K"},
      {999999, "1000K"},
      {1000000, "1M"},
      {1240000, "1.2M"},
      {999999999, "1000M"},
      {1000000000, "1B"},
      {std::numeric_limits<std::int32_t>::max(), "2.1B"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(Utils::ShortValueConverter::Convert(value), text) << value;
  }
}

// Each test fills `graph` with the counters and the action it needs, spawns it, then sets amounts
// and runs the action directly. An exception from the action therefore reaches the test.
class ReadoutTest : public WorldTest {
 protected:
  // A handler entity with the given counters; the label sits on the entity itself.
  GraphBuilder& Board(QuantitativeResourceScriptableModel* primary, QuantitativeResourceScriptableModel* secondary) {
    auto& handler = graph.Component<QuantitativeResourceHandler>();
    handler.quantitativeResource = primary;
    handler.secondaryResource = secondary;
    return graph;
  }
  template <class T>
  T& Run(T& action) {
    action.ExecuteAction();
    return action;
  }

  // Spawning releases the graph, so a test adds all its components and actions before that call.
  // References taken from it earlier stay in use afterwards.
  GraphBuilder graph{"Board"};
  // The handler only points at the counters, so amounts set after spawning are what the next run
  // reads.
  QuantitativeResourceScriptableModel coins{"Coins"};
  QuantitativeResourceScriptableModel level{"Level"};
};

TEST_F(ReadoutTest, CoinLabelShowsTheShortFormOfThePrimaryAmount) {
  Board(&coins, nullptr);
  // No TextHolder here: the action finds the label on its own entity, unlike the buy button, which
  // goes through a holder.
  auto& text = graph.Object().AddComponent<UiText>();
  auto& action = graph.Action<Actions::ResourceAmountToText>();
  world.Spawn(graph.Release());
  for (const auto& [amount, shown] : {std::pair{0, "0"}, {1234, "1.2K"}, {2500000, "2.5M"}}) {
    coins.SetAmount(amount);
    Run(action);
    EXPECT_EQ(text.Text(), shown);
  }
}

TEST_F(ReadoutTest, BuyButtonShowsTheLevelInItsHeldLabel) {
  Board(&level, nullptr);
  auto& holder = graph.Component<Components::TextHolder>();
  // The label is an entity of its own, so the action can reach it only through the holder's
  // pointer.
  auto label = World::Inert("Label");
  auto& text = label->AddComponent<UiText>();
  holder.textComponent = &text;
  auto& action = graph.Action<Actions::UpdateBuyButton>();
  // Moving the smart pointer hands over ownership but leaves the label where it is, so `text` and
  // the holder's pointer remain good.
  world.Spawn(std::move(label));
  world.Spawn(graph.Release());
  level.SetAmount(3);
  Run(action);
  EXPECT_EQ(text.Text(), "Lvl 3");
}

TEST_F(ReadoutTest, TheBoardLogLineNamesCoinsHighestLevelAndEveryStoredCreatureBySlot) {
  DragMergeMatch::Models::DragMergeMapItemScriptableList layout("Layout");
  auto entries = std::make_shared<DragMergeMatch::Models::DragMergeMapItemScriptableList::List>();
  // One entry per slot: -1 is empty and left out of the line, 1 and 0 are levels 2 and 1, and -7
  // is damaged. The damaged entry still counts as a creature, which makes three.
  for (std::int32_t idx : {-1, 1, -7, 0}) {
    entries->push_back(std::make_shared<DragMergeMatch::Models::DragMergeMapItemModel>());
    entries->back()->SetItemIdx(idx);
  }
  layout.SetData(entries);
  Board(&coins, &level);
  graph.Component<DragMergeMatch::Components::DragMergeItemMapModelHolder>()._itemMapList = &layout;
  auto& line = graph.Action<Actions::LogBoard>();
  line.label = "Board at exit";
  world.Spawn(graph.Release());
  coins.SetAmount(250);
  level.SetAmount(2);
  EXPECT_EQ(line.Line(),
            "Board at exit: 250 coins, highest level 2; 3 creatures: slot 1 level 2, slot 2 index -7, slot 3 level 1")
      << "levels counted from 1; a damaged entry as it is stored";
  // Deleting empties an entry without moving the others: the last creature is still named as slot
  // 3 after slots 1 and 2 are gone.
  layout.DeleteItem(1);
  layout.DeleteItem(2);
  // The count also picks the word, "creature" for one and "creatures" for more, with "no
  // creatures" in place of a zero.
  EXPECT_NE(line.Line().find("; 1 creature: slot 3 level 1"), std::string::npos) << line.Line();
  layout.DeleteItem(3);
  EXPECT_EQ(line.Line(), "Board at exit: 250 coins, highest level 2; no creatures");
}

// Both holders are present but their pointers are unset, so the failure comes when an action runs,
// not when the entity is spawned. The exception leaves before OnExecuted, so nothing later in the
// chain runs.
TEST_F(ReadoutTest, AHolderWithoutItsLabelOrObjectStopsTheChainWithItsFieldName) {
  Board(&level, nullptr);
  graph.Component<Components::TextHolder>();
  graph.Component<Components::SceneObjectHolder>();
  auto& label = graph.Action<Actions::UpdateBuyButton>();
  auto& show = graph.Action<Actions::ActivateSceneObject>();
  world.Spawn(graph.Release());
  bool executed = false;
  label.OnExecuted.AddListener(Engine::Callback::From([&] { executed = true; }));
  show.OnExecuted.AddListener(Engine::Callback::From([&] { executed = true; }));
  EXPECT_THROW(label.ExecuteAction(), Engine::ConfigurationError);
  EXPECT_THROW(show.ExecuteAction(), Engine::ConfigurationError);
  EXPECT_FALSE(executed);
  // The type was checked above. This second run is for the text, which has to name the exact field
  // to fill in.
  try {
    label.ExecuteAction();
  } catch (const Engine::ConfigurationError& e) {
    EXPECT_STREQ(e.what(), "textComponent is not set");
  }
  try {
    show.ExecuteAction();
  } catch (const Engine::ConfigurationError& e) {
    EXPECT_STREQ(e.what(), "sceneObjectComponent is not set");
  }
}

TEST_F(ReadoutTest, ShowAndHideActOnTheHeldObject) {
  auto target = World::Inert("Badge");
  // The plain pointer is taken before ownership moves to the world on the next line, because
  // `target` is empty after that.
  Engine::SceneObject* badge = target.get();
  world.Spawn(std::move(target));
  auto& holder = graph.Component<Components::SceneObjectHolder>();
  holder.sceneObjectComponent = badge;
  auto& hide = graph.Action<Actions::DisactivateSceneObject>();
  auto& show = graph.Action<Actions::ActivateSceneObject>();
  Engine::SceneObject& self = world.Spawn(graph.Release());
  Run(hide);
  EXPECT_FALSE(badge->ActiveSelf());
  // The action's own entity stays active: hiding concerns the held object only. Were it to hide
  // itself, the badge would still be showing.
  EXPECT_TRUE(self.ActiveSelf());
  Run(show);
  EXPECT_TRUE(badge->ActiveSelf());
}

TEST_F(ReadoutTest, ShopLevelFollowsTheHighestLevelByTheTable) {
  // The fixture's names are swapped in meaning: `level` is the highest level, read by the action,
  // and `coins` receives the shop level it writes.
  Board(&level, &coins);  // the secondary counter stands for the shop level here
  auto& action = graph.Action<Actions::UpdateMinimalItemLevel>();
  world.Spawn(graph.Release());
  // The table is not a plain formula. Up to 5 the shop stays at 1, then it mostly rises by one a
  // level but pauses, as at 8 and 9 (both 4) or 22 and 23 (both 15). The last level listed is 25
  // with 17, and from 26 on the result is 1 again, the same as for values below the table.
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {std::numeric_limits<std::int32_t>::min(), 1},
      {0, 1},
      {1, 1},
      {5, 1},
      {6, 2},
      {7, 3},
      {8, 4},
      {9, 4},
      {10, 5},
      {13, 6},
      {14, 7},
      {15, 8},
      {21, 14},
      {22, 15},
      {23, 15},
      {24, 16},
      {25, 17},
      {26, 1},
      {std::numeric_limits<std::int32_t>::max(), 1},
  };
  for (const auto& [highest, shop] : cases) {
    level.SetAmount(highest);
    // No row expects -1, so a run that wrote nothing would be noticed even where the expected
    // value equals that of the row before, as in the first four rows.
    coins.SetAmount(-1);
    Run(action);
    EXPECT_EQ(coins.Amount(), shop) << "highest " << highest;
  }
}

}  // namespace
}  // namespace Vorn::Testing::Merge

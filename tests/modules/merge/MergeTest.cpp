// Merge rules on a live board: merging on drop, the level-up chain, board restore, random
// spawn, refunds and the single-item actions.
#include <limits>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "modules/merge/actions/FillFromModel.h"
#include "modules/merge/actions/ForceSetItemIndexFromResourceModel.h"
#include "modules/merge/actions/RefundMoneyForItem.h"
#include "modules/merge/actions/SpawnItemOnRandomPlaceholder.h"
#include "modules/merge/actions/merge/DestroyItemObject.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"

namespace Vorn::Testing::Merge {
namespace {

using DragMergeMatch::Actions::FillFromModel;
using DragMergeMatch::Actions::ForceSetItemIndexFromResourceModel;
using DragMergeMatch::Actions::RefundMoneyForItem;
using DragMergeMatch::Actions::SpawnItemOnRandomPlaceholder;
using QuantitativeResource::Components::QuantitativeResourceHandler;
using QuantitativeResource::Models::QuantitativeResourceScriptableModel;
using Layout = std::vector<std::int32_t>;

// Fixture for merge rules, with the restore and spawn actions on the board's own entity so that
// they find its holders and counters. Build must come first, and Reset must come before a second
// Build in the same test. The coins and shopLevel counters live in the fixture and keep their
// amounts across Reset.
class MergeBoardTest : public BoardTest {
 protected:
  // A catalogue of `levels`, the item template, a board of `layoutEntries.size()` slots,
  // and the board's graph: FillFromModel and SpawnItemOnRandomPlaceholder on its entity.
  void Build(int levels, const Layout& entries) {
    // The order follows the pointers: catalogue, layout and item template have to exist before the
    // board's components take their addresses. The stored entries are not turned into items here;
    // that happens in Fill, so a test can still change the layout in between.
    MakeCatalogue(levels);
    MakeLayout(entries);
    MakeItemTemplate();
    GraphBuilder g("Board");
    board = &g.Component<PlaceholderListHandler>();
    board->draggableItemPrefab = itemTemplate.get();
    g.Component<DragMergeItemModelHolder>()._itemList = catalogue.get();
    auto& map = g.Component<DragMergeItemMapModelHolder>();
    map._itemMapList = layout.get();
    auto& counters = g.Component<QuantitativeResourceHandler>();
    counters.quantitativeResource = &coins;
    counters.secondaryResource = &shopLevel;
    fill = &g.Action<FillFromModel>();
    spawn = &g.Action<SpawnItemOnRandomPlaceholder>();
    // Counts the holder's relayed change events from before the board is spawned. Each relayed
    // change adds one, so tests set it to zero before the part they measure.
    map.ListChaged.AddListener(Engine::Callback::From([this] { ++changes; }));
    for (std::size_t i = 0; i < entries.size(); ++i) {
      auto& slot = g.Object().CreateChild("Slot" + std::to_string(i));
      slot.GetTransform().SetPosition({Spacing * static_cast<float>(i), 0, 0});
      slots.push_back(&slot.AddComponent<PlaceholderComponent>());
    }
    world.Spawn(g.Release());
    world.Step();
    // Refreshed last, once all slots exist as children of the spawned board.
    board->OnRefresh();
  }
  // Takes the previous board away, so the next case starts on an empty scene.
  void Reset() {
    // Destroyed at once and not at the next step, because the old holder still listens to the
    // layout that is replaced below. The slots are children of the board and go with it.
    if (board) world.App().DestroyImmediate(board->Owner());
    board = nullptr;
    // These pointers refer to destroyed slots, and Build appends to the list. Without the clear,
    // slots[0] would still point into the old board.
    slots.clear();
    layout = std::make_unique<DragMergeMapItemScriptableList>("Layout");
    // Lets a case's log checks see only its own lines. The changes counter is not touched here.
    world.LogLines().Clear();
    world.Step();
  }
  void Fill() {
    // Goes through the action's port, as a graph would trigger it. The step afterwards lets work
    // put off to the end of a frame finish, such as destroying a replaced visual.
    fill->Execute.Invoke();
    world.Step();
  }
  // Labels count from one while indices count from zero, so index 4 reads "5". The fallback text
  // keeps a missing item or label from crashing the test and shows up in the failure message.
  std::string LabelOn(int slot) const {
    auto* item = ItemOn(slot);
    return item && item->LevelText ? item->LevelText->Text() : "(none)";
  }
  // Visuals are named after the zero-based index, so index 0 gives "Visual0" while its label reads
  // "1".
  std::string VisualOn(int slot) const {
    auto* item = ItemOn(slot);
    return item && item->ItemObject ? item->ItemObject->Name() : "(none)";
  }

  QuantitativeResourceScriptableModel coins{"Coins"};
  QuantitativeResourceScriptableModel shopLevel{"ShopLevel"};
  FillFromModel* fill = nullptr;
  SpawnItemOnRandomPlaceholder* spawn = nullptr;
  int changes = 0;
};

TEST_F(MergeBoardTest, RestoreRebuildsTheStoredLayoutSlotForSlot) {
  Build(5, {-1, 0, 4, -1});
  Fill();
  EXPECT_EQ(ActiveItems(), 2);
  EXPECT_EQ(ItemOn(0), nullptr);
  ASSERT_NE(ItemOn(1), nullptr);
  ASSERT_NE(ItemOn(2), nullptr);
  EXPECT_EQ(ItemOn(1)->Idx, 0);
  EXPECT_EQ(ItemOn(2)->Idx, 4);
  // Reinstantiate ran the item's own graph: visual and label of the level.
  EXPECT_EQ(VisualOn(1), "Visual0");
  EXPECT_EQ(ItemOn(1)->ItemObject->Parent(), &ItemOn(1)->Owner()) << "a copy under the item, not the template";
  EXPECT_EQ(LabelOn(2), "5");
  EXPECT_EQ(ItemOn(2)->GetTransform().Position(), slots[2]->ItemPosition());
  EXPECT_EQ(ItemOn(2)->GetComponent<PlaceableComponent>()->Slot(), slots[2]);
  EXPECT_EQ(Stored(), (Layout{-1, 0, 4, -1}));
  EXPECT_EQ(changes, 0) << "a sound layout is not rewritten";

  // A second restore on the filled board makes no second item.
  Fill();
  EXPECT_EQ(ActiveItems(), 2);
  EXPECT_TRUE(world.LogLines().Contains("already holds an item"));
}

TEST_F(MergeBoardTest, BadStoredLayoutsAreRepairedWithAWarningAndNothingIsLostOrMadeTwice) {
  struct Case {
    const char* what;
    Layout stored;
    int slots;
    Layout repaired;
    const char* warning;
  };
  // Missing entries are added as empty, an index past the catalogue drops to the last level (7
  // becomes 4 of five levels), and any other negative becomes -1. Entries beyond the board's slots
  // are kept as they are without a warning, so a layout saved for a larger board loses nothing.
  const Case cases[] = {
      {"short", {0, 1}, 4, {0, 1, -1, -1}, "the layout has 2 entries for 4 slots"},
      {"past the catalogue", {7, -1, 2}, 3, {4, -1, 2}, "entry 0 holds item index 7"},
      {"negative", {-5, 1, -1}, 3, {-1, 1, -1}, "entry 0 holds item index -5"},
      {"longer than the board", {1, -1, 3, 2, 2}, 3, {1, -1, 3, 2, 2}, nullptr},
  };
  // Each case on a fresh board.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    changes = 0;
    // The board is built on a sound, empty layout and only then given the bad one, so the repair
    // is done by the restore alone.
    Build(5, Layout(static_cast<std::size_t>(c.slots), -1));
    MakeLayout(c.stored);
    Fill();
    EXPECT_EQ(Stored(), c.repaired);
    int expectedItems = 0;
    for (int i = 0; i < c.slots; ++i) {
      const auto want = c.repaired[static_cast<std::size_t>(i)];
      // Counts over the board's slots only. In the longer layout {1, -1, 3, 2, 2} on three slots
      // that makes 2 items, and the two extra entries must not produce any.
      expectedItems += want >= 0 ? 1 : 0;
      if (want >= 0) {
        ASSERT_NE(ItemOn(i), nullptr);
        EXPECT_EQ(ItemOn(i)->Idx, want);
      }
    }
    EXPECT_EQ(ActiveItems(), expectedItems);
    if (c.warning) {
      EXPECT_TRUE(world.LogLines().Contains(std::string("Layout: ") + c.warning)) << world.LogLines().Texts().size();
      // The short layout gains two entries and still raises one change, so the repair is announced
      // per restore and not per entry.
      EXPECT_EQ(changes, 1) << "a repair is announced once, so it gets saved";
    } else {
      EXPECT_EQ(changes, 0);
    }
  }
}

TEST_F(MergeBoardTest, DroppingOnAnEqualItemMergesIntoTheNextLevel) {
  Build(5, {2, -1, 2, -1, -1});
  Fill();
  int merged = 0;
  auto* dragged = ItemOn(0);
  // The target survives the merge and moves up a level, while the dragged item is taken off the
  // board. Both pointers are fetched first, because slot 0 no longer leads to the dragged item
  // afterwards.
  auto* target = ItemOn(2);
  target->onMerged.AddListener(Engine::Callback::From([&] { ++merged; }));
  changes = 0;

  DragFromTo(0, 2);
  world.Step();
  EXPECT_EQ(merged, 1);
  EXPECT_EQ(Stored(), (Layout{-1, -1, 3, -1, -1}));
  EXPECT_EQ(target->Idx, 3);
  EXPECT_EQ(LabelOn(2), "4");
  EXPECT_EQ(VisualOn(2), "Visual3");
  // The clone template has to follow the level too, or the next drag would show the shape of the
  // previous one.
  EXPECT_EQ(target->GetComponent<DraggableComponent>()->shadowClonePrefab.Get(),
            catalogue->At(3)->ItemShadowClone().Get());
  EXPECT_EQ(ItemOn(0), nullptr);
  EXPECT_EQ(dragged->GetComponent<PlaceableComponent>()->Slot(), nullptr);
  EXPECT_EQ(changes, 2) << "the dragged item's entry emptied, the target's raised";
}

TEST_F(MergeBoardTest, DropsThatDoNotMergeLeaveTheBoardAsItWas) {
  struct Case {
    const char* what;
    Layout layout;
    int from, to;
  };
  // In a catalogue of five, index 4 is the last level, so two of them have nothing to merge into.
  // The empty-slot case leaves the item where it was, since these tests cover only merging; moving
  // to a free slot is tested with the drag template in DragDropTest.
  const Case cases[] = {
      {"unequal levels", {1, 2, -1}, 0, 1},
      {"both at the last level", {4, 4, -1}, 0, 1},
      {"onto itself", {1, -1, -1}, 0, 0},
      {"onto an empty slot", {1, -1, -1}, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Build(5, c.layout);
    Fill();
    DragFromTo(c.from, c.to);
    world.Step();
    EXPECT_EQ(Stored(), c.layout);
    for (std::size_t i = 0; i < c.layout.size(); ++i) {
      if (c.layout[i] < 0) continue;
      ASSERT_NE(ItemOn(static_cast<int>(i)), nullptr);
      EXPECT_EQ(ItemOn(static_cast<int>(i))->Idx, c.layout[i]);
    }
    // The drop has to be refused before the level-up chain starts. Had the chain run and stopped
    // at the last level, this line would be in the log even though the board looks untouched.
    EXPECT_FALSE(world.LogLines().Contains("Is Last Merge Item"));
  }
}

TEST_F(MergeBoardTest, IncrementAtTheLastLevelAndSpawnOutsideTheCatalogueStopTheirChains) {
  Build(3, {2, 1});
  Fill();
  auto* top = ItemOn(0);
  // Merge() runs the target's level-up chain directly.
  top->Merge();
  EXPECT_TRUE(world.LogLines().Contains("Is Last Merge Item"));
  EXPECT_EQ(top->Idx, 2);
  EXPECT_EQ(Stored(), (Layout{2, 1}));
  EXPECT_EQ(VisualOn(0), "Visual2");

  auto* other = ItemOn(1);
  // Cleared so that the search for "9" below cannot match a line from the first half.
  world.LogLines().Clear();
  other->Idx = 9;
  other->OnReinstantiate();
  EXPECT_TRUE(world.LogLines().Contains("9"));
  EXPECT_EQ(VisualOn(1), "Visual1") << "the visual is left alone";
  EXPECT_EQ(LabelOn(1), "2") << "the chain stopped before the label";
}

TEST_F(MergeBoardTest, TheVisualIsReplacedPerLevelAndCanBeTakenAway) {
  Build(3, {0});
  Fill();
  auto* item = ItemOn(0);
  Engine::Ref<Engine::SceneObject> first = item->ItemObject;
  ASSERT_TRUE(first);
  item->Idx = 2;
  item->OnReinstantiate();
  // The old visual is only marked for destruction until the step runs, so checking the Ref earlier
  // would be premature.
  world.Step();
  EXPECT_FALSE(first) << "the previous level's visual is destroyed";
  EXPECT_EQ(VisualOn(0), "Visual2");
  int visuals = 0;
  // A search with rfind at position 0 matches only at the start of the name, so this counts
  // children whose name begins with "Visual" and passes over others such as the label. The
  // comparison adds 1 or 0.
  for (std::size_t i = 0; i < item->Owner().ChildCount(); ++i)
    visuals += item->Owner().Child(i).Name().rfind("Visual", 0) == 0;
  EXPECT_EQ(visuals, 1);

  GraphBuilder g("Remover");
  auto& mergable = g.Component<MergableComponent>();
  auto& remove = g.Action<DragMergeMatch::Actions::Merge::DestroyItemObject>();
  int done = 0;
  remove.OnExecuted.AddListener(Engine::Callback::From([&] { ++done; }));
  world.Spawn(g.Release());
  world.Step();
  remove.Execute.Invoke();  // nothing to destroy still succeeds
  // The action destroys whatever its own entity's component points at, so lending it the other
  // item's visual is enough. Together with the empty run before it, done reaches 2.
  mergable.ItemObject = item->ItemObject;
  Engine::Ref<Engine::SceneObject> visual = item->ItemObject;
  remove.Execute.Invoke();
  world.Step();
  EXPECT_EQ(done, 2);
  EXPECT_FALSE(visual);
}

TEST_F(MergeBoardTest, MergeAndEggEventsFireInOppositeOrders) {
  GraphBuilder g("Item");
  auto& mergable = g.Component<MergableComponent>();
  std::vector<std::string> trace;
  auto record = [&trace](const char* what) {
    // The text is captured by value because the parameter is gone when the callback fires. Only
    // the trace, which outlives the calls, is held by reference.
    return Engine::Callback::From([&trace, what] { trace.push_back(what); });
  };
  mergable.Merged.AddListener(record("Merged"));
  mergable.onMerged.AddListener(record("onMerged"));
  mergable.InstantiateFromEgg.AddListener(record("InstantiateFromEgg"));
  mergable.onInstantiateFromEgg.AddListener(record("onInstantiateFromEgg"));
  mergable.Reinstantiate.AddListener(record("Reinstantiate"));
  world.Spawn(g.Release());
  mergable.Merge();
  mergable.OnInstantiateFromEgg();
  mergable.OnReinstantiate();
  // A merge fires the port first and the event after it, an egg the other way round. Listeners
  // that depend on the graph having run can rely on that for merges but not for eggs.
  EXPECT_EQ(trace, (std::vector<std::string>{"Merged", "onMerged", "onInstantiateFromEgg", "InstantiateFromEgg",
                                             "Reinstantiate"}));
}

TEST_F(MergeBoardTest, RandomSpawnPlacesTheCounterLevelOnAFreeSlotUntilTheBoardIsFull) {
  Build(5, {-1, 3, -1});
  Fill();
  // The counter is one-based: amount 1 spawns index 0. Slot 1 is taken, so two spawns fill slots 0
  // and 2 in either order and the expected layout does not depend on the random choice.
  shopLevel.SetAmount(1);
  int overflow = 0;
  spawn->Overflow.AddListener(Engine::Callback::From([&] { ++overflow; }));
  spawn->Execute.Invoke();
  spawn->Execute.Invoke();
  world.Step();
  EXPECT_EQ(Stored(), (Layout{0, 3, 0}));
  EXPECT_EQ(ItemOn(0)->Idx, 0);
  EXPECT_EQ(LabelOn(2), "1");
  EXPECT_EQ(ActiveItems(), 3);
  spawn->Execute.Invoke();
  EXPECT_EQ(overflow, 1);
  EXPECT_EQ(ActiveItems(), 3);

  // A counter past the catalogue still pays out the item, at the last level.
  MergableComponent* first = ItemOn(0);
  // Takes an item off by hand. Slot and item each hold their side of the link, so both are
  // cleared; deactivating the item makes it available to the pool, and the layout entry is emptied
  // to match. Slot 0 is then the only free one, which fixes where the next spawn lands.
  slots[0]->Clear();
  first->GetComponent<PlaceableComponent>()->Detach();
  first->Owner().SetActive(false);
  layout->DeleteItem(0);
  // Amount 40 lies past the five levels, so the spawn uses the last index, 4, and logs a warning.
  shopLevel.SetAmount(40);
  spawn->Execute.Invoke();
  EXPECT_EQ(Stored(), (Layout{4, 3, 0}));
  EXPECT_TRUE(world.LogLines().Contains("ShopLevel: level 40 is outside the catalogue"));
  EXPECT_EQ(ActiveItems(), 3) << "the pooled item came back rather than a new one";
}

TEST_F(MergeBoardTest, RefundPaysTheCataloguePriceOfTheItemOnTheSlot) {
  Build(5, {1, -1});
  Fill();
  coins.SetAmount(50);
  // The refund action on a slot's own entity.
  GraphBuilder g("RefundSlot");
  auto& slot = g.Component<PlaceholderComponent>();
  g.Component<DragMergeItemModelHolder>()._itemList = catalogue.get();
  g.Component<QuantitativeResourceHandler>().quantitativeResource = &coins;
  auto& refund = g.Action<RefundMoneyForItem>();
  int done = 0;
  refund.OnExecuted.AddListener(Engine::Callback::From([&] { ++done; }));
  world.Spawn(g.Release());
  world.Step();

  refund.Execute.Invoke();
  EXPECT_EQ(done, 0) << "an empty slot refunds nothing";
  EXPECT_EQ(coins.Amount(), 50);

  // Links the item to this slot as well, while the board's slot 0 still leads to it, as the later
  // ItemOn(0) shows. The refund reads the item's index 1, whose price is 200, so 50 becomes 250.
  slot.Attach(*ItemOn(0)->GetComponent<PlaceableComponent>());
  refund.Execute.Invoke();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(coins.Amount(), 50 + 200);
  EXPECT_TRUE(world.LogLines().Contains("Refunded 200"));

  // A level the catalogue does not have pays nothing rather than a made-up price.
  ItemOn(0)->Idx = 12;
  refund.Execute.Invoke();
  EXPECT_EQ(coins.Amount(), 250);
}

TEST_F(MergeBoardTest, ForcedIndexFollowsTheCounterAndLeavesTheLayout) {
  Build(5, {0});
  Fill();
  struct Case {
    std::int32_t amount, offset, idx;
  };
  // The index is amount - 1 + offset: 3 with offset 1 gives 3, and 1 with offset -1 gives -1, an
  // empty index. In the last case the sum would overflow 32 bits, so the result has to stop at the
  // largest value. The index is not held to the catalogue's range.
  const Case cases[] = {{1, 0, 0},
                        {3, 1, 3},
                        {1, -1, -1},
                        {std::numeric_limits<std::int32_t>::max(), 5, std::numeric_limits<std::int32_t>::max()}};
  GraphBuilder g("Forced");
  auto& mergable = g.Component<MergableComponent>();
  g.Component<QuantitativeResourceHandler>().quantitativeResource = &coins;
  auto& force = g.Action<ForceSetItemIndexFromResourceModel>();
  world.Spawn(g.Release());
  world.Step();
  for (const auto& c : cases) {
    coins.SetAmount(c.amount);
    force.offset = c.offset;
    force.Execute.Invoke();
    EXPECT_EQ(mergable.Idx, c.idx);
  }
  EXPECT_EQ(Stored(), (Layout{0}));
}

}  // namespace
}  // namespace Vorn::Testing::Merge

// Dragging and dropping board items through real pointer events: the drop on a free slot
// with its layout move and slot events, every way of being sent back, the fixed depth of a
// direct drag, shadow clones from press to release, drops on a slot an egg is filling, two
// pointers at once, and taking items off the board.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "modules/merge/Interfaces.h"
#include "modules/merge/Placement.h"
#include "modules/merge/actions/CheckEmptyPlaceholder.h"
#include "modules/merge/actions/DisableObject.h"
#include "modules/merge/actions/DisablePlaceableObject.h"
#include "modules/merge/actions/drag/CreateShadowCloneAction.h"
#include "modules/merge/actions/drag/DestroyShadowCloneAction.h"
#include "modules/merge/actions/drag/DragAction.h"
#include "modules/merge/actions/drag/PlaceOnPlaceholderAction.h"
#include "modules/merge/components/ShadowCloneComponent.h"

namespace Vorn::Testing::Merge {
namespace {

namespace Drag = DragMergeMatch::Actions::Drag;
using Trace = std::vector<std::string>;

// Eggs on chosen slots, standing in for the game's egg holder.
class FakeEggs final : public DragMergeMatch::Interfaces::IPlaceholderEggs {
 public:
  // The range check must come first, because shifting an unsigned by a negative count or by 32 and
  // more is undefined. The shift binds tighter than the mask: with slots = 1u << 2, idx 2 gives 4
  // >> 2 & 1 = 1, and idx 1 gives 2 & 1 = 0.
  bool HasEgg(std::int32_t idx) const override { return idx >= 0 && idx < 32 && (slots >> idx & 1u) != 0; }
  unsigned slots = 0;
};

// Fixture for drags on a board whose template carries no merge action, so a release either places
// the item or sends it back. A test calls Build first, since Put relies on the board, slots and
// layout it prepares. The slots' own events are written to trace, which lets a test check their
// order as well as the final state.
class DragDropTest : public BoardTest {
 protected:
  // The item template as a board wires it for dragging: clone on press, drag moves, on
  // release the clone goes and the item is placed or sent back.
  void MakeDragItem(bool shadowClone) {
    GraphBuilder clone("Shadow");
    clone.Component<ShadowCloneComponent>();
    // The fixture keeps ownership of the clone template. Each draggable only gets a raw pointer to
    // it below, so it has to be built before the item and must outlive the items made from it.
    shadowTemplate = clone.Release();

    GraphBuilder g("Item");
    g.Object().AddComponent<Engine::BoxCollider>().SetSize({2, 2, 2});
    g.Component<Core::Components::TransformComponent>();
    g.Component<PlaceableComponent>();
    auto& draggable = g.Component<DraggableComponent>();
    draggable.dragShadowClone = shadowClone;
    draggable.shadowClonePrefab = shadowTemplate.get();
    g.Component<MergableComponent>();
    // Takes the address of the layout object, so the template and the tests work on the same one.
    // Code that swapped the object instead of its data would leave this pointer behind.
    g.Component<DragMergeItemMapModelHolder>()._itemMapList = layout.get();
    auto& create = g.Action<Drag::CreateShadowCloneAction>();
    auto& drag = g.Action<Drag::DragAction>();
    auto& destroy = g.Action<Drag::DestroyShadowCloneAction>();
    auto& place = g.Action<Drag::PlaceOnPlaceholderAction>();
    GraphBuilder::Connect(draggable.PointerDownPort, create.Execute);
    GraphBuilder::Connect(draggable.DragPort, drag.Execute);
    GraphBuilder::Connect(draggable.PointerUpPort, destroy.Execute);
    // Placing hangs on the clone action's OnExecuted and not on the pointer release itself, so the
    // clone is gone before the drop is decided. The same wiring serves direct drags, where there
    // is no clone to remove and the chain still has to go on.
    GraphBuilder::Connect(destroy.OnExecuted, place.Execute);
    auto& off = g.Action<DragMergeMatch::Actions::DisableObject>();
    // With disable off, the item is taken from its slot but stays active. The tests reach this by
    // calling OnReinstantiate, which therefore means "take off the board" in this fixture, not
    // "rebuild the visual" as in the merge tests.
    off.disable = false;
    GraphBuilder::Connect(g.Object().GetComponent<MergableComponent>()->Reinstantiate, off.Execute);
    itemTemplate = g.Release();
  }

  // Starts with every slot empty, written as -1 in the layout. The order matters: the item
  // template stores the layout's address, and the board is made after the template it hands out.
  void Build(int slotCount, bool shadowClone = false) {
    MakeCatalogue(5);
    std::vector<std::int32_t> empty(static_cast<std::size_t>(slotCount), -1);
    MakeLayout(empty);
    MakeDragItem(shadowClone);
    MakeBoard(slotCount);
    for (auto* slot : slots) {
      // Thin, behind the items: the ray finds an item first, and an empty slot by itself.
      slot->Owner().AddComponent<Engine::BoxCollider>().SetSize({2.5f, 2.5f, 0.2f});
      // The listener captures the slot pointer by value, since the loop variable is gone by the
      // time the event fires.
      slot->onPlace.AddListener(Engine::Callback::From([this, slot] { Log(slot, "onPlace"); }));
      slot->onPlaceholderUpdate.AddListener(Engine::Callback::From([this, slot] { Log(slot, "update"); }));
    }
    world.Step();
  }
  void Log(PlaceholderComponent* slot, const char* what) {
    trace.push_back("slot" + std::to_string(slot->idx) + "." + what);
  }

  // An item of catalogue index `level` on slot `slot`, as the board places one.
  Engine::SceneObject& Put(int slot, std::int32_t level) {
    // May return a pooled item instead of a new one, so the level is always written afresh. It is
    // set directly, without OnReinstantiate, because this template would answer that by taking the
    // item off its slot. The layout entry is written separately to keep the stored board in step
    // with the scene.
    auto* object = board->GetOrInstantiateDragableItem();
    object->GetComponent<MergableComponent>()->Idx = level;
    DragMergeMatch::PlaceOn(*object->GetComponent<PlaceableComponent>(), *slots[static_cast<std::size_t>(slot)]);
    layout->SetItem(slot, level);
    return *object;
  }
  // Null when the item sits on no slot, which several tests rely on.
  PlaceholderComponent* SlotOf(Engine::SceneObject& item) { return item.GetComponent<PlaceableComponent>()->Slot(); }
  Vec2 Off() { return {Screen * 0.5f, Screen * 0.02f}; }  // above the row, over nothing

  std::unique_ptr<Engine::SceneObject> shadowTemplate;
  Trace trace;
};

TEST_F(DragDropTest, ADropOnAnEmptySlotMovesTheLayoutEntryAndFiresTheSlotsInOrder) {
  Build(3);
  auto& item = Put(0, 2);
  // Drops the events that Put itself caused, so the trace holds only those of the drag.
  trace.clear();
  DragFromTo(0, 2);
  EXPECT_EQ(Stored(), (std::vector<std::int32_t>{-1, -1, 2}));
  // The slot left behind reports first, then the new slot reports the placement and after it its
  // own update. The layout goes from {2, -1, -1} to {-1, -1, 2}.
  EXPECT_EQ(trace, (Trace{"slot0.update", "slot2.onPlace", "slot2.update"}));
  EXPECT_EQ(SlotOf(item), slots[2]);
  EXPECT_TRUE(slots[0]->IsEmpty());
  EXPECT_EQ(item.GetTransform().Position(), slots[2]->ItemPosition());
}

TEST_F(DragDropTest, ADropOnItsOwnSlotOnAnotherItemOrOffTheBoardSendsItBack) {
  Build(3);
  auto& item = Put(0, 1);
  Put(1, 3);
  // The layout is {1, 3, -1} here. All three releases run on the same board, so each one must
  // restore it fully or the next starts from a wrong state.
  const auto before = Stored();
  for (const char* where : {"own slot", "other item", "nothing"}) {
    SCOPED_TRACE(where);
    const std::string w = where;
    const Vec2 to = w == "own slot" ? ScreenOf(0) : w == "other item" ? ScreenOf(1) : Off();
    Pointers().PointerDown(0, ScreenOf(0));
    Pointers().PointerMove(0, to);
    Pointers().PointerUp(0, to);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(SlotOf(item), slots[0]);
    // Compared exactly, since an item sent back has to land on the slot's item position again and
    // not merely near it.
    EXPECT_EQ(item.GetTransform().Position(), slots[0]->ItemPosition());
  }
}

TEST_F(DragDropTest, ADirectDragHoldsTheItemAtDepthNineUnderTheFinger) {
  Build(3);
  auto& item = Put(0, 0);
  Pointers().PointerDown(0, ScreenOf(0));
  Pointers().PointerMove(0, ScreenOf(1));
  // Read between move and release, because the held depth is gone once the item is sent back. The
  // depth is a fixed constant and compares directly, while x and y come from a screen point turned
  // back into world space and need a tolerance.
  const Vec3 p = item.GetTransform().Position();
  EXPECT_FLOAT_EQ(p.z, Drag::DragAction::DirectDepth);
  EXPECT_NEAR(p.x, slots[1]->ItemPosition().x, 1e-3f);
  EXPECT_NEAR(p.y, slots[1]->ItemPosition().y, 1e-3f);
  Pointers().PointerUp(0, Off());
  EXPECT_EQ(item.GetTransform().Position(), slots[0]->ItemPosition());
}

TEST_F(DragDropTest, AShadowCloneFollowsTheFingerWhileTheItemStaysAndIsGoneAfterRelease) {
  Build(3, /*shadowClone=*/true);
  auto& item = Put(0, 0);
  auto& draggable = *item.GetComponent<DraggableComponent>();
  Pointers().PointerDown(0, ScreenOf(0));
  auto* clone = draggable.ShadowClone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetComponent<ShadowCloneComponent>()->original.Get(), &draggable);
  EXPECT_EQ(clone->Parent(), item.Parent());
  // The clone starts at the item's place plus the configured offset. It keeps that offset's depth
  // while it moves, unlike a direct drag with its fixed depth.
  EXPECT_EQ(clone->GetTransform().Position(), slots[0]->ItemPosition() + draggable.shadowCloneOffset);
  Pointers().PointerMove(0, ScreenOf(1));
  EXPECT_NEAR(clone->GetTransform().Position().x, slots[1]->ItemPosition().x, 1e-3f);
  EXPECT_NEAR(clone->GetTransform().Position().z, slots[1]->ItemPosition().z + draggable.shadowCloneOffset.z, 1e-3f);
  EXPECT_EQ(item.GetTransform().Position(), slots[0]->ItemPosition());
  // The last move ended over slot 1 but the release is over slot 2, so this also shows that the
  // release position decides the drop.
  Pointers().PointerUp(0, ScreenOf(2));
  EXPECT_EQ(draggable.ShadowClone(), nullptr);
  EXPECT_EQ(SlotOf(item), slots[2]);
}

TEST_F(DragDropTest, DraggingWithoutALiveCloneMovesNothingAndAPressReplacesAStaleClone) {
  Build(2, /*shadowClone=*/true);
  auto& item = Put(0, 0);
  auto& draggable = *item.GetComponent<DraggableComponent>();
  Pointers().PointerDown(0, ScreenOf(0));
  auto* first = draggable.ShadowClone();
  ASSERT_NE(first, nullptr);
  // Destruction takes effect by the end of the following step, so the step has to run before the
  // move. The drag then finds no clone and must not fall back to moving the item itself.
  world.App().Destroy(*first);
  world.Step();
  Pointers().PointerMove(0, ScreenOf(1));
  EXPECT_EQ(item.GetTransform().Position(), slots[0]->ItemPosition());
  Pointers().PointerUp(0, Off());
  // A press whose release never came leaves a clone; the next press removes it.
  Pointers().PointerDown(0, ScreenOf(0));
  // A Ref turns false once its object is destroyed, so it can be tested later where a raw pointer
  // would dangle.
  Engine::Ref<Engine::SceneObject> stale(draggable.ShadowClone());
  ASSERT_TRUE(stale);
  // Pointer 0 is still down, so a second pointer on the same item plays the press that follows a
  // lost release. The old clone is gone after the step, and a new one has taken its place.
  Pointers().PointerDown(1, ScreenOf(0));
  world.Step();
  EXPECT_FALSE(stale);
  EXPECT_NE(draggable.ShadowClone(), nullptr);
}

TEST_F(DragDropTest, ADropOnASlotThatAnEggIsFillingSendsTheItemBack) {
  Build(3);
  auto eggs = std::make_shared<FakeEggs>();
  // Bit 2 marks slot 2. The slot counts as empty throughout, as the last check shows, so the
  // refusal comes from the egg holder and not from an item on the slot.
  eggs->slots = 1u << 2;
  board->_premialEggModelHolder.SetValue(eggs);
  auto& item = Put(0, 1);
  DragFromTo(0, 2);
  EXPECT_EQ(SlotOf(item), slots[0]);
  EXPECT_EQ(Stored(), (std::vector<std::int32_t>{1, -1, -1}));
  EXPECT_TRUE(slots[2]->IsEmpty());
}

TEST_F(DragDropTest, TwoPointersDroppingOnOneSlotLoseNoItem) {
  Build(3);
  auto& a = Put(0, 0);
  auto& b = Put(1, 4);
  Pointers().PointerDown(0, ScreenOf(0));
  Pointers().PointerDown(1, ScreenOf(1));
  Pointers().PointerMove(0, ScreenOf(2));
  Pointers().PointerMove(1, ScreenOf(2));
  // Both items hang over slot 2 when the first is released. It takes the slot, so the second
  // release finds it occupied and returns to slot 1: {0, 4, -1} becomes {-1, 4, 0}.
  Pointers().PointerUp(0, ScreenOf(2));
  Pointers().PointerUp(1, ScreenOf(2));
  EXPECT_EQ(SlotOf(a), slots[2]);
  EXPECT_EQ(SlotOf(b), slots[1]);
  EXPECT_EQ(Stored(), (std::vector<std::int32_t>{-1, 4, 0}));
  EXPECT_EQ(ActiveItems(), 2);
}

// The action clears the link on both sides, slot and item, and sets the level to -1. The layout
// still holds 3 afterwards, so whoever takes an item off must also update the layout.
TEST_F(DragDropTest, TakingAnItemOffItsSlotWithoutHidingItResetsItsLevel) {
  Build(3);
  auto& item = Put(0, 3);
  trace.clear();
  item.GetComponent<MergableComponent>()->OnReinstantiate();  // runs the template's DisableObject
  EXPECT_EQ(trace, (Trace{"slot0.update"}));
  EXPECT_TRUE(slots[0]->IsEmpty());
  EXPECT_EQ(SlotOf(item), nullptr);
  EXPECT_EQ(item.GetComponent<MergableComponent>()->Idx, -1);
  EXPECT_TRUE(item.ActiveSelf());
  EXPECT_EQ(Stored(), (std::vector<std::int32_t>{3, -1, -1}));  // the caller's to update
}

TEST_F(DragDropTest, ReleasingAnItemThatLostItsSlotMidDragIsAnErrorThatMovesNothing) {
  Build(3);
  auto& item = Put(0, 1);
  Pointers().PointerDown(0, ScreenOf(0));
  // Leaves the held item without a slot, so the release has no origin to move from or return to.
  // The action must report that and leave both the target slot and the layout alone.
  item.GetComponent<MergableComponent>()->OnReinstantiate();  // taken off while held
  Pointers().PointerMove(0, ScreenOf(2));
  Pointers().PointerUp(0, ScreenOf(2));
  EXPECT_TRUE(world.LogLines().Contains("PlaceOnPlaceholderAction on an item that sits on no slot"));
  EXPECT_TRUE(slots[2]->IsEmpty());
  EXPECT_EQ(SlotOf(item), nullptr);
  EXPECT_EQ(Stored(), (std::vector<std::int32_t>{1, -1, -1}));
}

// The lone slot sits on its own entity with the clearing action, outside the board. The board is
// built only to supply an item and the pool it returns to.
TEST_F(DragDropTest, ASlotSendsItsItemBackToThePoolAndAnEmptySlotIsOnlyCleared) {
  Build(1);
  GraphBuilder s("LoneSlot");
  auto& slot = s.Component<PlaceholderComponent>();
  auto& clear = s.Action<DragMergeMatch::Actions::DisablePlaceableObject>();
  world.Spawn(s.Release());
  int updates = 0;
  slot.onPlaceholderUpdate.AddListener(Engine::Callback::From([&] { ++updates; }));
  auto* item = board->GetOrInstantiateDragableItem();
  DragMergeMatch::PlaceOn(*item->GetComponent<PlaceableComponent>(), slot);
  // Placing the item has already raised an update. Counting from here, the final 2 is one update
  // for clearing the occupied slot and one for clearing it while empty.
  updates = 0;
  clear.ExecuteAction();
  EXPECT_TRUE(slot.IsEmpty());
  EXPECT_EQ(item->GetComponent<PlaceableComponent>()->Slot(), nullptr);
  EXPECT_FALSE(item->ActiveSelf());
  EXPECT_EQ(board->GetOrInstantiateDragableItem(), item);  // back in the pool
  clear.ExecuteAction();
  EXPECT_EQ(updates, 2);
}

TEST_F(DragDropTest, TheEmptySlotCheckBranchesOnFreeSlotsAndGoesOnEitherWay) {
  GraphBuilder b("Board2");
  auto& handler = b.Component<PlaceholderListHandler>();
  b.Object().CreateChild("Slot").AddComponent<PlaceholderComponent>();
  auto& check = b.Action<DragMergeMatch::Actions::CheckEmptyPlaceholder>();
  world.Spawn(b.Release());
  world.Step();
  handler.OnRefresh();
  Trace seen;
  check.HasEmpty.AddListener(Engine::Callback::From([&] { seen.push_back("HasEmpty"); }));
  check.OnExecuted.AddListener(Engine::Callback::From([&] { seen.push_back("OnExecuted"); }));
  check.ExecuteAction();
  auto eggs = std::make_shared<FakeEggs>();
  // Bit 0 covers the only slot, so the second check finds nothing free although no item is there.
  // That run adds only OnExecuted, which is why the list has three entries and not four.
  eggs->slots = 1u;
  handler._premialEggModelHolder.SetValue(eggs);
  check.ExecuteAction();
  EXPECT_EQ(seen, (Trace{"HasEmpty", "OnExecuted", "OnExecuted"}));
}

}  // namespace
}  // namespace Vorn::Testing::Merge

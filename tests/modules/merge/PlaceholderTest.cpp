// Slots, the board's slot list and item pool, and the draggable side of an item.
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Guid.h"
#include "modules/merge/Interfaces.h"

namespace Vorn::Testing::Merge {
namespace {

// Eggs on the slots the test names; a list of `size` entries, so slots past it throw as
// the game's egg list does.
class TestEggs final : public Engine::Component, public DragMergeMatch::Interfaces::IPlaceholderEggs {
 public:
  std::set<std::int32_t> eggs;
  std::int32_t size = 100;
  bool HasEgg(std::int32_t idx) const override {
    // The bound is checked before the set, so a slot at or past `size` throws even when `eggs`
    // names it. With size 2, index 1 gets an answer and index 2 throws.
    if (idx >= size) throw std::out_of_range("egg list");
    return eggs.count(idx) > 0;
  }
};

using Trace = std::vector<std::string>;

// The expected order puts a parent before its children and the whole of Row before its later
// sibling B: root, A, B. Hidden would sit between A and B, which is why its later appearance moves
// B and nothing before it.
TEST_F(BoardTest, RefreshListsTheActiveSlotsInHierarchyOrder) {
  auto& root = world.Create("Board");
  auto& handler = root.AddComponent<PlaceholderListHandler>();
  int refreshed = 0;
  handler.OnRefreshed.AddListener(Engine::Callback::From([&] { ++refreshed; }));
  root.AddComponent<PlaceholderComponent>();  // the board object itself comes first
  auto& row = root.CreateChild("Row");
  auto& a = row.CreateChild("A").AddComponent<PlaceholderComponent>();
  auto& hidden = row.CreateChild("Hidden");
  hidden.AddComponent<PlaceholderComponent>();
  hidden.SetActive(false);
  auto& b = root.CreateChild("B").AddComponent<PlaceholderComponent>();
  world.Step();

  // The listener was attached before Step, so the count of 1 below also shows that stepping the
  // world raised no refresh of its own.
  handler.OnRefresh();
  ASSERT_EQ(handler.Placeholders.size(), 3u);
  EXPECT_EQ(handler.Placeholders[0].Get(), root.GetComponent<PlaceholderComponent>());
  EXPECT_EQ(handler.Placeholders[1].Get(), &a);
  EXPECT_EQ(handler.Placeholders[2].Get(), &b);
  // A slot's idx is its position in the list, so code that holds a slot can index back into
  // Placeholders.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(handler.Placeholders[static_cast<std::size_t>(i)]->idx, i);
  EXPECT_EQ(refreshed, 1);

  // A refresh starts over: a slot shown since takes its place in the order.
  hidden.SetActive(true);
  handler.OnRefresh();
  ASSERT_EQ(handler.Placeholders.size(), 4u);
  // Hidden now takes index 2 and B moves from 2 to 3. An idx is therefore good only until the next
  // refresh.
  EXPECT_EQ(b.idx, 3);
}

TEST_F(BoardTest, FreeSlotsAreEmptyAndHoldNoEgg) {
  MakeItemTemplate();
  MakeBoard(4);
  auto& eggs = world.Create("Eggs").AddComponent<TestEggs>();
  board->_premialEggModelHolder = &eggs;
  auto& item = world.Create("Item").AddComponent<PlaceableComponent>();

  // Slot indices throughout. `free` is what remains after both other sets are taken away: with 0
  // and 2 occupied and an egg on 1, only 3 is left.
  struct Case {
    std::set<int> occupied;
    std::set<std::int32_t> eggs;
    std::set<int> free;
  };
  const Case cases[] = {
      {{}, {}, {0, 1, 2, 3}}, {{0}, {1}, {2, 3}}, {{0, 2}, {1}, {3}}, {{0, 1}, {2, 3}, {}}, {{0, 1, 2, 3}, {}, {}},
  };
  // The same four slots serve every row, so each one is either attached or cleared here. A slot
  // left untouched would carry its occupancy over from the row before.
  for (const auto& c : cases) {
    for (int i = 0; i < 4; ++i) {
      if (c.occupied.count(i)) {
        // One item stands on several slots at once. This works because only the slot's side of the
        // link is set and the item's own Attach is not called.
        slots[static_cast<std::size_t>(i)]->Attach(item);
      } else {
        slots[static_cast<std::size_t>(i)]->Clear();
      }
    }
    eggs.eggs = c.eggs;
    EXPECT_EQ(board->HasEmptyPlaceholder(), !c.free.empty());
    auto* first = board->GetEmptyPlaceholder();
    if (c.free.empty()) {
      EXPECT_EQ(first, nullptr);
      EXPECT_EQ(board->GetRandomEmptyPlaceholder(), nullptr);
      // With no free slot the random draw gives null, and the loop below would dereference it.
      continue;
    }
    ASSERT_NE(first, nullptr);
    // The plain query gives the lowest free index, which is the first element of the ordered set.
    EXPECT_EQ(first->idx, *c.free.begin());
    std::set<int> drawn;
    // With four free slots drawn at equal odds, the chance that 200 draws miss one of them is
    // about 4 * 0.75^200, far too small to make the test flicker.
    for (int n = 0; n < 200; ++n) drawn.insert(board->GetRandomEmptyPlaceholder()->idx);
    EXPECT_EQ(drawn, c.free) << "every free slot can be drawn, and nothing else";
  }

  // An egg list shorter than the board is a fault of the data, not a free slot.
  eggs.eggs.clear();
  // The last row left all four slots occupied. Clearing 2 and 3 makes the board ask about their
  // eggs, and index 2 is already past a list of 2 entries.
  eggs.size = 2;
  slots[2]->Clear();
  slots[3]->Clear();
  EXPECT_THROW(board->HasEmptyPlaceholder(), std::out_of_range);
  EXPECT_THROW(board->GetRandomEmptyPlaceholder(), std::out_of_range);
}

// The link between slot and item has two halves, each set by its own call. Slot.Attach raises
// "place" then "update", Clear raises "update" alone, and onPlaced comes from the item's half.
TEST_F(BoardTest, SlotAttachClearAndOverflowNotifyInOrderAndKeepTheLastItem) {
  MakeItemTemplate();
  MakeBoard(1);
  auto& slot = *slots[0];
  Trace trace;
  slot.onPlace.AddListener(Engine::Callback::From([&] { trace.push_back("place"); }));
  slot.onPlaceholderUpdate.AddListener(Engine::Callback::From([&] { trace.push_back("update"); }));
  slot.onOverflow.AddListener(Engine::Callback::From([&] { trace.push_back("overflow"); }));
  auto& item = world.Create("Item").AddComponent<PlaceableComponent>();
  int placed = 0;
  item.onPlaced.AddListener(Engine::Callback::From([&] { ++placed; }));

  EXPECT_TRUE(slot.IsEmpty());
  slot.Attach(item);
  item.Attach(slot);
  EXPECT_FALSE(slot.IsEmpty());
  EXPECT_EQ(item.Slot(), &slot);
  EXPECT_EQ(placed, 1);
  slot.Clear();
  item.Detach();
  EXPECT_TRUE(slot.IsEmpty());
  // Clear empties the slot but keeps the pointer to its last item. Whether a slot is taken must be
  // asked through IsEmpty, not by testing PlacedComponent for null.
  EXPECT_EQ(slot.PlacedComponent(), &item);
  EXPECT_EQ(item.Slot(), nullptr);
  slot.Overflow(&item);
  EXPECT_EQ(trace, (Trace{"place", "update", "update", "overflow"}));
  EXPECT_EQ(placed, 1) << "detaching tells no one";
  EXPECT_TRUE(Engine::Guid::IsWellFormed(slot.guid));
  EXPECT_TRUE(Engine::Guid::IsWellFormed(item.guid));
  EXPECT_NE(slot.guid, item.guid);
}

TEST_F(BoardTest, ItemPositionsAddTheOffsetAndUnknownSlotsThrow) {
  MakeItemTemplate();
  MakeBoard(3);
  slots[2]->placeOffset = {0, 0.5f, -1};
  // Slots stand Spacing apart along x, so slot 2 lies at 2 * Spacing before its offset is added.
  // Slot 0 has no offset and stays at the origin.
  EXPECT_EQ(board->GetItemPosition(2), Vec3(2 * Spacing, 0.5f, -1));
  EXPECT_EQ(board->GetItemPosition(0), Vec3(0));
  // With three slots, 3 is the first index past the end.
  EXPECT_THROW(board->GetItemPosition(3), std::out_of_range);
  EXPECT_THROW(board->GetItemPosition(-1), std::out_of_range);
}

TEST_F(BoardTest, ThePoolReusesInactiveItemsAndSkipsDestroyedOnes) {
  MakeCatalogue(3);
  MakeItemTemplate();
  MakeBoard(2);
  auto* first = board->GetOrInstantiateDragableItem();
  // The first item is still active, so it does not count as reusable and a second one is made.
  auto* second = board->GetOrInstantiateDragableItem();
  ASSERT_NE(first, second);
  EXPECT_EQ(board->Items.size(), 2u);
  EXPECT_EQ(first->Parent(), &board->Owner());
  EXPECT_TRUE(first->ActiveInHierarchy());

  // Being inactive is what marks an item as free. The pool hands the same object back, switched on
  // again, and the list does not grow.
  second->SetActive(false);
  EXPECT_EQ(board->GetOrInstantiateDragableItem(), second);
  EXPECT_TRUE(second->ActiveInHierarchy());
  EXPECT_EQ(board->Items.size(), 2u);

  // A destroyed pool entry is passed over but stays in the list.
  first->SetActive(false);
  world.App().DestroyImmediate(*first);
  // The list now holds a destroyed entry and one active item, neither of which can be reused, so a
  // new item is made and the size goes from 2 to 3.
  auto* third = board->GetOrInstantiateDragableItem();
  EXPECT_NE(third, second);
  EXPECT_EQ(board->Items.size(), 3u);

  // The prefab is needed only when no item can be reused. Both living items are active here, so
  // the call has to instantiate and throws.
  board->draggableItemPrefab = nullptr;
  EXPECT_THROW(board->GetOrInstantiateDragableItem(), Engine::ConfigurationError);
}

TEST_F(BoardTest, DraggableSwitchesDecideWhichPointerEventsAreHandled) {
  struct Case {
    bool active, drag, pointer;
    Trace expected;
  };
  const Case cases[] = {
      {true, true, true, {"down", "Down", "drag", "Drag", "up", "Up"}},
      {true, false, true, {"down", "Down", "up", "Up"}},
      {true, true, false, {"drag", "Drag"}},
      {false, true, true, {}},
  };
  // Each row puts its object 5 units further along x. The boxes are 2 wide, so a press on the
  // newest one cannot land on an earlier row's object.
  float x = 0;
  for (const auto& c : cases) {
    auto& o = world.Create("Item");
    o.GetTransform().SetPosition({x, 0, 0});
    o.AddComponent<Engine::BoxCollider>().SetSize({2, 2, 2});
    auto& draggable = o.AddComponent<DraggableComponent>();
    draggable.active = c.active;
    draggable.drag = c.drag;
    draggable.pointer = c.pointer;
    Trace trace;
    auto record = [&trace](const char* what) {
      return Engine::Callback::From([&trace, what] { trace.push_back(what); });
    };
    // Lower case records the event and upper case the port of the same name. The shared trace thus
    // also fixes that the event fires before its port.
    draggable.onPointerDown.AddListener(record("down"));
    draggable.PointerDownPort.AddListener(record("Down"));
    draggable.onDrag.AddListener(record("drag"));
    draggable.DragPort.AddListener(record("Drag"));
    draggable.onPointerUp.AddListener(record("up"));
    draggable.PointerUpPort.AddListener(record("Up"));
    world.Step();

    // Pointer positions are in screen space, so the object's centre is projected through the main
    // camera to make the press hit its box.
    const Vec2 at(Engine::Camera::Main(world.App())->ProjectToScreen({x, 0, 0}));
    Pointers().PointerDown(0, at);
    Pointers().PointerMove(0, at + Vec2(5, 0));
    Pointers().PointerUp(0, at + Vec2(5, 0));
    EXPECT_EQ(trace, c.expected);
    EXPECT_EQ(draggable.HasPointerEvent(), !c.expected.empty());
    if (c.active && c.pointer) {
      EXPECT_EQ(draggable.PointerDownPosition(), at);
      EXPECT_EQ(draggable.PointerUpPosition(), at + Vec2(5, 0));
    } else {
      EXPECT_EQ(draggable.PointerDownPosition(), Vec2(0));
    }
    // The drag position depends on `active` and `drag` but not on `pointer`: the third row reports
    // a drag without ever having recorded a press.
    EXPECT_EQ(draggable.PointerDragPosition(), c.active && c.drag ? at + Vec2(5, 0) : Vec2(0));
    EXPECT_EQ(draggable.MainCamera(), Engine::Camera::Main(world.App()));
    x += 5;
  }
}

}  // namespace
}  // namespace Vorn::Testing::Merge

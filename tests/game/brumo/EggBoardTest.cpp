// Eggs on a merge board: where a new egg goes and what it costs, the eggs a loaded board
// gets back, hatching by taps into a creature on the egg's slot (stored, so it survives a
// restart), a creature that already took the egg's slot, and merges feeding the
// premium-egg level.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/actions/Destroy.h"
#include "core/components/TransformComponent.h"
#include "engine/input/PointerSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/brumo/TapOpen.h"
#include "game/brumo/actions/EggPlacement.h"
#include "game/brumo/actions/FillEggsFromModel.h"
#include "game/brumo/actions/IncrementEggLevel.h"
#include "game/brumo/actions/RemoveEgg.h"
#include "game/brumo/actions/SpawnFromEgg.h"
#include "game/brumo/actions/TrySpawnNewEgg.h"
#include "game/brumo/components/EggItem.h"
#include "game/brumo/components/EggPrefab.h"
#include "game/brumo/components/PremialEggModelHolder.h"
#include "modules/merge/components/DragMergeItemMapModelHolder.h"
#include "modules/merge/components/MergableComponent.h"
#include "modules/merge/components/PlaceableComponent.h"
#include "modules/merge/components/PlaceholderComponent.h"
#include "modules/merge/components/PlaceholderListHandler.h"
#include "modules/merge/models/DragMergeMapItemScriptableList.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"
#include "support/Graph.h"
#include "support/World.h"

namespace Vorn::Testing::Brumo {
namespace {

using namespace DragMergeMatch::Components;
using DragMergeMatch::Models::DragMergeMapItemModel;
using DragMergeMatch::Models::DragMergeMapItemScriptableList;
using Engine::Vec2;
using Engine::Vec3;
using Game::Brumo::TapOpen;
using Game::Brumo::Components::EggItem;
using Game::Brumo::Components::EggPrefab;
using Game::Brumo::Components::PremialEggModelHolder;
using Game::Brumo::Models::PremialEggScriptableModel;
using QuantitativeResource::Components::QuantitativeResourceHandler;
using QuantitativeResource::Models::QuantitativeResourceScriptableModel;
using Entries = std::vector<std::int32_t>;
namespace Actions = Game::Brumo::Actions;

// Runs a four-slot merge board through an egg's life: spawn actions or a stored record put eggs on
// slots, taps or a direct Open hatch them, and a hatched egg leaves the record. Three views of a
// slot have to agree and are checked side by side: the slot's placeable, the layout list and the
// egg record. SetUp builds both templates before the board, because the board takes plain pointers
// to them, and board and eggs alike point at the fixture's own models. Tests invoke an action's
// Execute and read the outcome back through Eggs, StoredLayout and the slots.
class EggBoardTest : public WorldTest {
 protected:
  // Wider than the egg's collider, which is 2 across: the egg on slot 0 covers x from -1 to 1 and
  // the one on slot 1 from 2 to 4, so a tap at one egg's centre cannot land on its neighbour.
  static constexpr float Spacing = 3.0f;
  // Length of the egg record, the layout and the row of slot objects alike. One index names the
  // same place in all three, so they must stay equally long.
  static constexpr int Slots = 4;

  void SetUp() override {
    // TapEgg looks the camera up as the application's main one and projects through it, so the tag
    // and the pixel size have to be set before a test can tap.
    auto& eye = world.Create("Camera");
    eye.SetTag(Engine::Camera::MainCameraTag);
    eye.GetTransform().SetPosition({0, 0, -10});
    auto& camera = eye.AddComponent<Engine::Camera>();
    camera.pixelWidth = camera.pixelHeight = 1000.0f;
    Engine::PhysicsWorld::Of(world.App());
    // In the record -1 means no egg, 0 a bonus egg and 1 a regular one; in the layout -1 means no
    // creature and any level index from 0 up means one.
    eggs.Data()->eggsOnMap.assign(Slots, -1);
    SetLayout(Entries(Slots, -1));
    maxLevel.SetAmount(6);  // hatches level index 6 - 4 = 2
    MakeItemTemplate();
    MakeEggTemplate();
    MakeBoard();
  }

  // Replaces the whole list rather than editing entries, so the layout's length follows the
  // argument. The holders on board and eggs point at the layout asset, not at its list, and need
  // no rewiring afterwards.
  void SetLayout(const Entries& entries) {
    auto data = std::make_shared<DragMergeMapItemScriptableList::List>();
    for (auto idx : entries) {
      auto entry = std::make_shared<DragMergeMapItemModel>();
      entry->SetItemIdx(idx);
      data->push_back(entry);
    }
    layout.SetData(data);
  }

  // Stays outside the world as the pattern for creatures: the placeable ties one to its slot, the
  // mergable carries its level index.
  void MakeItemTemplate() {
    GraphBuilder g("Item");
    g.Component<PlaceableComponent>();
    g.Component<MergableComponent>();
    itemTemplate = g.Release();
  }

  // The egg as the game wires it: the last tap opens it, a regular egg hatches, leaves the
  // record and its object goes.
  void MakeEggTemplate() {
    GraphBuilder g("Egg");
    // Pointer taps need a collider to hit; without the box no tap would reach TapOpen.
    g.Object().AddComponent<Engine::BoxCollider>().SetSize({2, 2, 2});
    g.Component<Core::Components::TransformComponent>();
    auto& tap = g.Component<TapOpen>();
    auto& item = g.Component<EggItem>();
    tap.onOpen.AddCall(item, "Open");
    // The template itself carries the pointers to the shared models, so each egg made from it
    // works on the same record, counter and layout as the board.
    g.Component<PremialEggModelHolder>().premialEgg = &eggs;
    auto& counters = g.Component<QuantitativeResourceHandler>();
    counters.quantitativeResource = &maxLevel;
    g.Component<DragMergeItemMapModelHolder>()._itemMapList = &layout;
    auto& hatch = g.Action<Actions::SpawnFromEgg>();
    auto& remove = g.Action<Actions::RemoveEgg>();
    auto& destroy = g.Action<Core::Actions::Destroy>();
    // The order of this chain protects the egg: record and object are touched only after the hatch
    // reports success. When hatching finds no free slot or lacks a holder, the chain stops here
    // and the egg keeps both its record entry and its object.
    GraphBuilder::Connect(item.SimpleOpen, hatch.Execute);
    GraphBuilder::Connect(hatch.OnExecuted, remove.Execute);
    GraphBuilder::Connect(remove.OnExecuted, destroy.Execute);
    eggTemplate = g.Release();
  }

  void MakeBoard() {
    GraphBuilder g("Board");
    board = &g.Component<PlaceholderListHandler>();
    board->draggableItemPrefab = itemTemplate.get();
    auto& holder = g.Component<PremialEggModelHolder>();
    holder.premialEgg = &eggs;
    // The board sees the egg record as well as its slots. A slot under an egg is still IsEmpty,
    // since no placeable is attached to it, yet IsFree must say no.
    board->_premialEggModelHolder = &holder;
    g.Component<EggPrefab>().eggPrefab = eggTemplate.get();
    g.Component<DragMergeItemMapModelHolder>()._itemMapList = &layout;
    spawnRegular = &g.Action<Actions::TrySpawnNewEgg>();
    spawnBonus = &g.Action<Actions::TrySpawnNewEgg>();
    spawnBonus->bonusEgg = true;
    fill = &g.Action<Actions::FillEggsFromModel>();
    // Both actions feed one counter, and it counts finished runs, not eggs: a run that had nothing
    // to give or nowhere to put it adds one as well.
    for (auto* action : {spawnRegular, spawnBonus}) {
      action->OnExecuted.AddListener(Engine::Callback::From([this] { ++spawnsReported; }));
    }
    for (int i = 0; i < Slots; ++i) {
      auto& slot = g.Object().CreateChild("Slot" + std::to_string(i));
      // Slots 0 to 3 stand at x = 0, 3, 6 and 9.
      slot.GetTransform().SetPosition({Spacing * static_cast<float>(i), 0, 0});
      slots.push_back(&slot.AddComponent<PlaceholderComponent>());
    }
    // The pointers gathered above stay valid, because Release hands over the built object itself
    // and not a copy. The slots are already its children when it enters the world, and they get
    // one frame before the refresh.
    world.Spawn(g.Release());
    world.Step();
    board->OnRefresh();
  }

  // An item of level index `level` standing on slot i and stored there, as a restored
  // board or a finished drop has it.
  MergableComponent& PutItem(int i, std::int32_t level) {
    // Taken from the board rather than created directly, so the creature also counts in
    // board->Items, which some tests compare by size.
    auto* object = board->GetOrInstantiateDragableItem();
    auto& mergable = *object->GetComponent<MergableComponent>();
    mergable.Idx = level;
    auto& placeable = *object->GetComponent<PlaceableComponent>();
    // The link has two ends, and both must be set: the placeable knows its slot, and the slot
    // knows its placeable, which is what IsEmpty and the checks read.
    placeable.Attach(*slots[static_cast<std::size_t>(i)]);
    slots[static_cast<std::size_t>(i)]->Attach(placeable);
    layout.SetItem(i, level);
    return mergable;
  }

  // Collects eggs from the board's direct children, in child order, which need not be slot order.
  // The result is a snapshot, so a caller may destroy the eggs it loops over, but its pointers go
  // stale once an egg object is gone.
  std::vector<EggItem*> Eggs() const {
    std::vector<EggItem*> out;
    for (std::size_t i = 0; i < board->Owner().ChildCount(); ++i) {
      if (auto* egg = board->Owner().Child(i).GetComponent<EggItem>()) out.push_back(egg);
    }
    return out;
  }
  // Reads the layout model, not the slots: this is what a restart would have to work from.
  Entries StoredLayout() const {
    Entries out;
    for (std::int32_t i = 0; i < layout.Count(); ++i) out.push_back(layout.GetItem(i));
    return out;
  }

  // The screen point is worked out once, before the loop, so the egg is not read again after a tap
  // that may have hatched it. Down and up at the same point with the same pointer make one tap.
  void TapEgg(const EggItem& egg, int times) {
    auto* camera = Engine::Camera::Main(world.App());
    const Vec2 at(camera->ProjectToScreen(egg.GetTransform().Position()));
    auto& pointers = Engine::PointerSystem::Of(world.App());
    for (int i = 0; i < times; ++i) {
      pointers.PointerDown(0, at);
      pointers.PointerUp(0, at);
    }
  }

  PremialEggScriptableModel eggs{"PremialEgg"};
  DragMergeMapItemScriptableList layout{"Layout"};
  QuantitativeResourceScriptableModel maxLevel{"MaxLevel"};
  std::unique_ptr<Engine::SceneObject> itemTemplate;
  std::unique_ptr<Engine::SceneObject> eggTemplate;
  // These plain pointers own nothing; the objects behind them belong to the world once the board
  // is spawned.
  PlaceholderListHandler* board = nullptr;
  std::vector<PlaceholderComponent*> slots;
  Actions::TrySpawnNewEgg* spawnRegular = nullptr;
  Actions::TrySpawnNewEgg* spawnBonus = nullptr;
  Actions::FillEggsFromModel* fill = nullptr;
  int spawnsReported = 0;
};

TEST_F(EggBoardTest, ARegularEggNeedsAnEggToGiveAndGoesOnAFreeSlotThatHoldsNoEgg) {
  // The egg count is still 0 here, so the run makes nothing and writes nothing, yet reports itself
  // done.
  spawnRegular->Execute.Invoke();
  EXPECT_TRUE(Eggs().empty()) << "no egg left to give";
  EXPECT_EQ(spawnsReported, 1) << "the chain goes on all the same";
  EXPECT_EQ(eggs.eggList(), Entries(Slots, -1));

  eggs.AddAvaliableEgg(5);
  PutItem(0, 1);
  // Slot 2 is taken by a record entry alone, with no egg object behind it. That is why one egg is
  // counted after the spawn, not two.
  eggs.PutEgg(2, 0);
  spawnRegular->Execute.Invoke();
  ASSERT_EQ(Eggs().size(), 1u);
  EggItem& egg = *Eggs()[0];
  // Slot 0 has a creature and slot 2 an egg entry, which leaves 1 and 3. Either is right, so the
  // test does not rely on which one is picked.
  EXPECT_TRUE(egg.idx == 1 || egg.idx == 3) << egg.idx;
  EXPECT_TRUE(egg.withBrumo);
  EXPECT_EQ(egg.placeholderListHandler.Get(), board);
  EXPECT_EQ(egg.GetTransform().Position(), board->GetItemPosition(egg.idx));
  EXPECT_EQ(eggs.eggList()[static_cast<std::size_t>(egg.idx)], 1);
  EXPECT_EQ(eggs.Data()->avaliableEggs, 4);

  spawnRegular->Execute.Invoke();  // the last free slot
  spawnRegular->Execute.Invoke();  // a full board: nothing made, nothing used up
  EXPECT_EQ(Eggs().size(), 2u);
  // 5 eggs less one for each of the two successful spawns makes 3; the run on the full board costs
  // nothing.
  EXPECT_EQ(eggs.Data()->avaliableEggs, 3);
  // Entry 0 stays -1 although a creature stands there: creatures are kept in the layout, not in
  // the egg record.
  EXPECT_EQ(eggs.eggList(), (Entries{-1, 1, 0, 1}));
  EXPECT_EQ(spawnsReported, 4);
}

TEST_F(EggBoardTest, ABonusEggIsOfferedWithoutEggsToGiveAndCostsNone) {
  // Creatures on slots 0 to 2 leave just slot 3, which makes the expected index certain.
  for (int i = 0; i < 3; ++i) PutItem(i, 0);
  spawnBonus->Execute.Invoke();
  ASSERT_EQ(Eggs().size(), 1u);
  EXPECT_FALSE(Eggs()[0]->withBrumo);
  EXPECT_EQ(Eggs()[0]->idx, 3);
  EXPECT_EQ(eggs.eggList(), (Entries{-1, -1, -1, 0}));
  EXPECT_EQ(eggs.Data()->avaliableEggs, 0);
}

TEST_F(EggBoardTest, ALoadedBoardGetsItsEggsBackExceptOnSlotsThatHoldACreature) {
  eggs.Data()->eggsOnMap = {1, 0, 7, 1};
  // The creature on slot 3 is written to the layout only, and no item is put on the slot: the
  // stored layout is enough to hold its egg back.
  SetLayout({-1, -1, -1, 2});
  eggTemplate->GetComponent<EggItem>()->withBrumo = false;  // what an unknown entry keeps
  fill->Execute.Invoke();
  std::vector<std::pair<std::int32_t, bool>> made;
  for (auto* egg : Eggs()) {
    made.emplace_back(egg->idx, egg->withBrumo);
    EXPECT_EQ(egg->GetTransform().Position(), board->GetItemPosition(egg->idx));
    EXPECT_EQ(egg->placeholderListHandler.Get(), board);
  }
  // Compared unsorted, so this also fixes the order of restoring, from slot 0 upwards. Entry 7
  // still yields an egg, with its kind left as the template has it.
  EXPECT_EQ(made, (std::vector<std::pair<std::int32_t, bool>>{{0, true}, {1, false}, {2, false}}));
  EXPECT_EQ(eggs.eggList(), (Entries{1, 0, 7, 1})) << "restoring writes nothing";
}

TEST_F(EggBoardTest, SpawnedEggsComeBackFromTheStoredRecordOnTheirSlotsAndOfTheirKind) {
  eggs.AddAvaliableEgg(1);
  spawnRegular->Execute.Invoke();
  spawnBonus->Execute.Invoke();
  std::vector<std::pair<std::int32_t, bool>> before;
  for (auto* egg : Eggs()) before.emplace_back(egg->idx, egg->withBrumo);
  // Sorted by slot because spawned eggs come in the order they were made, while restored ones come
  // in slot order.
  std::sort(before.begin(), before.end());
  ASSERT_EQ(before.size(), 2u);
  ASSERT_TRUE(eggs.Save());

  // The next launch: a board without egg objects and a record read from the store.
  for (auto* egg : Eggs()) world.App().DestroyImmediate(egg->Owner());
  // The live record is spoiled on purpose: no eggs on the map and a count of 9. The values checked
  // below, such as a count of 0 after 1 egg was given, can then come only from Load.
  eggs.Data()->eggsOnMap.assign(Slots, -1);
  eggs.Data()->avaliableEggs = 9;
  ASSERT_TRUE(eggs.Load());
  EXPECT_EQ(eggs.Data()->avaliableEggs, 0);
  fill->Execute.Invoke();
  std::vector<std::pair<std::int32_t, bool>> after;
  for (auto* egg : Eggs()) after.emplace_back(egg->idx, egg->withBrumo);
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
  // Eggs are never attached to a slot as a placeable, so each slot reads as empty even under an
  // egg; the next loop shows that IsFree tells the difference.
  for (int i = 0; i < Slots; ++i) EXPECT_TRUE(slots[static_cast<std::size_t>(i)]->IsEmpty());
  for (const auto& [idx, regular] : before) {
    EXPECT_FALSE(board->IsFree(*slots[static_cast<std::size_t>(idx)]))
        << "a restored egg keeps slot " << idx << " taken";
  }
}

TEST_F(EggBoardTest, TheLastTapHatchesTheCreatureOntoTheEggsSlotAndStoresIt) {
  eggs.AddAvaliableEgg(1);
  spawnRegular->Execute.Invoke();
  ASSERT_EQ(Eggs().size(), 1u);
  EggItem& egg = *Eggs()[0];
  // Copied now, since the egg must not be read once it has hatched and its object is gone.
  const std::int32_t idx = egg.idx;
  world.Step();
  TapEgg(egg, 2);
  EXPECT_TRUE(slots[static_cast<std::size_t>(idx)]->IsEmpty());
  // Two taps left the slot empty and the third opens the egg. Creature, record and layout are all
  // checked before the next Step, so the tap itself must finish them; only the object's removal is
  // looked at a frame later.
  TapEgg(egg, 1);

  auto* placed = slots[static_cast<std::size_t>(idx)]->placeableAttribute.Get();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->GetComponent<MergableComponent>()->Idx, 2);
  EXPECT_EQ(placed->placeholderComponent.Get(), slots[static_cast<std::size_t>(idx)]);
  EXPECT_EQ(placed->GetTransform().Position(), board->GetItemPosition(idx));
  EXPECT_EQ(eggs.eggList()[static_cast<std::size_t>(idx)], -1);
  EXPECT_EQ(StoredLayout()[static_cast<std::size_t>(idx)], 2) << "the creature is on the board after a restart";
  world.Step();
  EXPECT_TRUE(Eggs().empty()) << "the egg object is gone";
}

TEST_F(EggBoardTest, ACounterBelowTheHatchOffsetHatchesLevelOneWithAWarning) {
  maxLevel.SetAmount(2);  // 2 - 4 would be level index -2
  eggs.Data()->eggsOnMap = {1, -1, -1, -1};
  fill->Execute.Invoke();
  ASSERT_EQ(Eggs().size(), 1u);
  world.Step();
  // Calls what the last tap would call, without counting taps.
  Eggs()[0]->Open();
  ASSERT_FALSE(slots[0]->IsEmpty());
  // The index of -2 is raised to 0, the lowest level, so the layout never receives a negative
  // entry that would not stand for a creature.
  EXPECT_EQ(slots[0]->placeableAttribute->GetComponent<MergableComponent>()->Idx, 0);
  EXPECT_EQ(StoredLayout()[0], 0);
  const auto warnings = world.LogLines().Texts(Engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("MaxLevel at 2"), std::string::npos) << warnings[0];
}

TEST_F(EggBoardTest, ACreatureThatTookTheEggsSlotIsKeptAndTheHatchedOneGoesElsewhere) {
  eggs.Data()->eggsOnMap = {-1, 1, -1, -1};
  fill->Execute.Invoke();
  ASSERT_EQ(Eggs().size(), 1u);
  EggItem& egg = *Eggs()[0];
  auto& dropped = PutItem(1, 0);  // a drop that ended on the slot as the egg appeared
  // With slot 1 already taken by the dropped creature, these two leave slot 2 as the only place
  // for the hatched one.
  PutItem(0, 0);
  PutItem(3, 0);
  world.Step();
  egg.Open();
  EXPECT_EQ(slots[1]->placeableAttribute->GetComponent<MergableComponent>(), &dropped);
  ASSERT_FALSE(slots[2]->IsEmpty());
  EXPECT_EQ(slots[2]->placeableAttribute->GetComponent<MergableComponent>()->Idx, 2);
  EXPECT_EQ(StoredLayout()[2], 2);
  // The entry cleared is the egg's own, slot 1, not slot 2 where its creature ended up.
  EXPECT_EQ(eggs.eggList()[1], -1);

  // With no slot left, the egg waits rather than hatch over a creature.
  world.Step();
  eggs.PutEgg(1, 1);
  fill->Execute.Invoke();
  // The first egg's object went with the Step above, so a count of 0 also proves that the restore
  // made none.
  ASSERT_EQ(Eggs().size(), 0u) << "slot 1 holds a creature: the record's egg there is stale";
  auto& prefab = *board->Owner().GetComponent<EggPrefab>();
  // The restore refuses slot 1, so the egg is built with the helpers directly, made first and
  // shown second.
  auto& again = Game::Brumo::Actions::Detail::MakeEgg(prefab, *board, 1);
  Game::Brumo::Actions::Detail::ShowEgg(again, prefab);
  again.Open();
  EXPECT_EQ(eggs.eggList()[1], 1);
  EXPECT_EQ(Eggs().size(), 1u);
  // Three creatures put down by the test and one hatched from the first egg make 4.
  EXPECT_EQ(board->Items.size(), 4u) << "no creature was made for the egg that stayed";
  const auto warnings = world.LogLines().Texts(Engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no free slot"), std::string::npos) << warnings[0];
}

TEST_F(EggBoardTest, AnEggThatNeedsNoTapsHatchesOnceAsSoonAsItIsOnTheBoard) {
  // The template's own kind is a bonus egg: a spawned regular egg must be told it holds a
  // creature before it can open.
  eggTemplate->GetComponent<TapOpen>()->tapCount = 0;
  eggTemplate->GetComponent<EggItem>()->withBrumo = false;
  const struct {
    const char* how;
    bool restored;
  } cases[] = {{"spawned", false}, {"restored", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // Both cases run in one fixture, so the log, the layout, the creatures and the board's item
    // list of the first must be emptied, or the counts of one below would include them.
    world.LogLines().Clear();
    SetLayout(Entries(Slots, -1));
    for (auto* slot : slots) {
      if (auto* item = slot->placeableAttribute.Get()) world.App().DestroyImmediate(item->Owner());
    }
    board->Items.clear();
    // Slot 2 is where the restored case puts its egg; the spawned case replaces this with the slot
    // that was picked.
    std::int32_t idx = 2;
    if (c.restored) {
      eggs.Data()->eggsOnMap = {-1, -1, 1, -1};
      fill->Execute.Invoke();
    } else {
      eggs.Data()->eggsOnMap.assign(Slots, -1);
      eggs.Data()->avaliableEggs = 1;
      spawnRegular->Execute.Invoke();
      ASSERT_EQ(board->Items.size(), 1u);
      // The egg has hatched already, so its slot is read from the creature standing there.
      idx = board->Items[0]->GetComponent<PlaceableComponent>()->placeholderComponent->idx;
      EXPECT_EQ(eggs.Data()->avaliableEggs, 0) << "one egg given";
    }
    const auto* placed = slots[static_cast<std::size_t>(idx)]->placeableAttribute.Get();
    ASSERT_NE(placed, nullptr) << "it opened on being enabled";
    EXPECT_EQ(placed->GetComponent<MergableComponent>()->Idx, 2);
    EXPECT_EQ(StoredLayout()[static_cast<std::size_t>(idx)], 2);
    // This depends on the spawn writing the record before it enables the egg. The other way round,
    // hatching would set the entry to -1 and the spawn would then write 1 over it, leaving an egg
    // in the record beneath a creature.
    EXPECT_EQ(eggs.eggList(), Entries(Slots, -1)) << "and left the record";

    world.Step();  // its first frame opens it again
    EXPECT_TRUE(Eggs().empty());
    EXPECT_EQ(board->Items.size(), 1u) << "one creature for one egg";
    EXPECT_EQ(StoredLayout(), [&] {
      Entries expected(Slots, -1);
      expected[static_cast<std::size_t>(idx)] = 2;
      return expected;
    }());
    // An egg opened before its references are filled in would log this message, so its absence
    // shows that the wiring comes before the enabling.
    EXPECT_FALSE(world.LogLines().Contains("is not set")) << ::testing::PrintToString(world.LogLines().Texts());
    EXPECT_TRUE(world.LogLines().Texts(Engine::LogLevel::Error).empty());
  }
}

TEST_F(EggBoardTest, AnEggTemplateWithoutTheLayoutHolderIsReportedAtCreationAndHatchesNothing) {
  auto& entity = *eggTemplate->GetComponent<Core::Base::CoreEntity>();
  // Taken out of the template, so each egg made from it lacks the node. The egg is still created
  // and placed; the gap is logged at creation and again when the egg is opened.
  entity.RemoveNode(eggTemplate->GetComponent<DragMergeItemMapModelHolder>());
  eggs.AddAvaliableEgg(1);
  spawnRegular->Execute.Invoke();
  ASSERT_EQ(Eggs().size(), 1u);
  EXPECT_TRUE(
      world.LogLines().Contains("has no valid node: Vorn.DragMergeMatch.Components.DragMergeItemMapModelHolder "
                                "for Action: Game.Brumo.Actions.SpawnFromEgg"))
      << ::testing::PrintToString(world.LogLines().Texts());
  EggItem& egg = *Eggs()[0];
  const std::int32_t idx = egg.idx;
  world.Step();
  TapEgg(egg, 3);
  world.Step();
  EXPECT_TRUE(world.LogLines().Contains("_dragMergeItemMapModelHolder is not set"))
      << ::testing::PrintToString(world.LogLines().Texts());
  EXPECT_TRUE(board->Items.empty()) << "no creature that the layout would not keep";
  EXPECT_EQ(StoredLayout(), Entries(Slots, -1));
  EXPECT_EQ(eggs.eggList()[static_cast<std::size_t>(idx)], 1) << "the egg stays, to hatch once the template is mended";
  // The failed hatch does not pass control on, so neither the removal from the record nor the
  // destruction of the object is reached.
  EXPECT_EQ(Eggs().size(), 1u);
}

TEST_F(EggBoardTest, MergesLiftThePremiumEggLevelUnlessTheCounterStandsAtTheMergedLevel) {
  QuantitativeResourceScriptableModel shopLevel{"ShopLevel"};
  GraphBuilder g("Item");
  auto& mergable = g.Component<MergableComponent>();
  g.Component<PremialEggModelHolder>().premialEgg = &eggs;
  auto& counters = g.Component<QuantitativeResourceHandler>();
  counters.quantitativeResource = &maxLevel;
  // The secondary counter decides whether a merge counts: changing it from 12 to 4 is all that
  // separates the first two runs below.
  counters.secondaryResource = &shopLevel;
  auto& lift = g.Action<Actions::IncrementEggLevel>();
  int passed = 0;
  lift.OnExecuted.AddListener(Engine::Callback::From([&] { ++passed; }));
  world.Spawn(g.Release());

  // Level index 11 is level 12, the value the shop counter is given, so the action neither lifts
  // the level nor passes on.
  mergable.Idx = 11;
  shopLevel.SetAmount(12);
  lift.Execute.Invoke();
  EXPECT_EQ(passed, 0);
  EXPECT_EQ(eggs.Data()->lastLevel, 1);

  shopLevel.SetAmount(4);
  lift.Execute.Invoke();
  EXPECT_EQ(passed, 1);
  EXPECT_EQ(eggs.Data()->lastLevel, 12) << "SetNewLevel(11) lifts the level to 12";
  mergable.Idx = 5;  // below the threshold: passes on, changes nothing
  lift.Execute.Invoke();
  EXPECT_EQ(passed, 2);
  EXPECT_EQ(eggs.Data()->lastLevel, 12);
}

}  // namespace
}  // namespace Vorn::Testing::Brumo

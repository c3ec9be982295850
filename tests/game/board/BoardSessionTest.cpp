// The merge board as the game plays it, from content/scenes/Board.scene.json: a first launch
// on a fresh data folder hatches an egg, buys, merges and sends creatures back; later
// launches on the same folder, hours later, find the board slot for slot, the eggs again,
// and production paid for the capped ten minutes once.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <gtest/gtest.h>

#include "BoardSession.h"
#include "engine/input/PointerSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "modules/merge/components/ShadowCloneComponent.h"

namespace Vorn::Testing::Board {
namespace {

using Levels = std::vector<std::int32_t>;

// The number of slots the board scene is expected to have, and so the length of the layouts
// compared below.
constexpr std::int32_t Slots = 12;
// Catalogue production of level indices 0 and 1 (content/data/ItemCatalogue.asset.json).
constexpr std::int32_t Production0 = 1;
// Coins per second for one creature of level index 1, which is shown to the player as level 2.
constexpr std::int32_t Production1 = 2;
// The longest absence that is paid for, in seconds.
constexpr std::int32_t Cap = 600;
// Enough for exactly two purchases at Price0, which the tests use to reach an empty purse.
constexpr std::int32_t StartingCoins = 200;
constexpr std::int32_t Price0 = 100;

// Matches part of a line, so a test need not know the whole log text.
bool Has(const std::vector<std::string>& lines, const std::string& fragment) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

// The material and mesh an object's first renderer below it draws, as "material/mesh".
std::string LookOf(const Engine::SceneObject& object) {
  // The search covers the object and what lies below it, so it works for an egg or for a
  // creature's visual. A missing material or mesh reads as "none", which makes a failed comparison
  // readable.
  const auto* renderer = object.GetComponentInChildren<Engine::MeshRenderer>();
  if (!renderer) return "no renderer";
  const auto* material = renderer->sharedMaterial();
  const auto* mesh = renderer->DrawnMesh();
  return (material ? material->Name() : "none") + "/" + (mesh ? mesh->Name() : "none");
}

// Level index 0 is a real creature, so empty slots are told apart by -1 and not by zero.
int Creatures(const Levels& levels) {
  return static_cast<int>(std::count_if(levels.begin(), levels.end(), [](std::int32_t idx) { return idx != -1; }));
}

class BoardSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* source = std::getenv("VORN_SOURCE_DIR");
    // Skipping here leaves dataDir empty, and TearDown still runs, which is why it tests the path
    // before removing anything.
    if (!source) GTEST_SKIP() << "VORN_SOURCE_DIR is not set";
    content = std::filesystem::path(source) / "content";
    // The process id and the test's name keep runs side by side from sharing a folder.
    dataDir =
        std::filesystem::temp_directory_path() / ("vorn-board-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run may have left under the same name, so that the first launch finds
    // nothing stored.
    std::filesystem::remove_all(dataDir);
  }
  void TearDown() override {
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
  }

  // Writes texts into the data folder's store before a launch, as a damaged or edited
  // save would have them.
  void Store(const std::string& key, const std::string& text) {
    // Opens a store of its own and lets it go on return, so it is meant for the time before a
    // session starts. The assertion ends this helper alone, not the calling test.
    auto store = Engine::SqlitePreferenceStore::OpenInDirectory(dataDir);
    store->SetString(key, text);
    ASSERT_TRUE(store->Save());
  }
  std::string Read(const std::string& key) {
    // Reads what was really saved, so the session has to be closed first.
    auto store = Engine::SqlitePreferenceStore::OpenInDirectory(dataDir);
    return store->GetString(key);
  }

  std::filesystem::path content;
  std::filesystem::path dataDir;
};

// What the first launch leaves for the later ones.
struct FirstLaunch {
  // Level indices per slot, -1 for empty, as Levels() returns them.
  Levels levels;
  std::vector<std::int32_t> eggs;
  std::int32_t coins = 0;
  std::int32_t merged = -1;  // the slot of the level-2 creature
  std::int32_t bought = -1;  // the slot of the level-1 creature
};

TEST_F(BoardSessionTest, APlayedBoardComesBackSlotForSlotWithItsEggsAndPaysTheCappedProductionOnce) {
  FirstLaunch first;
  {
    // The block ends the session before the stored texts are read and the folder is opened again.
    BoardSession s(content, dataDir, NewYear2026);
    ASSERT_TRUE(s.Loaded());
    // The parentheses matter: they build twelve entries of -1, where braces would build the two
    // entries 12 and -1.
    EXPECT_EQ(s.Levels(), Levels(Slots, -1)) << "a fresh board is empty";
    EXPECT_EQ(s.Counter("Coins"), StartingCoins) << "the first payout of an empty board pays nothing";
    ASSERT_EQ(s.Eggs().size(), 1u) << "an egg is given at once";
    // The slot and, below, the screen point are taken while the egg exists, because the third tap
    // removes it.
    const std::int32_t eggSlot = s.Eggs()[0]->idx;
    EXPECT_EQ(s.ItemOn(eggSlot), nullptr) << "on a free slot";

    const auto egg = s.ScreenOf(s.Eggs()[0]->GetTransform().Position());
    s.Tap(egg, 2);
    ASSERT_EQ(s.Eggs().size(), 1u) << "two taps do not open it";
    s.Tap(egg);
    EXPECT_TRUE(s.Eggs().empty()) << "the third tap opens it";
    ASSERT_NE(s.ItemOn(eggSlot), nullptr) << "its creature is on its slot";
    // Idx counts from zero, so level 1 is index 0.
    EXPECT_EQ(s.ItemOn(eggSlot)->Idx, 0) << "level 1 while the highest level is 1";
    EXPECT_EQ(s.Stored()[static_cast<std::size_t>(eggSlot)], 0) << "and stored there";

    s.ClickBuy();
    EXPECT_EQ(s.Counter("Coins"), StartingCoins - Price0);
    ASSERT_EQ(Creatures(s.Levels()), 2) << "the bought creature is on the board";
    std::int32_t bought = -1;
    // The test does not assume which slot a purchase takes. It looks for the creature that is not
    // on the egg's slot.
    for (std::int32_t i = 0; i < Slots; ++i) {
      if (i != eggSlot && s.ItemOn(i)) bought = i;
    }
    ASSERT_NE(bought, -1);
    EXPECT_EQ(s.ItemOn(bought)->Idx, 0) << "at the shop's level";

    // Both creatures have index 0, so the drop merges them: the dragged one goes and the target
    // becomes index 1, shown as "2".
    s.Drag(s.ScreenOfSlot(eggSlot), s.ScreenOfSlot(bought));
    EXPECT_EQ(s.ItemOn(eggSlot), nullptr) << "the dragged creature left the board";
    ASSERT_NE(s.ItemOn(bought), nullptr);
    EXPECT_EQ(s.ItemOn(bought)->Idx, 1) << "the target rose a level";
    EXPECT_EQ(s.ItemOn(bought)->LevelText->Text(), "2");
    EXPECT_EQ(s.Counter("MaxItemLevel"), 2) << "and so did the highest level";
    // Two creatures were made and one is left. An item merely detached from its slot but still
    // active would be counted here.
    EXPECT_EQ(s.ActiveItems(), 1);
    EXPECT_EQ(s.ShadowClones(), 0);
    EXPECT_EQ(s.Stored(), s.Levels()) << "the stored layout mirrors the board";

    s.ClickBuy();
    EXPECT_EQ(s.Counter("Coins"), StartingCoins - 2 * Price0);
    std::int32_t third = -1;
    for (std::int32_t i = 0; i < Slots; ++i) {
      if (i != bought && s.ItemOn(i)) third = i;
    }
    ASSERT_NE(third, -1);
    // The board now holds an index 1 and an index 0. Neither of the two drops below may change it.
    const Levels beforeDrops = s.Levels();
    // Kept to check that the creature returns to the very same position and not just to the same
    // slot in the list.
    const auto home = s.ItemOn(third)->GetTransform().Position();

    // Index 0 dropped on index 1: the levels differ, so the creature has to return.
    s.Drag(s.ScreenOfSlot(third), s.ScreenOfSlot(bought));
    EXPECT_EQ(s.Levels(), beforeDrops) << "an unequal creature does not merge";
    EXPECT_EQ(s.ShadowClones(), 0) << "its shadow clone is gone";
    s.Drag(s.ScreenOfSlot(third), BoardSession::OffTheBoard());
    EXPECT_EQ(s.Levels(), beforeDrops) << "dropped off the board it goes back";
    EXPECT_EQ(s.ShadowClones(), 0);
    EXPECT_EQ(s.ItemOn(third)->GetTransform().Position(), home) << "to its own slot's place";
    EXPECT_EQ(s.Stored(), beforeDrops);

    // Both earlier purchases have used up the 200 coins, so this third one must be refused.
    s.ClickBuy();
    EXPECT_TRUE(Has(s.Lines(), "Not enough coins for the shop's creature"));
    EXPECT_EQ(s.Levels(), beforeDrops) << "nothing bought without coins";
    EXPECT_EQ(s.Counter("Coins"), 0);

    // 21 seconds are 1260 frames of game time, which drive the egg timer. Production follows the
    // wall clock, which has not moved, so no coins may appear.
    s.Seconds(21);
    ASSERT_EQ(s.Eggs().size(), 1u) << "the egg timer gives the next egg";
    first.eggs = s.EggSlots();
    EXPECT_EQ(s.ItemOn(first.eggs[0]), nullptr);
    EXPECT_EQ(s.Counter("Coins"), 0) << "the wall clock stood still: no production";

    first.levels = s.Levels();
    first.coins = s.Counter("Coins");
    first.merged = bought;
    first.bought = third;
    // Whole lists are compared, so an additional warning, a missing one or a different order would
    // fail, not just an unexpected error.
    EXPECT_TRUE(s.Problems() == std::vector<std::string>(
                                    {"No Stored data to Load: Coins", "No Stored data to Load: MaxItemLevel",
                                     "No Stored data to Load: ShopLevel", "No Stored data to Load: LastPayout",
                                     "No Stored data to Load: PremialEgg", "No Stored data to Load: OpenPremialEgg",
                                     "No Stored data to Load: BoardLayout"}))
        << "a first launch finds nothing stored, and nothing else goes wrong: "
        << ::testing::PrintToString(s.Problems());
    // Closed by hand, because the destructor drops the result of saving.
    ASSERT_TRUE(s.Close());
  }

  // The repositories wrote their assets to the store.
  const auto layout = nlohmann::json::parse(Read("STORAGE_BoardLayout"));
  // Empty slots are stored too, so the list is as long as the board and can be indexed by slot.
  ASSERT_EQ(layout["Data"].size(), static_cast<std::size_t>(Slots));
  EXPECT_EQ(layout["Data"][first.merged]["_itemIdx"], 1);
  EXPECT_EQ(layout["Data"][first.bought]["_itemIdx"], 0);
  const auto eggs = nlohmann::json::parse(Read("STORAGE_PremialEgg"));
  // The eggs are stored by slot, with 1 for a regular egg. The bonus egg test below uses 0 for a
  // bonus egg and -1 for none.
  EXPECT_EQ(eggs["eggsOnMap"][first.eggs[0]], 1);
  EXPECT_EQ(eggs["avaliableEggs"], 1) << "three to give, two given";

  // Two hours later, twice: each launch finds the board as it was and pays ten minutes.
  const std::int32_t perSecond = Production1 + Production0;
  std::vector<std::int32_t> eggsBefore = first.eggs;
  for (int launch = 1; launch <= 2; ++launch) {
    SCOPED_TRACE("launch " + std::to_string(launch + 1));
    // Each launch comes 7200 seconds after the one before, well past the 600 that are paid.
    BoardSession s(content, dataDir, NewYear2026 + 2 * 3600 * launch);
    ASSERT_TRUE(s.Loaded());
    EXPECT_EQ(s.Levels(), first.levels) << "slot for slot";
    EXPECT_EQ(s.ActiveItems(), 2) << "no creature doubled";
    const auto eggsNow = s.EggSlots();
    // Earlier eggs must still be on their slots. The newly given one may be anywhere, so the lists
    // are not compared whole.
    for (auto slot : eggsBefore) {
      EXPECT_TRUE(std::count(eggsNow.begin(), eggsNow.end(), slot)) << "the egg on slot " << slot << " is back";
    }
    // The first launch left one egg to give. The next launch gives it, making two on the board,
    // and the one after has none left to add.
    EXPECT_EQ(eggsNow.size(), 2u) << (launch == 1 ? "and the last egg to give is given" : "and no egg is added");
    eggsBefore = eggsNow;
    // The first launch ended with 0 coins, so the expected balances are 1800 and then 3600.
    const std::int32_t paid = first.coins + launch * perSecond * Cap;
    EXPECT_EQ(s.Counter("Coins"), paid) << "production of the stored board for 600 s";
    // These 180 further frames would reveal a payout repeated during play.
    s.Seconds(3);
    EXPECT_EQ(s.Counter("Coins"), paid) << "once: the clock has not moved since";
    EXPECT_TRUE(Has(s.Lines(), "Board at start: " + std::to_string(paid) + " coins, highest level 2; 2 creatures"))
        << ::testing::PrintToString(s.Lines());
    // Unlike on the first launch, the stored data is now there, so even the missing-data warnings
    // must be absent.
    EXPECT_TRUE(s.Problems().empty()) << ::testing::PrintToString(s.Problems());
    ASSERT_TRUE(s.Close());
  }
}

TEST_F(BoardSessionTest, ADropOnASlotAnEggIsFillingSendsTheCreatureBackAndTheEggStillHatchesThere) {
  BoardSession s(content, dataDir, NewYear2026);
  ASSERT_EQ(s.Eggs().size(), 1u);
  const std::int32_t eggSlot = s.Eggs()[0]->idx;
  // Bought while the egg is still closed, so the creature has to land on some other slot than the
  // egg's.
  s.ClickBuy();
  std::int32_t creature = -1;
  for (std::int32_t i = 0; i < Slots; ++i) {
    if (s.ItemOn(i)) creature = i;
  }
  ASSERT_NE(creature, -1);

  // The egg's slot holds no creature and looks empty to ItemOn, but a drop there must still be
  // turned away.
  s.Drag(s.ScreenOfSlot(creature), s.ScreenOfSlot(eggSlot));
  EXPECT_EQ(s.ItemOn(eggSlot), nullptr) << "the egg's slot stays free for its creature";
  ASSERT_NE(s.ItemOn(creature), nullptr) << "the dropped creature is back on its slot";
  EXPECT_EQ(s.ShadowClones(), 0);

  // The egg was not touched by the drop, so three taps are still needed to open it.
  s.Tap(s.ScreenOf(s.Eggs()[0]->GetTransform().Position()), 3);
  ASSERT_NE(s.ItemOn(eggSlot), nullptr) << "the egg hatched onto its own slot";
  EXPECT_EQ(Creatures(s.Levels()), 2);
  EXPECT_EQ(s.ActiveItems(), 2);
  // The model must agree with the scene after the refused drop as well as after the hatching.
  EXPECT_EQ(s.Stored(), s.Levels());
}

TEST_F(BoardSessionTest, TwoFingersDroppingOnOneFreeSlotPutOneCreatureThereAndTheOtherBack) {
  BoardSession s(content, dataDir, NewYear2026);
  const auto [hatched, other] = s.HatchAndBuy();
  ASSERT_NE(other, -1);
  // Merging first and then buying leaves a level 2 and a level 1. Two equal creatures could merge
  // on the target and hide the case tested here. The two purchases use up the starting coins.
  s.Drag(s.ScreenOfSlot(hatched), s.ScreenOfSlot(other));
  s.ClickBuy();
  std::vector<std::int32_t> creatures;
  for (std::int32_t i = 0; i < Slots; ++i) {
    if (s.ItemOn(i)) creatures.push_back(i);
  }
  ASSERT_EQ(creatures.size(), 2u) << "a level 2 and a level 1";
  // Nothing is passed as taken, since slots with creatures or eggs are left out anyway.
  const std::int32_t target = s.FreeSlotOtherThan({});
  ASSERT_NE(target, -1);

  // Both pointers release in the same frame, so the second release meets a slot that was free when
  // the drags began.
  s.DragTogether(s.ScreenOfSlot(creatures[0]), s.ScreenOfSlot(target), s.ScreenOfSlot(creatures[1]),
                 s.ScreenOfSlot(target));
  const Levels after = s.Levels();
  EXPECT_EQ(Creatures(after), 2) << "no creature lost or doubled: " << ::testing::PrintToString(after);
  EXPECT_NE(after[static_cast<std::size_t>(target)], -1) << "the first release took the slot";
  // Adds up how many starting slots are still filled. Exactly one must be, whichever of the two
  // creatures won the target.
  const int home =
      (after[static_cast<std::size_t>(creatures[0])] != -1) + (after[static_cast<std::size_t>(creatures[1])] != -1);
  EXPECT_EQ(home, 1) << "the second went back where it came from";
  EXPECT_EQ(s.ActiveItems(), 2);
  EXPECT_EQ(s.ShadowClones(), 0) << "both clones are gone";
  EXPECT_EQ(s.Stored(), after) << "and the layout says the same";
}

TEST_F(BoardSessionTest, EachCreatureShowsItsLevelsLookAndADraggedOneItsShadow) {
  BoardSession s(content, dataDir, NewYear2026);
  EXPECT_EQ(LookOf(s.Eggs()[0]->Owner()), "Egg/EggMesh") << "a regular egg keeps the egg's look";
  const auto [hatched, other] = s.HatchAndBuy();
  ASSERT_NE(other, -1);
  // Checked first because the next line dereferences it.
  ASSERT_NE(s.ItemOn(other)->ItemObject.Get(), nullptr);
  EXPECT_EQ(LookOf(*s.ItemOn(other)->ItemObject), "CreatureLevel01/CreatureLevel01Mesh");

  // Hold the drag halfway and look at the shadow.
  auto& pointers = Engine::PointerSystem::Of(s.App());
  // No release is queued, so the pointer stays down. Drag can't be used here, as it plays through
  // to the release and the clone would be gone.
  pointers.Script(0).PressAt(s.ScreenOfSlot(hatched)).MoveTo(s.ScreenOfSlot(other), 6);
  s.Frames(4);
  std::vector<Engine::SceneObject*> shadows;
  for (auto* object : s.App().GetSystem<Engine::SceneManager>()->CurrentScene()->AllObjects()) {
    if (object->GetComponent<DragMergeMatch::Components::ShadowCloneComponent>()) shadows.push_back(object);
  }
  ASSERT_EQ(shadows.size(), 1u);
  // The material is the shadow's, while the mesh is still that of the dragged creature's level.
  EXPECT_EQ(LookOf(*shadows[0]), "DragShadow/CreatureLevel01Mesh") << "the dragged level, drawn as a shadow";
  pointers.Script(0).Release();
  // The release waits behind what is left of the move, so a few frames are needed before the
  // script is done and the merge can be checked.
  s.Frames(6);
  ASSERT_TRUE(pointers.Script(0).IsDone());

  ASSERT_NE(s.ItemOn(other), nullptr);
  EXPECT_EQ(s.ItemOn(other)->Idx, 1);
  EXPECT_EQ(LookOf(*s.ItemOn(other)->ItemObject), "CreatureLevel02/CreatureLevel02Mesh")
      << "the merged creature shows its new level";
  int bodies = 0;
  // Counts the direct children that draw something. Had the merge added the new visual without
  // removing the old, there would be two.
  for (std::size_t i = 0; i < s.ItemOn(other)->Owner().ChildCount(); ++i) {
    bodies += s.ItemOn(other)->Owner().Child(i).GetComponentInChildren<Engine::MeshRenderer>() ? 1 : 0;
  }
  EXPECT_EQ(bodies, 1) << "the old level's visual is gone";
}

TEST_F(BoardSessionTest, AStoredBonusEggComesBackInOneOfTheBonusLooks) {
  // The 0 at index 5 puts a bonus egg on slot 5. With no eggs left to give, nothing else can turn
  // up on the board.
  Store("STORAGE_PremialEgg",
        R"({"lastLevel":1,"minimalLevel":10,"avaliableEggs":0,"eggsOnMap":[-1,-1,-1,-1,-1,0,-1,-1,-1,-1,-1,-1]})");
  BoardSession s(content, dataDir, NewYear2026);
  ASSERT_EQ(s.EggSlots(), std::vector<std::int32_t>{5});
  EXPECT_FALSE(s.Eggs()[0]->withBrumo);
  const std::string look = LookOf(s.Eggs()[0]->Owner());
  // Any of the four looks will do, so the test does not depend on the seed.
  const std::vector<std::string> bonusLooks = {"EggBonusGold/EggMesh", "EggBonusSpotted/EggMesh",
                                               "EggBonusStriped/EggMesh", "EggBonusRainbow/EggMesh"};
  EXPECT_TRUE(std::count(bonusLooks.begin(), bonusLooks.end(), look)) << look;
  // A fresh folder gives seven missing-data warnings at most, and the loop allows no other kind of
  // problem.
  EXPECT_TRUE(s.Problems().size() <= 7u) << ::testing::PrintToString(s.Problems());
  for (const auto& problem : s.Problems())
    EXPECT_NE(problem.find("No Stored data to Load"), std::string::npos) << problem;
}

TEST_F(BoardSessionTest, ADamagedStoredLayoutIsRepairedOnLoadWithoutLosingOrInventingCreatures) {
  // Three entries for twelve slots: a level 4, an index past the 26 levels, a negative index.
  Store("STORAGE_BoardLayout", R"({"Data":[{"_itemIdx":3},{"_itemIdx":99},{"_itemIdx":-7}]})");
  Levels repaired(Slots, -1);
  {
    BoardSession s(content, dataDir, NewYear2026);
    ASSERT_TRUE(s.Loaded());
    // Index 3 is kept, 99 is lowered to 25, the last of 26 levels, and -7 becomes an empty slot
    // like the nine missing entries.
    repaired[0] = 3;
    repaired[1] = 25;
    EXPECT_EQ(s.Levels(), repaired) << "the creature past the catalogue is kept at the last level";
    EXPECT_EQ(s.Stored(), repaired) << "missing entries are empty slots";
    EXPECT_TRUE(Has(s.Problems(), "BoardLayout")) << ::testing::PrintToString(s.Problems());
    // The highest level counts from one, so index 25 is level 26.
    EXPECT_EQ(s.Counter("MaxItemLevel"), 26) << "the kept creature counts as reached";
    ASSERT_EQ(s.Eggs().size(), 1u);
    // Slots 0 and 1 hold the two kept creatures. Slot 2, emptied by the repair, is open to the
    // egg.
    EXPECT_GT(s.Eggs()[0]->idx, 1) << "the egg goes on a slot the repair left free";
    ASSERT_TRUE(s.Close());
  }
  // The second launch reads what the first saved. If the repair had stayed in memory, the warning
  // about the layout would appear again.
  BoardSession again(content, dataDir, NewYear2026 + 60);
  EXPECT_EQ(again.Levels(), repaired) << "the repair was saved";
  EXPECT_FALSE(Has(again.Problems(), "BoardLayout")) << ::testing::PrintToString(again.Problems());
}

TEST_F(BoardSessionTest, StoredCoinsOutsideTheirRangeAreClampedAndANegativeBalanceBuysNothing) {
  // The amount is beyond a 32-bit signed integer, whose largest value is 2147483647. No creatures
  // are stored, so production adds nothing and the balances can be checked exactly.
  Store("STORAGE_Coins", R"({"amount":99999999999})");
  {
    BoardSession s(content, dataDir, NewYear2026);
    EXPECT_EQ(s.Counter("Coins"), 2147483647);
    EXPECT_TRUE(Has(s.Problems(), "Stored amount 99999999999 of Coins is out of range"))
        << ::testing::PrintToString(s.Problems());
    s.ClickBuy();
    EXPECT_EQ(s.Counter("Coins"), 2147483647 - Price0) << "a purchase is charged from the clamped amount";
  }

  // The first session has ended with its block, so the folder can be cleared and the second case
  // starts without its purchase or its coins.
  std::filesystem::remove_all(dataDir);
  Store("STORAGE_Coins", R"({"amount":-500})");
  BoardSession s(content, dataDir, NewYear2026);
  // A negative amount fits the type, so it is kept as it is and not raised to zero.
  EXPECT_EQ(s.Counter("Coins"), -500) << "no coins are made from a debt";
  s.ClickBuy();
  EXPECT_EQ(Creatures(s.Levels()), 0) << "and nothing is bought with it";
  // The refused purchase must not deepen the debt.
  EXPECT_EQ(s.Counter("Coins"), -500);
  EXPECT_TRUE(Has(s.Lines(), "Not enough coins for the shop's creature"));
}

}  // namespace
}  // namespace Vorn::Testing::Board

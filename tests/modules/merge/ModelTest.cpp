// The catalogue and layout assets: the layout's operations and their notifications, its
// holder's events, stored layouts read back, authored catalogues put right, and the game's
// own assets in content/.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/assets/AssetDatabase.h"

namespace Vorn::Testing::Merge {
namespace {

using Layout = std::vector<std::int32_t>;

// Counts notifications straight from the layout asset, without a holder in between. The listener
// stays attached when MakeLayout fills the layout with new entries, so a test zeroes the count
// after each call.
class LayoutTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    layout->OnListChanged.Add(Engine::Callback::From([this] { ++notified; }));
  }
  int notified = 0;
};

TEST_F(LayoutTest, OperationsNotifyAsOftenAsTheyShould) {
  struct Case {
    const char* what;
    Layout start;
    std::function<void(DragMergeMapItemScriptableList&)> op;
    Layout after;
    int notifications;
  };
  // The counts fit one notification for the emptied slot, one for the filled slot and one for the
  // move as a whole, which makes 3, or 2 when nothing is filled. Moving a slot onto itself ends
  // with it empty, so a caller that wants to keep the item must rule that out first. Writes that
  // change nothing stay silent.
  const Case cases[] = {
      {"move to an empty slot", {-1, -1, 1, -1, -1, -1}, [](auto& l) { l.MoveItem(2, 5); }, {-1, -1, -1, -1, -1, 1}, 3},
      {"move off the board", {-1, -1, 1}, [](auto& l) { l.MoveItem(2, -1); }, {-1, -1, -1}, 2},
      {"move onto itself", {0, 3}, [](auto& l) { l.MoveItem(1, 1); }, {0, -1}, 2},
      {"set the stored value", {0, 3}, [](auto& l) { l.SetItem(1, 3); }, {0, 3}, 0},
      {"set a new value", {0, 3}, [](auto& l) { l.SetItem(0, 4); }, {4, 3}, 1},
      {"delete an item", {0, 3}, [](auto& l) { l.DeleteItem(1); }, {0, -1}, 1},
      {"delete an empty slot", {-1, 3}, [](auto& l) { l.DeleteItem(0); }, {-1, 3}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeLayout(c.start);
    notified = 0;
    c.op(*layout);
    EXPECT_EQ(Stored(), c.after);
    EXPECT_EQ(notified, c.notifications);
  }
  MakeLayout({0, -1});
  EXPECT_TRUE(layout->HasItem(0));
  EXPECT_FALSE(layout->HasItem(1));
  // With two entries, 2 is the first index past the end. The value -1 is left out because MoveItem
  // accepts it as a target, meaning off the board.
  for (int bad : {-2, 2, 100}) {
    EXPECT_THROW(layout->HasItem(bad), std::out_of_range);
    EXPECT_THROW(layout->SetItem(bad, 0), std::out_of_range);
    EXPECT_THROW(layout->MoveItem(0, bad), std::out_of_range);
  }
  try {
    layout->GetItem(7);
  } catch (const std::out_of_range& e) {
    EXPECT_EQ(std::string(e.what()), "Layout: GetItem of slot 7, but the layout has 2 entries");
  }
}

TEST_F(LayoutTest, TheHolderRelaysChangesAndLoadsUntilItIsDestroyed) {
  GraphBuilder g("Holder");
  auto& holder = g.Component<DragMergeItemMapModelHolder>();
  holder._itemMapList = layout.get();
  std::vector<std::string> trace;
  holder.ListChaged.AddListener(Engine::Callback::From([&] { trace.push_back("changed"); }));
  holder.Loaded.AddListener(Engine::Callback::From([&] { trace.push_back("loaded"); }));
  auto& object = world.Spawn(g.Release());
  world.Step();

  MakeLayout({-1, -1});
  layout->SetItem(0, 2);
  layout->Save();
  // Changes the entry after saving, so the 2 read back can only come from the store. The two
  // SetItem calls give "changed" twice, and the load gives "loaded" without a further "changed".
  layout->SetItem(0, -1);
  ASSERT_TRUE(layout->Load());
  EXPECT_EQ(Stored(), (Layout{2, -1}));
  EXPECT_EQ(trace, (std::vector<std::string>{"changed", "changed", "loaded"}));

  // The layout outlives its holder here. The holder must drop its listeners when it is destroyed,
  // or the next change would call into a dead object; the layout itself goes on changing and
  // loading normally.
  world.App().DestroyImmediate(object);
  trace.clear();
  layout->SetItem(1, 1);
  ASSERT_TRUE(layout->Load());
  EXPECT_TRUE(trace.empty());

  // Without a layout the holder has nothing to listen to, and says so when asked for it.
  GraphBuilder bare("Bare");
  auto& empty = bare.Component<DragMergeItemMapModelHolder>();
  world.Spawn(bare.Release());
  world.Step();
  EXPECT_THROW(empty.ItemMapList(), Engine::ConfigurationError);
}

TEST_F(LayoutTest, AStoredLayoutReadsBackItsIndicesAndEntriesWithoutOneAsEmpty) {
  // The store key is "STORAGE_" followed by the asset's name. The second entry has no index and
  // must read as -1, since a default of 0 would put a first-level item on the slot.
  world.Store().SetString(
      "STORAGE_Layout", R"({"Data": [{"_name": "", "_guid": "", "_itemIdx": 3}, {"_name": "old"}, {"_itemIdx": -1}]})");
  ASSERT_TRUE(layout->Load());
  EXPECT_EQ(Stored(), (Layout{3, -1, -1}));
}

class CatalogueTest : public WorldTest {};

TEST_F(CatalogueTest, AnAuthoredCatalogueWithGapsOrNegativeFiguresIsPutRightAndReported) {
  Engine::AssetDatabase assets;
  assets.LoadAsset("Items", R"({"format": "vorn.asset", "version": 1,
      "type": "Vorn.DragMergeMatch.Models.DragMergeItemScriptableList",
      "fields": {"storable": false, "data": [
        {"_production": 1, "_price": 100},
        null,
        {"_production": -4, "_price": -300}]}})",
                   "Items.asset.json");
  auto items = assets.Get<DragMergeItemScriptableList>("Items");
  ASSERT_TRUE(items);
  ASSERT_EQ(items->Count(), 3);
  // The null entry is replaced by a real one with price 0, so code that walks the levels meets no
  // null inside the range. Outside the range At returns null instead of throwing, unlike the
  // layout's operations.
  ASSERT_NE(items->At(1), nullptr);
  EXPECT_EQ(items->At(1)->Price(), 0);
  EXPECT_EQ(items->At(2)->Price(), 0);
  EXPECT_EQ(items->At(2)->Production(), 0);
  EXPECT_EQ(items->At(0)->Price(), 100);
  EXPECT_EQ(items->At(3), nullptr);
  EXPECT_EQ(items->At(-1), nullptr);
  std::vector<std::string> texts;
  for (const auto& issue : assets.Issues()) texts.push_back(issue.Text());
  // Entry 0 gives one issue for its missing template, the null entry one in all, and entry 2
  // three: template, price and production. Issues come in entry order and name levels from one, so
  // data[1] is level 2.
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_NE(texts[0].find("Items.asset.json: $.fields.data[0]._itemPrefab: level 1 has no item template"),
            std::string::npos)
      << texts[0];
  EXPECT_NE(texts[1].find("Items.asset.json: $.fields.data[1]: an empty entry (level 2)"), std::string::npos)
      << texts[1];
  EXPECT_NE(texts[2].find("data[2]._itemPrefab: level 3 has no item template"), std::string::npos) << texts[2];
  EXPECT_NE(texts[3].find("data[2]._price: price -300 (level 3) is negative"), std::string::npos) << texts[3];
  EXPECT_NE(texts[4].find("data[2]._production"), std::string::npos) << texts[4];
}

TEST_F(CatalogueTest, TheGameCatalogueMatchesTheCreatureListAndTheLayoutFitsTheBoard) {
  // Without the variable, content is looked up under the working directory, so the test then has
  // to run from the source root.
  const char* source = std::getenv("VORN_SOURCE_DIR");
  Engine::AssetDatabase assets{std::filesystem::path(source ? source : ".") / "content"};
  auto items = assets.Get<DragMergeItemScriptableList>("ItemCatalogue");
  auto stored = assets.Get<DragMergeMapItemScriptableList>("BoardLayout");
  auto defaults = assets.Get<DragMergeMapItemScriptableList>("BoardLayoutDefault");
  ASSERT_TRUE(items && stored && defaults);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(assets.Issues().empty()) << assets.Issues().front().Text();
  ASSERT_EQ(items->Count(), 26);
  EXPECT_FALSE(items->storable);
  EXPECT_EQ(items->At(0)->Name(), "Pip");
  EXPECT_EQ(items->At(0)->Price(), 100);
  EXPECT_EQ(items->At(25)->Name(), "Elder Brumo");
  EXPECT_EQ(items->At(25)->Production(), 32000);
  // Starts at 1 because each level is compared with the one before it. Equal neighbours fail too:
  // every merge has to lead to a strictly higher price and production.
  for (std::int32_t i = 1; i < items->Count(); ++i) {
    EXPECT_GT(items->At(i)->Price(), items->At(i - 1)->Price()) << "level " << i + 1;
    EXPECT_GT(items->At(i)->Production(), items->At(i - 1)->Production()) << "level " << i + 1;
  }
  // Both layouts must have exactly 12 entries, all empty. Only the first is written by the game,
  // so the default has to be immutable to remain a clean starting board.
  for (auto* list : {stored.Get(), defaults.Get()}) {
    ASSERT_EQ(list->Count(), 12) << list->Name();
    for (std::int32_t i = 0; i < 12; ++i) EXPECT_FALSE(list->HasItem(i)) << list->Name() << " " << i;
  }
  EXPECT_TRUE(stored->storable);
  EXPECT_TRUE(defaults->immutable);
}

}  // namespace
}  // namespace Vorn::Testing::Merge

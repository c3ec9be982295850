// The premium-egg asset: its level rule, the egg list operations and their errors, and
// what loading does with stored state that does not fit the board.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "engine/runtime/Callback.h"
#include "game/brumo/models/PremialEggScriptableModel.h"
#include "support/World.h"

namespace Vorn::Testing::Brumo {
namespace {

using Game::Brumo::Models::PremialEggModel;
using Game::Brumo::Models::PremialEggScriptableModel;

// Holds one asset set up for a board of four placeholders and counts its two kinds of event. Tests
// change it through its operations and look at the held record directly.
class PremialEggTest : public WorldTest {
 protected:
  PremialEggTest() {
    // The list's length is the board's size, and the valid egg indexes follow from it. Filling it
    // directly, before any listener is connected, leaves both counters at 0.
    asset.Data()->eggsOnMap.assign(4, PremialEggModel::NoEgg);
    asset.onLevelChanged.AddListener(Engine::Callback::From([this] { ++levelEvents; }));
    asset.onEggListChanged.AddListener(Engine::Callback::From([this] { ++listEvents; }));
  }
  PremialEggModel& Record() { return *asset.Data(); }
  // Puts raw JSON under the key that an asset named PremialEgg loads from, so a test can offer
  // stored states that the asset's own operations would not produce.
  void Store(const std::string& json) { world.Store().SetString("STORAGE_PremialEgg", json); }

  PremialEggScriptableModel asset{"PremialEgg"};
  int levelEvents = 0;
  int listEvents = 0;
};

TEST_F(PremialEggTest, SetNewLevelFollowsMergesFromTheThresholdUpAndNeverLowersTheLevel) {
  struct Step {
    int level;
    int lastLevel;
    int events;
    bool first;
  };
  // Defaults: lastLevel 1, minimalLevel 10; each step applies to the state the one above left.
  const Step steps[] = {
      {8, 1, 0, false},                               // 9 is below the threshold
      {9, 10, 1, true},                               // 10 reaches it
      {9, 10, 1, true},                               // not above the current level
      {14, 15, 2, false},                             //
      {11, 15, 2, false},                             // never lowered
      {-5, 15, 2, false}, {INT32_MAX, 15, 2, false},  // 2^31 does not wrap to a small level, and is not taken either
  };
  for (const Step& s : steps) {
    SCOPED_TRACE("SetNewLevel(" + std::to_string(s.level) + ")");
    asset.SetNewLevel(s.level);
    EXPECT_EQ(Record().lastLevel, s.lastLevel);
    EXPECT_EQ(levelEvents, s.events);
    EXPECT_EQ(asset.IsFirstAvailableLevel(), s.first);
  }
}

TEST_F(PremialEggTest, BonusAndRegularEggsBothOccupyTheirPlaceholderAndEveryChangeIsAnnounced) {
  asset.PutEgg(1, PremialEggModel::BonusEgg);
  asset.PutEgg(3, PremialEggModel::RegularEgg);
  // A bonus egg is stored as 0, so occupancy has to be tested against -1. Treating 0 as empty
  // would lose the bonus egg at placeholder 1.
  EXPECT_EQ(asset.eggList(), (std::vector<std::int32_t>{-1, 0, -1, 1}));
  EXPECT_FALSE(asset.HasEgg(0));
  EXPECT_TRUE(asset.HasEgg(1));
  EXPECT_TRUE(asset.HasEgg(3));
  asset.RemoveEgg(3);
  asset.RemoveEgg(2);  // no egg there: still announced
  EXPECT_EQ(asset.eggList(), (std::vector<std::int32_t>{-1, 0, -1, -1}));
  // Two puts and two removals, including the one that found no egg: each call announces once,
  // without comparing old and new values.
  EXPECT_EQ(listEvents, 4);
  EXPECT_EQ(levelEvents, 0);
}

TEST_F(PremialEggTest, AnIndexOutsideTheListIsAnOutOfRangeErrorThatChangesAndAnnouncesNothing) {
  const std::vector<std::int32_t> before = asset.eggList();
  // Just before the first entry, just past the last, and far outside. HasEgg throws as well and
  // does not answer false, so a wrong index is not mistaken for an empty placeholder.
  for (int idx : {-1, 4, 1000}) {
    SCOPED_TRACE(idx);
    EXPECT_THROW(asset.PutEgg(idx, 1), std::out_of_range);
    EXPECT_THROW(asset.RemoveEgg(idx), std::out_of_range);
    EXPECT_THROW(static_cast<void>(asset.HasEgg(idx)), std::out_of_range);
  }
  // The index has to be checked before anything is written or announced, so that a failed call
  // leaves the list and the counter as they were.
  EXPECT_EQ(asset.eggList(), before);
  EXPECT_EQ(listEvents, 0);
  try {
    asset.PutEgg(4, 1);
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(),
                 "PremialEgg: PutEgg(4) is outside eggsOnMap, which holds 4 entries (one per board placeholder)");
  }
}

TEST_F(PremialEggTest, AvailableEggsMayGoNegativeWithoutAnEventButDoNotWrap) {
  EXPECT_FALSE(asset.avaliableEgg());
  asset.AddAvaliableEgg(2);
  EXPECT_TRUE(asset.avaliableEgg());
  // 2 minus 3 leaves -1. The debt is kept, and an egg counts as available only when the number is
  // above zero.
  asset.AddAvaliableEgg(-3);
  EXPECT_EQ(Record().avaliableEggs, -1);
  EXPECT_FALSE(asset.avaliableEgg());
  // -1 plus the smallest int lies below the range and stays at the smallest int. Adding the
  // largest int then gives exactly -1 again, which shows that the sum itself is not distorted.
  asset.AddAvaliableEgg(INT32_MIN);
  EXPECT_EQ(Record().avaliableEggs, INT32_MIN);
  asset.AddAvaliableEgg(INT32_MAX);
  EXPECT_EQ(Record().avaliableEggs, -1);
  // From -1, the first call reaches one below the largest int and the second would pass it, so the
  // count stops at the limit.
  asset.AddAvaliableEgg(INT32_MAX);
  asset.AddAvaliableEgg(INT32_MAX);
  EXPECT_EQ(Record().avaliableEggs, INT32_MAX);
  EXPECT_EQ(listEvents + levelEvents, 0);
}

TEST_F(PremialEggTest, OperationsChangeTheHeldRecordAlsoWhenTheAssetIsImmutable) {
  asset.SetImmutable(true);
  asset.PutEgg(0, 1);
  // 20 is the merged level, so the record moves to 21, even though the asset is marked immutable.
  asset.SetNewLevel(20);
  asset.AddAvaliableEgg(3);
  EXPECT_TRUE(asset.HasEgg(0));
  EXPECT_EQ(asset.Data()->lastLevel, 21);
  EXPECT_EQ(asset.Data()->avaliableEggs, 3);
}

TEST_F(PremialEggTest, StoredFieldsFollowTheBaseRecordsInOrder) {
  asset.PutEgg(2, 0);
  const std::string json = Engine::Json::Dump(Engine::Json::Write(Record()));
  // Searches for the key with both quotes, so part of a longer name does not match. A missing key
  // gives npos, the largest position, and fails the comparison in which it stands on the left; the
  // last key is confirmed by the search for its whole value below.
  const auto at = [&](const char* key) { return json.find(std::string("\"") + key + "\""); };
  EXPECT_LT(at("_guid"), at("lastLevel"));
  EXPECT_LT(at("lastLevel"), at("minimalLevel"));
  EXPECT_LT(at("minimalLevel"), at("avaliableEggs"));
  EXPECT_LT(at("avaliableEggs"), at("eggsOnMap"));
  EXPECT_NE(json.find("\"eggsOnMap\":[-1,-1,0,-1]"), std::string::npos) << json;
}

TEST_F(PremialEggTest, ASavedStateLoadsBackWhole) {
  asset.PutEgg(1, 1);
  asset.SetNewLevel(11);
  asset.AddAvaliableEgg(2);
  ASSERT_TRUE(asset.Save());
  // A second asset with the same name uses the same storage key, so it reads what the first one
  // saved.
  PremialEggScriptableModel again{"PremialEgg"};
  // The size has to be set before Load, because the stored list is measured against the entries
  // already there.
  again.Data()->eggsOnMap.assign(4, -1);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.eggList(), (std::vector<std::int32_t>{-1, 1, -1, -1}));
  EXPECT_EQ(again.Data()->lastLevel, 12);
  EXPECT_EQ(again.Data()->avaliableEggs, 2);
  // A state that fits the board must load without any warning.
  EXPECT_TRUE(world.LogLines().Texts(Engine::LogLevel::Warning).empty());
}

TEST_F(PremialEggTest, StoredStateThatDoesNotFitTheBoardIsMadeToFitWithAWarningBeforeLoadedFires) {
  struct Case {
    const char* stored;
    std::vector<std::int32_t> eggs;
    int lastLevel;
    const char* warning;  // empty: none
  };
  // A short list is filled up with -1, so [1,0] becomes [1,0,-1,-1]. A longer one keeps its extra
  // entries. A level below 1 becomes 1. An unknown egg kind stays as stored and is only warned
  // about. Where no level is stored, the default of 1 remains.
  const Case cases[] = {
      {R"({"eggsOnMap":[1,0]})",
       {1, 0, -1, -1},
       1,
       "PremialEgg: stored eggsOnMap has 2 entries for 4 board placeholders; entries 2 to 3 read as no egg (-1)"},
      {R"({"eggsOnMap":[]})", {-1, -1, -1, -1}, 1, "entries 0 to 3 read as no egg"},
      {R"({"eggsOnMap":[-1,-1,-1,-1,1,1]})", {-1, -1, -1, -1, 1, 1}, 1, ""},  // kept: those eggs hold creatures
      {R"({"lastLevel":-4,"eggsOnMap":[-1,-1,-1,-1]})",
       {-1, -1, -1, -1},
       1,
       "PremialEgg: stored lastLevel -4 is below level 1; reset to 1"},
      {R"({"eggsOnMap":[-1,7,-9,0]})",
       {-1, 7, -9, 0},
       1,
       "PremialEgg: stored eggsOnMap entry 1 holds egg kind 7, neither a regular (1) nor a bonus egg (0); it shows as "
       "the egg template is"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    world.LogLines().Clear();
    PremialEggScriptableModel loaded{"PremialEgg"};
    loaded.Data()->eggsOnMap.assign(4, -1);
    std::vector<std::int32_t> seenByListener;
    // Copies the list at the moment OnLoaded fires. Comparing this copy, and not just the final
    // list, proves that the correction came before the event.
    loaded.OnLoaded.Add(Engine::Callback::From([&] { seenByListener = loaded.eggList(); }));
    Store(c.stored);
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.eggList(), c.eggs);
    EXPECT_EQ(seenByListener, c.eggs);
    EXPECT_EQ(loaded.Data()->lastLevel, c.lastLevel);
    const auto warnings = world.LogLines().Texts(Engine::LogLevel::Warning);
    if (std::string(c.warning).empty()) {
      EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
    } else {
      // Looks for a part of the text, which is why the second case can give just the range of
      // filled entries.
      EXPECT_TRUE(world.LogLines().Contains(c.warning)) << ::testing::PrintToString(warnings);
    }
  }
}

}  // namespace
}  // namespace Vorn::Testing::Brumo

// A board whose store has one damaged record: each record the board keeps is damaged in
// turn (broken JSON, a value of the wrong type, an integer where text belongs, a record cut
// short as a torn write leaves it, random bytes, and values out of range) and the board
// must start with every other record as it was stored. An unreadable record starts at its
// authored value, reported once by its asset's name, and its text is kept in the store; a
// readable one out of range is brought into range with a warning naming the asset.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "BoardSession.h"
#include "BoardState.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "game/brumo/models/OpenPremialEggScriptableModel.h"

namespace Vorn::Testing::Board {
namespace {

constexpr std::int64_t Now = NewYear2026;

// What the launch should show: the board's records and the bonus-egg request.
struct Expected {
  BoardState state;
  std::int32_t openEgg = 0;
};

// One record of the board: its good stored text, what the board holds when that text is
// read, when the record is unreadable (its authored value and what the start makes of it),
// and damage that reads but is out of range with what the board makes of it.
struct Record {
  const char* asset;
  std::string good;
  // Turns the expectation of an intact store into that of a store whose record is unreadable.
  std::function<void(Expected&, const BoardRules&)> atDefault;
  // A stored value of the wrong type, readable JSON.
  std::string wrongType;
  struct OutOfRange {
    const char* what;
    std::string text;
    std::function<void(Expected&, const BoardRules&)> repaired;
  };
  std::vector<OutOfRange> outOfRange;
};

std::string LayoutText(const std::vector<std::int32_t>& levels) {
  std::string text = R"({"Data":[)";
  for (std::size_t i = 0; i < levels.size(); ++i)
    text += (i ? "," : "") + std::string(R"({"_itemIdx":)") + std::to_string(levels[i]) + "}";
  return text + "]}";
}

std::string EggsText(std::int32_t available, const std::vector<std::int32_t>& eggs) {
  std::string text = R"({"lastLevel":1,"minimalLevel":10,"avaliableEggs":)" + std::to_string(available) +
                     R"(,"eggsOnMap":[)";
  for (std::size_t i = 0; i < eggs.size(); ++i) text += (i ? "," : "") + std::to_string(eggs[i]);
  return text + "]}";
}

const std::vector<std::int32_t> GoodLayout = {3, 0, -1, -1, -1, 1, -1, -1, -1, -1, -1, 0};
const std::vector<std::int32_t> GoodEggs = {-1, -1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

Expected Intact() {
  Expected e;
  e.state.coins = 1234;
  e.state.maxLevel = 4;
  e.state.shopLevel = 1;
  e.state.lastPayout = static_cast<std::int32_t>(Now);
  e.state.availableEggs = 0;
  e.state.layout = GoodLayout;
  e.state.eggs = GoodEggs;
  e.openEgg = 5;
  return e;
}

std::string Counter(std::int64_t amount) {
  return R"({"amount":)" + std::to_string(amount) + "}";
}

std::vector<Record> Records() {
  return {
      {"Coins", Counter(1234), [](Expected& e, const BoardRules& r) { e.state.coins = r.defaults.coins; },
       R"({"amount":"lots"})",
       {{"above the 32-bit range", Counter(99999999999),
         [](Expected& e, const BoardRules&) { e.state.coins = 2147483647; }}}},
      {"MaxItemLevel", Counter(4),
       // The start raises the authored level 1 to the best creature's again.
       [](Expected&, const BoardRules&) {}, R"({"amount":[4]})",
       {{"above the 32-bit range", Counter(99999999999), [](Expected&, const BoardRules&) {}}}},
      {"ShopLevel", Counter(1), [](Expected&, const BoardRules&) {}, R"({"amount":true})",
       {{"past the shop levels", Counter(5000), [](Expected&, const BoardRules&) {}}}},
      {"LastPayout", Counter(Now),
       // No time stored yet: the first payout pays one second.
       [](Expected& e, const BoardRules& r) { e.state.coins += static_cast<std::int32_t>(r.Rate(GoodLayout)); },
       R"({"amount":{"seconds":1}})",
       {{"before 1970", Counter(-50), [](Expected& e, const BoardRules& r) {
           e.state.coins += static_cast<std::int32_t>(r.Rate(GoodLayout));
         }}}},
      {"BoardLayout", LayoutText(GoodLayout),
       [](Expected& e, const BoardRules& r) { e.state.layout = r.defaults.layout; }, R"({"Data":{"_itemIdx":3}})",
       {{"levels past the catalogue", LayoutText({3, 0, -1, -1, -1, 1, -1, -1, -1, -1, -1, 99}),
         [](Expected& e, const BoardRules& r) {
           e.state.layout.back() = static_cast<std::int32_t>(r.prices.size()) - 1;
           e.state.maxLevel = static_cast<std::int32_t>(r.prices.size());
         }}}},
      {"PremialEgg", EggsText(0, GoodEggs),
       // Authored eggs to give: the start gives one on a free slot.
       [](Expected& e, const BoardRules& r) {
         e.state.availableEggs = r.defaults.availableEggs - 1;
         e.state.eggs = r.defaults.eggs;
         e.state.eggs[2] = 1;  // checked as "one egg on a free slot" below
       },
       R"({"avaliableEggs":"3","eggsOnMap":"none"})",
       {{"negative eggs to give", EggsText(-5, GoodEggs), [](Expected&, const BoardRules&) {}},
        {"unknown egg kinds", EggsText(0, {-1, -1, 1, 7, -9, -1, -1, -1, -1, -1, -1, -1}),
         [](Expected&, const BoardRules&) {}}}},
      {"OpenPremialEgg", R"({"openEgg":5})", [](Expected& e, const BoardRules&) { e.openEgg = 0; },
       R"({"openEgg":[5]})",
       {{"a slot past the board", R"({"openEgg":4000})", [](Expected& e, const BoardRules&) { e.openEgg = 0; }}}},
  };
}

std::string RandomBytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (auto& b : bytes) b = static_cast<char>(random() & 0xFF);
  return bytes;
}

class BoardDamageTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  void SetUp() override {
    const char* source = std::getenv("VORN_SOURCE_DIR");
    if (!source) GTEST_SKIP() << "VORN_SOURCE_DIR is not set";
    content = std::filesystem::path(source) / "content";
    dataDir = std::filesystem::temp_directory_path() /
              ("vorn-board-damage-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
  }
  void TearDown() override {
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
  }

  // A fresh folder holding the good store, with `asset`'s record replaced by `damage`
  // (text, or an integer when `asInteger`).
  void StoreWith(const std::string& asset, const std::string& damage, bool asInteger) {
    std::filesystem::remove_all(dataDir);
    auto store = Engine::SqlitePreferenceStore::OpenInDirectory(dataDir);
    for (const auto& record : Records()) store->SetString(std::string("STORAGE_") + record.asset, record.good);
    const std::string key = "STORAGE_" + asset;
    if (asInteger) {
      store->SetInt(key, 7);
    } else {
      store->SetString(key, damage);
    }
    ASSERT_TRUE(store->Save());
  }

  // Launches the board and compares what it holds with `expected`.
  void Check(const Expected& expected, const std::string& damaged, bool reported) {
    BoardSession s(content, dataDir, Now);
    ASSERT_TRUE(s.Loaded());
    const BoardState state = BoardState::Of(s.App());
    Expected want = expected;
    if (damaged == "PremialEgg" && reported) {
      // A fresh egg record gives an egg on a free slot; which one the random draw decides.
      ASSERT_EQ(std::count(state.eggs.begin(), state.eggs.end(), 1), 1) << state.Describe();
      const auto slot = std::find(state.eggs.begin(), state.eggs.end(), 1) - state.eggs.begin();
      EXPECT_EQ(state.layout[static_cast<std::size_t>(slot)], -1) << "on a free slot";
      want.state.eggs = state.eggs;
    }
    EXPECT_TRUE(state.SameStored(want.state)) << "holds   " << state.Describe() << "\nexpected " << want.state.Describe();
    const auto open = s.App().GetSystem<Engine::AssetDatabase>()->Get<Game::Brumo::Models::OpenPremialEggScriptableModel>(
        "OpenPremialEgg");
    EXPECT_EQ(open->eggIdx(), want.openEgg);
    EXPECT_EQ(s.Levels(), state.layout) << "the board shows what it holds";
    std::vector<std::int32_t> eggSlots;
    for (std::size_t i = 0; i < state.eggs.size(); ++i)
      if (state.eggs[i] == 1 || state.eggs[i] == 0) eggSlots.push_back(static_cast<std::int32_t>(i));
    EXPECT_EQ(s.EggSlots(), eggSlots);
    const auto problems = s.Problems();
    for (const auto& p : problems) std::cout << "  | " << p << "\n";
    if (reported) {
      EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                              [&](const std::string& p) { return p.find(damaged) != std::string::npos; }))
          << "the damage is reported naming " << damaged << ": " << ::testing::PrintToString(problems);
    }
    for (const auto& p : problems) {
      EXPECT_TRUE(p.find(damaged) != std::string::npos) << "only the damaged record is reported: " << p;
    }
  }

  std::filesystem::path content;
  std::filesystem::path dataDir;
};

TEST_P(BoardDamageTest, TheBoardStartsWithEveryOtherRecordAsStored) {
  const BoardRules rules(content);
  const Record record = Records()[GetParam()];
  SCOPED_TRACE(record.asset);
  {
    SCOPED_TRACE("intact");
    StoreWith(record.asset, record.good, false);
    Check(Intact(), record.asset, false);
  }

  const std::string& good = record.good;
  const struct {
    const char* what;
    std::string text;
    bool asInteger;
  } unreadable[] = {
      {"broken JSON", "{,," + good.substr(1), false},
      {"wrong type", record.wrongType, false},
      {"an integer where text belongs", "", true},
      {"cut short", good.substr(0, good.size() * 2 / 3), false},
      {"random bytes", RandomBytes(good.size(), static_cast<std::uint32_t>(GetParam())), false},
  };
  for (const auto& damage : unreadable) {
    SCOPED_TRACE(damage.what);
    StoreWith(record.asset, damage.text, damage.asInteger);
    Expected expected = Intact();
    record.atDefault(expected, rules);
    Check(expected, record.asset, true);
  }
  for (const auto& damage : record.outOfRange) {
    SCOPED_TRACE(damage.what);
    StoreWith(record.asset, damage.text, false);
    Expected expected = Intact();
    damage.repaired(expected, rules);
    Check(expected, record.asset, true);
  }
}

INSTANTIATE_TEST_SUITE_P(Records, BoardDamageTest, ::testing::Range<std::size_t>(0, 7),
                         [](const auto& info) { return std::string(Records()[info.param].asset); });

}  // namespace
}  // namespace Vorn::Testing::Board

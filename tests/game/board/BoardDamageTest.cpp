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

#include <sqlite3.h>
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
    // What a warning about it says; null where the value is within what the game accepts.
    const char* reportedAs;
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
  std::string text =
      R"({"lastLevel":1,"minimalLevel":10,"avaliableEggs":)" + std::to_string(available) + R"(,"eggsOnMap":[)";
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
  const auto same = [](Expected&, const BoardRules&) {};
  return {
      {"Coins",
       Counter(1234),
       [](Expected& e, const BoardRules& r) { e.state.coins = r.defaults.coins; },
       R"({"amount":"lots"})",
       {{"above the 32-bit range", Counter(99999999999),
         [](Expected& e, const BoardRules&) { e.state.coins = 2147483647; }, "Stored amount 99999999999 of Coins"}}},
      // The start raises the authored highest level, 1, to the best creature's again.
      {"MaxItemLevel",
       Counter(4),
       same,
       R"({"amount":[4]})",
       {{"above the 32-bit range", Counter(99999999999),
         [](Expected& e, const BoardRules&) { e.state.maxLevel = 2147483647; },
         "Stored amount 99999999999 of MaxItemLevel"}}},
      // The shop level follows the highest level at every start.
      {"ShopLevel",
       Counter(1),
       same,
       R"({"amount":true})",
       {{"past the shop levels", Counter(5000), same, "level 5000 has no entry"}}},
      // Without a time stored the first payout pays one second; so it does for one before
      // any real time.
      {"LastPayout",
       Counter(Now),
       [](Expected& e, const BoardRules& r) { e.state.coins += static_cast<std::int32_t>(r.Rate(GoodLayout)); },
       R"({"amount":{"seconds":1}})",
       {{"before 1970", Counter(-50),
         [](Expected& e, const BoardRules& r) { e.state.coins += static_cast<std::int32_t>(r.Rate(GoodLayout)); },
         nullptr}}},
      {"BoardLayout",
       LayoutText(GoodLayout),
       [](Expected& e, const BoardRules& r) { e.state.layout = r.defaults.layout; },
       R"({"Data":{"_itemIdx":3}})",
       {{"levels past the catalogue", LayoutText({3, 0, -1, -1, -1, 1, -1, -1, -1, -1, -1, 99}),
         [](Expected& e, const BoardRules& r) {
           e.state.layout.back() = static_cast<std::int32_t>(r.prices.size()) - 1;
           e.state.maxLevel = static_cast<std::int32_t>(r.prices.size());
         },
         "BoardLayout: entry 11 holds item index 99"}}},
      // The authored record has eggs to give: the start gives one on a free slot.
      {"PremialEgg",
       EggsText(0, GoodEggs),
       [](Expected& e, const BoardRules& r) {
         e.state.availableEggs = r.defaults.availableEggs - 1;
         e.state.eggs = r.defaults.eggs;
       },
       R"({"avaliableEggs":"3","eggsOnMap":"none"})",
       {{"fewer than no eggs to give", EggsText(-5, GoodEggs),
         [](Expected& e, const BoardRules&) { e.state.availableEggs = -5; }, nullptr},
        {"unknown egg kinds", EggsText(0, {-1, -1, 1, 7, -9, -1, -1, -1, -1, -1, -1, -1}),
         [](Expected& e, const BoardRules&) { e.state.eggs = {-1, -1, 1, 7, -9, -1, -1, -1, -1, -1, -1, -1}; },
         "holds egg kind"}}},
      // An offer for a slot past the board concerns no egg.
      {"OpenPremialEgg",
       R"({"openEgg":5})",
       [](Expected& e, const BoardRules&) { e.openEgg = 0; },
       R"({"openEgg":[5]})",
       {{"a slot past the board", R"({"openEgg":4000})", [](Expected& e, const BoardRules&) { e.openEgg = 4000; },
         nullptr}}},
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

  // Launches the board and compares what it holds with `expected`. `reportedAs` is what
  // the report of the damage says (null: nothing may be reported); `once`, that one line
  // says it, rather than one per bad entry.
  void Check(const Expected& expected, const std::string& damaged, const char* reportedAs, bool once) {
    BoardSession s(content, dataDir, Now);
    ASSERT_TRUE(s.Loaded());
    const BoardState state = BoardState::Of(s.App());
    Expected want = expected;
    if (damaged == "PremialEgg" && want.state.eggs == std::vector<std::int32_t>(GoodEggs.size(), -1)) {
      // A fresh egg record gives an egg on a free slot; which one the random draw decides.
      ASSERT_EQ(std::count(state.eggs.begin(), state.eggs.end(), 1), 1) << state.Describe();
      const auto slot =
          static_cast<std::size_t>(std::find(state.eggs.begin(), state.eggs.end(), 1) - state.eggs.begin());
      EXPECT_EQ(state.layout[slot], -1) << "on a free slot";
      want.state.eggs[slot] = 1;
    }
    EXPECT_TRUE(state.SameStored(want.state))
        << "holds    " << state.Describe() << "\nexpected " << want.state.Describe();
    const auto open =
        s.App().GetSystem<Engine::AssetDatabase>()->Get<Game::Brumo::Models::OpenPremialEggScriptableModel>(
            "OpenPremialEgg");
    EXPECT_EQ(open->eggIdx(), want.openEgg);
    EXPECT_EQ(s.Levels(), state.layout) << "the board shows what it holds";
    std::vector<std::int32_t> eggSlots;
    for (std::size_t i = 0; i < state.eggs.size(); ++i)
      if (state.eggs[i] != -1) eggSlots.push_back(static_cast<std::int32_t>(i));
    EXPECT_EQ(s.EggSlots(), eggSlots) << "an egg on every slot the record gives one";

    const auto problems = s.Problems();
    if (reportedAs) {
      const auto reports = std::count_if(problems.begin(), problems.end(),
                                         [&](const std::string& p) { return p.find(reportedAs) != std::string::npos; });
      EXPECT_TRUE(once ? reports == 1 : reports >= 1)
          << "reported as '" << reportedAs << "': " << ::testing::PrintToString(problems);
    }
    for (const auto& p : problems) {
      EXPECT_TRUE(reportedAs && p.find(reportedAs) != std::string::npos) << "nothing else goes wrong: " << p;
    }
  }

  // The keys other than the record's own under which the store keeps `asset`'s value `bytes`
  // (read from the file itself, as a later launch or a support tool would find it).
  std::vector<std::string> KeptAside(const std::string& asset, const std::string& bytes) const {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    const auto file = dataDir / Engine::SqlitePreferenceStore::FileName;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* select = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT key, value FROM preferences", -1, &select, nullptr) == SQLITE_OK) {
        const std::string own = "STORAGE_" + asset;
        while (sqlite3_step(select) == SQLITE_ROW) {
          const auto* k = static_cast<const char*>(sqlite3_column_blob(select, 0));
          const std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
          const auto* v = static_cast<const char*>(sqlite3_column_blob(select, 1));
          const std::string value(v ? v : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 1)));
          if (key != own && key.rfind(own, 0) == 0 && value == bytes) keys.push_back(key);
        }
      }
      sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return keys;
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
    Check(Intact(), record.asset, nullptr, false);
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
    const std::string reported = std::string(" of ") + record.asset + " is damaged";
    Check(expected, record.asset, reported.c_str(), true);
    EXPECT_EQ(KeptAside(record.asset, damage.asInteger ? std::string("7") : damage.text).size(), 1u)
        << "the damaged value is kept in the store";
  }
  for (const auto& damage : record.outOfRange) {
    SCOPED_TRACE(damage.what);
    StoreWith(record.asset, damage.text, false);
    Expected expected = Intact();
    damage.repaired(expected, rules);
    Check(expected, record.asset, damage.reportedAs, false);
  }
}

INSTANTIATE_TEST_SUITE_P(Records, BoardDamageTest, ::testing::Range<std::size_t>(0, 7),
                         [](const auto& info) { return std::string(Records()[info.param].asset); });

}  // namespace
}  // namespace Vorn::Testing::Board

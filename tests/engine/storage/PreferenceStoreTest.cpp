// What every preference store backend promises: typed values under byte-string keys,
// changes visible at once and durable only after Save, empty keys refused.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "TempDirectory.h"
#include "engine/runtime/Log.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace Vorn::Engine {
namespace {

using namespace std::string_literals;

// Opens a store and "restarts the program": a new store that sees only what was saved.
class Backend {
 public:
  virtual ~Backend() = default;
  // The reference is good until the next Restart, which replaces the store behind it. The tests
  // therefore ask for Store() anew at each use.
  virtual PreferenceStore& Store() = 0;
  virtual void Restart() = 0;
};

class MemoryBackend final : public Backend {
 public:
  PreferenceStore& Store() override { return *_store; }
  // The old store builds its successor from its saved values; the assignment then destroys the old
  // one, and its unsaved changes go with it.
  void Restart() override { _store = _store->Restart(); }

 private:
  std::unique_ptr<MemoryPreferenceStore> _store = std::make_unique<MemoryPreferenceStore>();
};

class SqliteBackend final : public Backend {
 public:
  PreferenceStore& Store() override { return *_store; }
  void Restart() override {
    // Closes the old store before the new one opens the file. With the assignment alone, the new
    // store would be built first and two would have the file open at once, which is no restart.
    _store.reset();
    _store = std::make_unique<SqlitePreferenceStore>(_file);
  }

 private:
  // The order of these members matters: the directory must exist before the path and the store are
  // made from it, and destruction runs the other way, so the store closes its file before the
  // directory object goes.
  Testing::TempDirectory _directory;
  std::filesystem::path _file = _directory / "preferences.sqlite";
  std::unique_ptr<SqlitePreferenceStore> _store = std::make_unique<SqlitePreferenceStore>(_file);
};

struct BackendKind {
  const char* name;
  // A factory rather than a finished backend, so each test starts with a fresh, empty store.
  std::function<std::unique_ptr<Backend>()> make;
};

// GoogleTest finds this through the argument's namespace and uses it to show the parameter;
// without it, a failure would print the raw bytes of the struct.
void PrintTo(const BackendKind& kind, std::ostream* out) {
  *out << kind.name;
}

class PreferenceStoreContract : public ::testing::TestWithParam<BackendKind> {
 protected:
  void SetUp() override { backend = GetParam().make(); }
  PreferenceStore& Store() { return backend->Store(); }
  void Restart() { backend->Restart(); }

  // Declared before the backend, so capturing starts before a store is opened in SetUp and ends
  // after the store is destroyed.
  ScopedLogCapture log;
  std::unique_ptr<Backend> backend;
};

TEST_P(PreferenceStoreContract, ShowsChangesAtOnceButKeepsThemOnlyAfterSave) {
  EXPECT_EQ(Store().GetString("STORAGE_Board", "none"), "none");
  EXPECT_EQ(Store().GetInt("LaunchCounter", -1), -1);

  ASSERT_TRUE(Store().SetString("STORAGE_Board", R"({"Data":[]})"));
  ASSERT_TRUE(Store().SetInt("LaunchCounter", 1));
  EXPECT_EQ(Store().GetString("STORAGE_Board"), R"({"Data":[]})");
  EXPECT_EQ(Store().GetInt("LaunchCounter"), 1);
  // Two keys were changed, so two changes are pending.
  EXPECT_EQ(Store().PendingChanges(), 2u);

  Restart();
  EXPECT_FALSE(Store().HasKey("STORAGE_Board"));
  EXPECT_FALSE(Store().HasKey("LaunchCounter"));

  Store().SetString("STORAGE_Board", R"({"Data":[]})");
  Store().SetInt("LaunchCounter", 2);
  ASSERT_TRUE(Store().Save());
  EXPECT_EQ(Store().PendingChanges(), 0u);
  // This change comes after the Save, so the restart must bring back 2 and not 3.
  Store().SetInt("LaunchCounter", 3);  // not saved

  Restart();
  EXPECT_EQ(Store().GetString("STORAGE_Board"), R"({"Data":[]})");
  EXPECT_EQ(Store().GetInt("LaunchCounter"), 2);
}

TEST_P(PreferenceStoreContract, HoldsOneValuePerKeyAndReadsTheOtherTypeAsTheDefault) {
  Store().SetString("Tutorial", "done");
  Store().SetInt("Tutorial", 1);
  EXPECT_TRUE(Store().HasKey("Tutorial"));
  EXPECT_EQ(Store().GetInt("Tutorial", 7), 1);
  // The int replaced the string, and a read of the other type is not converted: the result is the
  // default, neither "1" nor the old "done".
  EXPECT_EQ(Store().GetString("Tutorial", "default"), "default");
  ASSERT_TRUE(Store().Save());

  Restart();
  EXPECT_EQ(Store().GetInt("Tutorial", 7), 1);
  EXPECT_EQ(Store().GetString("Tutorial", "default"), "default");

  Store().SetString("Tutorial", "again");
  ASSERT_TRUE(Store().Save());
  Restart();
  // The default 7 comes back because the key now holds a string; the earlier 1 must be gone from
  // the saved data too, not merely hidden.
  EXPECT_EQ(Store().GetInt("Tutorial", 7), 7);
  EXPECT_EQ(Store().GetString("Tutorial"), "again");
}

TEST_P(PreferenceStoreContract, DeletesReachTheStoreAtTheNextSave) {
  Store().SetInt("LastBrumo", 3);
  Store().SetInt("LevelIdx", 1);
  Store().SetString("STORAGE_Coins", "{}");
  ASSERT_TRUE(Store().Save());

  EXPECT_TRUE(Store().DeleteKey("LastBrumo"));
  // Deleting a key that does not exist is a success, so callers need not ask HasKey first.
  EXPECT_TRUE(Store().DeleteKey("NeverThere"));
  EXPECT_FALSE(Store().HasKey("LastBrumo"));
  Restart();
  EXPECT_EQ(Store().GetInt("LastBrumo"), 3) << "a delete must wait for Save";

  Store().DeleteKey("LastBrumo");
  ASSERT_TRUE(Store().Save());
  Restart();
  EXPECT_FALSE(Store().HasKey("LastBrumo"));
  EXPECT_EQ(Store().GetInt("LevelIdx"), 1);

  // A DeleteAll and what follows it are one change: the old keys go, the new ones stay,
  // also a key that existed before and was set again.
  Store().DeleteAll();
  EXPECT_FALSE(Store().HasKey("LevelIdx"));
  Store().SetInt("OpenEggs", 1);
  Store().SetString("STORAGE_Coins", "{\"Amount\":5}");
  Store().SetInt("Temporary", 9);
  Store().DeleteKey("Temporary");
  Restart();
  EXPECT_EQ(Store().GetInt("LevelIdx"), 1) << "DeleteAll must wait for Save";

  // The restart dropped the first round, so the same steps run again, this time with a Save.
  // STORAGE_Coins was saved as "{}" and must come back with the new amount, and Temporary, set and
  // deleted within the same change, must leave nothing.
  Store().DeleteAll();
  Store().SetInt("OpenEggs", 1);
  Store().SetString("STORAGE_Coins", "{\"Amount\":5}");
  Store().SetInt("Temporary", 9);
  Store().DeleteKey("Temporary");
  ASSERT_TRUE(Store().Save());
  Restart();
  EXPECT_FALSE(Store().HasKey("LevelIdx"));
  EXPECT_FALSE(Store().HasKey("Temporary"));
  EXPECT_EQ(Store().GetInt("OpenEggs"), 1);
  EXPECT_EQ(Store().GetString("STORAGE_Coins"), "{\"Amount\":5}");
}

TEST_P(PreferenceStoreContract, KeepsKeysAndValuesOfAnyBytes) {
  std::string everyByte;
  // Starts at byte 0, so the string begins with NUL; substr(1) below drops that byte and leaves a
  // 255-byte key.
  for (int i = 0; i < 256; ++i) everyByte += static_cast<char>(i);
  struct Case {
    std::string key;
    std::string value;
  };
  // The s suffix keeps the NUL bytes: "a\0b\0"s has four bytes, while a plain literal would end at
  // the first NUL. Without it "key\0with nul" would shrink to "key" and collide with the next
  // case. The quotes and SQL text must likewise come back as plain bytes.
  const Case cases[] = {
      {"empty value", ""},
      {"nul inside", "a\0b\0"s},
      {"every byte", everyByte},
      {"not utf-8", "\xff\xfe\xc3\x28"},
      {"long", std::string(std::size_t{3} * 1024 * 1024, 'x') + "end"},
      {"x'); DROP TABLE preferences; --", "'; DELETE FROM preferences; --"},
      {"key\0with nul"s, "one"},
      {"key"s, "two, not the key above"},
      {everyByte.substr(1), "key of every byte but NUL first"},
      {"Ключ 🐣", "значение"},
  };
  for (const auto& c : cases) ASSERT_TRUE(Store().SetString(c.key, c.value));
  ASSERT_TRUE(Store().SetInt("min", std::numeric_limits<std::int32_t>::min()));
  ASSERT_TRUE(Store().SetInt("max", std::numeric_limits<std::int32_t>::max()));
  ASSERT_TRUE(Store().SetInt("zero", 0));
  ASSERT_TRUE(Store().Save());

  Restart();
  for (const auto& c : cases) {
    ASSERT_TRUE(Store().HasKey(c.key)) << c.key.size() << "-byte key";
    // Compared inside EXPECT_TRUE, so a mismatch does not print a value of 3 MiB; the key's size
    // tells which case failed.
    EXPECT_TRUE(Store().GetString(c.key, "missing") == c.value) << c.key.size() << "-byte key";
  }
  EXPECT_EQ(Store().GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(Store().GetInt("max"), std::numeric_limits<std::int32_t>::max());
  // A stored zero must be told from a missing key, which would give the default 5.
  EXPECT_EQ(Store().GetInt("zero", 5), 0);
  EXPECT_TRUE(Store().HasKey("empty value"));
  // This four-byte key lies between two stored ones, "key" and "key\0with nul". It must match
  // neither, so lengths count and a trailing NUL is not dropped.
  EXPECT_FALSE(Store().HasKey("key\0"s));
}

TEST_P(PreferenceStoreContract, RefusesAnEmptyKeyWithAnErrorAndChangesNothing) {
  Store().SetInt("Kept", 1);
  ASSERT_TRUE(Store().Save());
  // Clears what was logged so far, so the count below covers just the six refused calls.
  log->Clear();

  EXPECT_FALSE(Store().SetString("", "value"));
  EXPECT_FALSE(Store().SetInt("", 5));
  EXPECT_FALSE(Store().DeleteKey(""));
  EXPECT_FALSE(Store().HasKey(""));
  EXPECT_EQ(Store().GetString("", "default"), "default");
  EXPECT_EQ(Store().GetInt("", 42), 42);

  auto errors = log->Texts(LogLevel::Error);
  // One error for each call, the reads included: an empty key is treated as a caller's mistake and
  // not as a key that happens to be missing.
  ASSERT_EQ(errors.size(), 6u);
  for (const auto& line : errors) EXPECT_NE(line.find("the key is empty"), std::string::npos) << line;
  EXPECT_TRUE(log->Contains("SetString refused"));
  EXPECT_EQ(Store().PendingChanges(), 0u);
  ASSERT_TRUE(Store().Save());
  Restart();
  EXPECT_EQ(Store().GetInt("Kept"), 1);
  EXPECT_FALSE(Store().HasKey(""));
}

// The last argument makes the test names end in "Memory" or "Sqlite". GoogleTest accepts letters,
// digits and underscores there, and the names must differ, so a new backend needs a short unique
// name.
INSTANTIATE_TEST_SUITE_P(Backends, PreferenceStoreContract,
                         ::testing::Values(BackendKind{"Memory", [] { return std::make_unique<MemoryBackend>(); }},
                                           BackendKind{"Sqlite", [] { return std::make_unique<SqliteBackend>(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryPreferenceStore, SavesOnlyWhenToldAndCountsEverySave) {
  MemoryPreferenceStore store;
  for (int i = 0; i < 100; ++i) store.SetInt("Counter" + std::to_string(i), i);
  store.DeleteKey("Counter3");
  store.DeleteAll();
  store.SetString("STORAGE_Level", "{}");
  // A hundred sets, two deletes and one more set have passed without a save: no number of changes
  // triggers one.
  EXPECT_EQ(store.SaveCount(), 0u);
  EXPECT_TRUE(store.SavedValues().empty());

  ASSERT_TRUE(store.Save());
  ASSERT_TRUE(store.Save());
  // The second Save had nothing new to write and is counted all the same.
  EXPECT_EQ(store.SaveCount(), 2u);
  // DeleteAll dropped the hundred counters before they were ever saved, so STORAGE_Level alone is
  // left.
  EXPECT_EQ(store.SavedValues().size(), 1u);
}

TEST(MemoryPreferenceStore, KeepsTheChangesOfAFailedSaveForTheNextOne) {
  ScopedLogCapture log;
  MemoryPreferenceStore store;
  store.SetInt("gdpr_current_state", 1);
  store.SetFailSaves(true);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(log->Texts(LogLevel::Error).size(), 1u);
  EXPECT_EQ(store.SaveCount(), 0u);
  EXPECT_EQ(store.PendingChanges(), 1u);
  // Restart shows what reached the saved values: after the failed Save the key is missing there,
  // so the default -1 comes back. The store itself still holds the change, and the next Save
  // writes it without another SetInt.
  EXPECT_EQ(store.Restart()->GetInt("gdpr_current_state", -1), -1);

  store.SetFailSaves(false);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(store.Restart()->GetInt("gdpr_current_state", -1), 1);
}

}  // namespace
}  // namespace Vorn::Engine

// The SQLite backend's file: where it goes, what it looks like, and what happens when
// the file found at open is not a readable store or cannot be used.
#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "TempDirectory.h"
#include "engine/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace Vorn::Engine {
namespace {

namespace fs = std::filesystem;
using Testing::ReadBytes;
using Testing::WriteBytes;

// A raw connection for making and inspecting files behind the store's back.
class RawDatabase {
 public:
  explicit RawDatabase(const fs::path& file) { sqlite3_open(file.c_str(), &_db); }
  ~RawDatabase() { sqlite3_close(_db); }
  int Exec(const std::string& sql) { return sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr); }
  std::string Text(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string out = "<error>";
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(statement, 0);
      out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(statement);
    return out;
  }

 private:
  sqlite3* _db = nullptr;
};

// A saved store of many keys, big enough to span many pages.
void WriteRealStore(const fs::path& file) {
  SqlitePreferenceStore store(file);
  for (int i = 0; i < 400; ++i)
    store.SetString("STORAGE_Item" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
  store.SetInt("LaunchCounter", 7);
  ASSERT_TRUE(store.Save());
}

class SqliteStore : public ::testing::Test {
 protected:
  fs::path File() const { return temp / "preferences.sqlite"; }

  ScopedLogCapture log;
  Testing::TempDirectory temp;
};

TEST_F(SqliteStore, CreatesItsDirectoryAndAWalFileOfTheDocumentedShape) {
  fs::path directory = temp / "data/brumo";
  {
    auto store = SqlitePreferenceStore::OpenInDirectory(directory);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->Path(), directory / "preferences.sqlite");
    store->SetInt("LevelIdx", 4);
    store->SetString("STORAGE_Coins", "{}");
    ASSERT_TRUE(store->Save());
  }
  ASSERT_TRUE(fs::is_regular_file(directory / "preferences.sqlite"));
  RawDatabase raw(directory / "preferences.sqlite");
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.Text("PRAGMA application_id"), std::to_string(SqlitePreferenceStore::ApplicationId));
  EXPECT_EQ(raw.Text("PRAGMA user_version"), "1");
  EXPECT_EQ(raw.Text("SELECT typeof(value) || ':' || value FROM preferences WHERE key = CAST('LevelIdx' AS BLOB)"),
            "integer:4");
  EXPECT_EQ(raw.Text("SELECT typeof(value) FROM preferences WHERE key = CAST('STORAGE_Coins' AS BLOB)"), "blob");
  EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
}

TEST_F(SqliteStore, OpensAZeroLengthFileAsANewStore) {
  // A kill before the first checkpoint can leave the main file empty; it is no damage.
  WriteBytes(File(), "");
  SqlitePreferenceStore store(File());
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_FALSE(store.MovedAsideTo().has_value());
  store.SetInt("OpenEggs", 1);
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
}

TEST_F(SqliteStore, FailsASaveThatCannotTakeTheLockAndKeepsItsChanges) {
  SqlitePreferenceStore store(File(), {.busyTimeout = std::chrono::milliseconds(20)});
  store.SetInt("LaunchCounter", 1);
  {
    RawDatabase other(File());
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    EXPECT_FALSE(store.Save());
    other.Exec("ROLLBACK");
  }
  auto errors = log->Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
  EXPECT_EQ(store.PendingChanges(), 1u);
  EXPECT_EQ(store.GetInt("LaunchCounter"), 1);

  ASSERT_TRUE(store.Save());
  EXPECT_EQ(SqlitePreferenceStore(File()).GetInt("LaunchCounter"), 1);
}

struct BadFile {
  const char* what;
  std::function<void(const fs::path&)> make;
};

void PrintTo(const BadFile& file, std::ostream* out) {
  *out << file.what;
}

class UnreadableStore : public SqliteStore, public ::testing::WithParamInterface<BadFile> {};

TEST_P(UnreadableStore, IsReportedMovedAsideWithItsBytesAndReplacedByAnEmptyStore) {
  GetParam().make(File());
  const std::string bytes = ReadBytes(File());
  log->Clear();

  std::optional<fs::path> aside;
  {
    SqlitePreferenceStore store(File());
    ASSERT_TRUE(store.IsPersistent());
    ASSERT_TRUE(store.MovedAsideTo().has_value());
    aside = store.MovedAsideTo();
    EXPECT_FALSE(store.HasKey("LaunchCounter"));
    EXPECT_TRUE(store.Values().empty());
    store.SetInt("LaunchCounter", 1);
    ASSERT_TRUE(store.Save());
  }

  EXPECT_EQ(aside->parent_path(), File().parent_path());
  EXPECT_EQ(aside->filename().string().rfind("preferences.sqlite.corrupt-", 0), 0u) << *aside;
  EXPECT_TRUE(ReadBytes(*aside) == bytes) << "the moved-aside file must keep its bytes";

  auto errors = log->Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(aside->string()), std::string::npos) << errors[0];
  EXPECT_TRUE(log->Contains("Starting with an empty preference store at " + File().string()));

  SqlitePreferenceStore reopened(File());
  EXPECT_FALSE(reopened.MovedAsideTo().has_value());
  EXPECT_EQ(reopened.GetInt("LaunchCounter"), 1);
}

std::string Garbage(std::size_t size) {
  std::string bytes;
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < size; ++i) {
    state = state * 1664525u + 1013904223u;
    bytes += static_cast<char>(state >> 24);
  }
  return bytes;
}

void Truncate(const fs::path& file, double fraction) {
  WriteRealStore(file);
  fs::resize_file(file, static_cast<std::uintmax_t>(static_cast<double>(fs::file_size(file)) * fraction));
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableStore,
    ::testing::Values(
        BadFile{"TruncatedToHalf", [](const fs::path& f) { Truncate(f, 0.5); }},
        BadFile{"TruncatedInsideTheHeader",
                [](const fs::path& f) {
                  WriteRealStore(f);
                  fs::resize_file(f, 50);
                }},
        BadFile{"GarbageBytes", [](const fs::path& f) { WriteBytes(f, Garbage(8192)); }},
        BadFile{"AnSqliteHeaderOverGarbage",
                [](const fs::path& f) { WriteBytes(f, std::string("SQLite format 3\0", 16) + Garbage(4096)); }},
        BadFile{"AnotherProgramsDatabase",
                [](const fs::path& f) {
                  RawDatabase raw(f);
                  raw.Exec("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
                }},
        BadFile{"OurMarkWithoutTheTable",
                [](const fs::path& f) {
                  RawDatabase raw(f);
                  raw.Exec("PRAGMA application_id=" + std::to_string(SqlitePreferenceStore::ApplicationId) +
                           "; PRAGMA user_version=1; CREATE TABLE other (x);");
                }},
        BadFile{"OurTableWithTheWrongColumns",
                [](const fs::path& f) {
                  RawDatabase raw(f);
                  raw.Exec("PRAGMA application_id=" + std::to_string(SqlitePreferenceStore::ApplicationId) +
                           "; PRAGMA user_version=1; CREATE TABLE preferences (name TEXT, data TEXT);");
                }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SqliteStore, MovesTheCompanionFilesAsideWithTheStore) {
  WriteBytes(File(), Garbage(4096));
  WriteBytes(temp / "preferences.sqlite-wal", "old log");
  WriteBytes(temp / "preferences.sqlite-shm", "old index");
  SqlitePreferenceStore store(File());
  ASSERT_TRUE(store.MovedAsideTo().has_value());
  fs::path aside = *store.MovedAsideTo();
  EXPECT_EQ(ReadBytes(aside.string() + "-wal"), "old log");
  EXPECT_EQ(ReadBytes(aside.string() + "-shm"), "old index");
  EXPECT_TRUE(store.Values().empty());
}

TEST_F(SqliteStore, KeepsTheWriteAheadLogOfADamagedStoreAsFound) {
  // What a crash can leave: a main file and a log full of committed frames. Copies are
  // taken while a writer holds them open, then the main file is damaged.
  const fs::path source = temp / "source.sqlite";
  WriteRealStore(source);
  {
    RawDatabase writer(source);
    writer.Exec("PRAGMA wal_autocheckpoint=0");
    for (int i = 0; i < 50; ++i) {
      writer.Exec("INSERT OR REPLACE INTO preferences VALUES (CAST('Extra" + std::to_string(i) + "' AS BLOB), " +
                  std::to_string(i) + ")");
    }
    fs::copy_file(source, File());
    fs::copy_file(source.string() + "-wal", File().string() + "-wal");
  }
  fs::resize_file(File(), fs::file_size(File()) / 3);
  const std::string log = ReadBytes(File().string() + "-wal");
  ASSERT_GT(log.size(), 0u);

  SqlitePreferenceStore store(File());
  ASSERT_TRUE(store.MovedAsideTo().has_value());
  EXPECT_TRUE(ReadBytes(store.MovedAsideTo()->string() + "-wal") == log);
  EXPECT_TRUE(store.Values().empty());
}

TEST_F(SqliteStore, NeverOverwritesAnEarlierMovedAsideFile) {
  auto now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + std::chrono::hours{5} + std::chrono::minutes{6} +
             std::chrono::seconds{7};
  const fs::path expected = temp / "preferences.sqlite.corrupt-20260304T050607Z";
  WriteBytes(File(), "first");
  EXPECT_EQ(SqlitePreferenceStore::MoveAside(File(), now), expected);
  WriteBytes(File(), "second");
  WriteBytes(File().string() + "-wal", "second log");
  EXPECT_EQ(SqlitePreferenceStore::MoveAside(File(), now), fs::path(expected.string() + ".1"));
  // A name whose companion alone is taken is skipped too, so the pair stays together.
  WriteBytes(expected.string() + ".2-wal", "stranger");
  WriteBytes(File(), "third");
  EXPECT_EQ(SqlitePreferenceStore::MoveAside(File(), now), fs::path(expected.string() + ".3"));

  EXPECT_EQ(ReadBytes(expected), "first");
  EXPECT_EQ(ReadBytes(expected.string() + ".1"), "second");
  EXPECT_EQ(ReadBytes(expected.string() + ".1-wal"), "second log");
  EXPECT_EQ(ReadBytes(expected.string() + ".2-wal"), "stranger");
  EXPECT_EQ(ReadBytes(expected.string() + ".3"), "third");
  EXPECT_FALSE(fs::exists(File()));
}

TEST_F(SqliteStore, LeavesAStoreOfANewerFormatAloneAndSavesNothing) {
  WriteRealStore(File());
  { RawDatabase(File()).Exec("PRAGMA user_version=2"); }
  const std::string bytes = ReadBytes(File());
  log->Clear();

  SqlitePreferenceStore store(File());
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_FALSE(store.MovedAsideTo().has_value());
  ASSERT_EQ(log->Texts(LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log->Contains("newer version"));
  store.SetInt("LaunchCounter", 8);
  EXPECT_EQ(store.GetInt("LaunchCounter"), 8);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(store.PendingChanges(), 1u);
  EXPECT_TRUE(ReadBytes(File()) == bytes);
}

TEST_F(SqliteStore, RunsInMemoryWhenItsDirectoryCannotBeMade) {
  WriteBytes(temp / "blocked", "a file where the directory should be");
  SqlitePreferenceStore store(temp / "blocked/preferences.sqlite");
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(log->Contains((temp / "blocked").string()));
  EXPECT_TRUE(store.SetString("STORAGE_Coins", "{}"));
  EXPECT_EQ(store.GetString("STORAGE_Coins"), "{}");
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ReadBytes(temp / "blocked"), "a file where the directory should be");
}

TEST_F(SqliteStore, SkipsAStoredRowOfAnUnknownTypeAndKeepsItInTheFile) {
  WriteRealStore(File());
  {
    RawDatabase raw(File());
    raw.Exec(
        "INSERT INTO preferences VALUES (CAST('Odd' AS BLOB), 2.5);"
        "INSERT INTO preferences VALUES (CAST('Huge' AS BLOB), 5000000000);"
        "INSERT INTO preferences VALUES (CAST('Nothing' AS BLOB), NULL);");
  }
  log->Clear();
  {
    SqlitePreferenceStore store(File());
    ASSERT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.MovedAsideTo().has_value());
    EXPECT_FALSE(store.HasKey("Odd"));
    EXPECT_FALSE(store.HasKey("Huge"));
    EXPECT_FALSE(store.HasKey("Nothing"));
    EXPECT_EQ(store.GetInt("LaunchCounter"), 7);
    EXPECT_EQ(log->Texts(LogLevel::Error).size(), 3u);
    EXPECT_TRUE(log->Contains("skipped key \"Odd\""));
    store.SetInt("LaunchCounter", 8);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(RawDatabase(File()).Text("SELECT value FROM preferences WHERE key = CAST('Odd' AS BLOB)"), "2.5");
}

}  // namespace
}  // namespace Vorn::Engine

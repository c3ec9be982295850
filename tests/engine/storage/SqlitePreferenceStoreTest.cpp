// The SQLite backend's file: where it goes, what it looks like, and what happens when
// the file found at open is not a readable store or cannot be used.
#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <grp.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TempDirectory.h"
#include "engine/runtime/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace Vorn::Engine {
namespace {

namespace fs = std::filesystem;
using Testing::ReadBytes;
using Testing::WriteBytes;

// A raw connection for making and inspecting files behind the store's back.
class RawDatabase {
 public:
  // The result of sqlite3_open is not looked at: a failed open shows up as an error from the calls
  // that follow. SQLite can hand out a handle even then, so the destructor closes whatever came
  // back.
  explicit RawDatabase(const fs::path& file) { sqlite3_open(file.c_str(), &_db); }
  ~RawDatabase() { sqlite3_close(_db); }
  int Exec(const std::string& sql) { return sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr); }
  // Returns the first column of the first row. "<error>" stays when the statement does not compile
  // or gives no row, and SQL NULL becomes an empty string, so a test can tell the two apart.
  std::string Text(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string out = "<error>";
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(statement, 0);
      out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    // Must come after the text is copied, since SQLite's pointer dies with the statement, and
    // before the connection closes, since sqlite3_close refuses while a statement is open.
    sqlite3_finalize(statement);
    return out;
  }

 private:
  sqlite3* _db = nullptr;
};

// A saved store of many keys, big enough to span many pages.
void WriteRealStore(const fs::path& file) {
  // Local on purpose: the store closes at the end of the function, so callers may cut, copy or
  // overwrite the file. It holds 401 values: 400 strings of 200 bytes and one int. The letter
  // follows from the index, so item 3 is 200 times 'd', and any value can be checked from its key
  // alone.
  SqlitePreferenceStore store(file);
  for (int i = 0; i < 400; ++i)
    store.SetString("STORAGE_Item" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
  store.SetInt("LaunchCounter", 7);
  ASSERT_TRUE(store.Save());
}

// Whether `key` holds what WriteRealStore saved under it.
bool IsFromRealStore(const std::string& key, const PreferenceValue& value) {
  if (key == "LaunchCounter") return value == PreferenceValue(7);
  if (!key.starts_with("STORAGE_Item")) return false;
  // "STORAGE_Item" has 12 characters, so the rest is the index: "STORAGE_Item29" gives 29, 29 % 26
  // is 3, and the expected letter is 'd' again.
  const int i = std::stoi(key.substr(12));
  return value == PreferenceValue(std::string(200, static_cast<char>('a' + i % 26)));
}

class SqliteStore : public ::testing::Test {
 protected:
  fs::path File() const { return temp / "preferences.sqlite"; }

  // Starts capturing before a test opens its first store, so messages from the open are seen as
  // well.
  ScopedLogCapture log;
  Testing::TempDirectory temp;
};

TEST_F(SqliteStore, CreatesItsDirectoryAndAWalFileOfTheDocumentedShape) {
  fs::path directory = temp / "data/brumo";
  {
    // Neither "data" nor "data/brumo" exists yet; opening has to make both.
    auto store = SqlitePreferenceStore::OpenInDirectory(directory);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->Path(), directory / "preferences.sqlite");
    store->SetInt("LevelIdx", 4);
    store->SetString("STORAGE_Coins", "{}");
    ASSERT_TRUE(store->Save());
  }
  ASSERT_TRUE(fs::is_regular_file(directory / "preferences.sqlite"));
  RawDatabase raw(directory / "preferences.sqlite");
  // WAL mode is recorded in the database file, so a new connection that never asked for it reports
  // it too.
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.Text("PRAGMA application_id"), std::to_string(SqlitePreferenceStore::ApplicationId));
  EXPECT_EQ(raw.Text("PRAGMA user_version"), "1");
  // Keys are stored as blobs, and in SQLite a text never equals a blob, so without the CAST the
  // row would not be found. Joining type and value checks both at once: "integer:4".
  EXPECT_EQ(raw.Text("SELECT typeof(value) || ':' || value FROM preferences WHERE key = CAST('LevelIdx' AS BLOB)"),
            "integer:4");
  EXPECT_EQ(raw.Text("SELECT typeof(value) FROM preferences WHERE key = CAST('STORAGE_Coins' AS BLOB)"), "blob");
  EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
}

TEST_F(SqliteStore, OpensAZeroLengthFileAsANewStoreAndSaysSoInOneLine) {
  // A kill before the first checkpoint can leave the main file empty; it is no damage,
  // but a player whose progress is gone is told why.
  WriteBytes(File(), "");
  {
    SqlitePreferenceStore store(File());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.MovedAsideTo().has_value());
    store.SetInt("OpenEggs", 1);
    EXPECT_TRUE(store.Save());
  }
  EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
  // The whole list is compared, so a second warning would fail the test as surely as a different
  // wording.
  EXPECT_EQ(log->Texts(LogLevel::Warning),
            std::vector<std::string>{"Preference store " + File().string() +
                                     " held no saved data (0 bytes); started a new store in it"});
  log->Clear();
  // The second open finds the saved value, so the file is an ordinary store by now and none of the
  // messages for a new one may appear.
  EXPECT_EQ(SqlitePreferenceStore(File()).GetInt("OpenEggs"), 1);
  EXPECT_TRUE(log->Lines().empty()) << "a store that holds data opens without a word";
}

TEST_F(SqliteStore, SaysInOneLineThatItStartedANewStoreWhereThereWasNone) {
  { SqlitePreferenceStore store(File()); }
  // A first start is normal and is logged as information; the zero-length file in the test before
  // gets a warning, because there a file existed.
  EXPECT_EQ(log->Texts(LogLevel::Information),
            std::vector<std::string>{"Preference store: there was none at " + File().string() + "; started a new one"});
  EXPECT_TRUE(log->Texts(LogLevel::Warning).empty());
  EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
}

TEST_F(SqliteStore, ReportsTheFirstFewBadRowsAndThenACount) {
  WriteRealStore(File());
  {
    RawDatabase raw(File());
    // 0.5 is stored as a real number, and the store knows just integers and blobs, so each of
    // these 40 rows is unreadable to it.
    for (int i = 0; i < 40; ++i)
      raw.Exec("INSERT INTO preferences VALUES (CAST('Bad" + std::to_string(i) + "' AS BLOB), 0.5)");
  }
  log->Clear();
  SqlitePreferenceStore store(File());
  EXPECT_EQ(store.Values().size(), 401u);
  const auto errors = log->Texts(LogLevel::Error);
  // Five rows are reported one by one and the sixth line sums up the others: 40 - 5 = 35. Damage
  // to many rows therefore cannot flood the log.
  ASSERT_EQ(errors.size(), 6u);
  EXPECT_NE(errors[5].find("skipped 35 more rows that are not values of the store (40 in all)"), std::string::npos)
      << errors[5];
}

TEST_F(SqliteStore, FailsASaveThatCannotTakeTheLockAndKeepsItsChanges) {
  // The short timeout keeps the test quick: the lock below is held for the whole Save, so waiting
  // longer could not help.
  SqlitePreferenceStore store(File(), {.busyTimeout = std::chrono::milliseconds(20)});
  store.SetInt("LaunchCounter", 1);
  {
    RawDatabase other(File());
    // Takes the write lock at once rather than at the first write. SQLite lets one connection
    // write at a time, so the store's Save has to fail until the rollback.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    EXPECT_FALSE(store.Save());
    other.Exec("ROLLBACK");
  }
  auto errors = log->Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
  EXPECT_EQ(store.PendingChanges(), 1u);
  EXPECT_EQ(store.GetInt("LaunchCounter"), 1);

  // No new SetInt is needed: the failed Save kept the change pending, and this one writes it. The
  // next check reads it through a second connection while the first store is still open.
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(SqlitePreferenceStore(File()).GetInt("LaunchCounter"), 1);
}

struct BadFile {
  const char* what;
  // Puts the bad file at the given path. It must have closed the file when it returns, because the
  // test reads the bytes straight after.
  std::function<void(const fs::path&)> make;
};

void PrintTo(const BadFile& file, std::ostream* out) {
  *out << file.what;
}

// Adds the parameter to the existing fixture. TestWithParam would bring in a second
// ::testing::Test base beside the one SqliteStore has.
class UnreadableStore : public SqliteStore, public ::testing::WithParamInterface<BadFile> {};

TEST_P(UnreadableStore, IsReportedMovedAsideWithItsBytesAndReplacedByANewStoreOfWhatReadsBack) {
  GetParam().make(File());
  const std::string bytes = ReadBytes(File());
  // Some makers write a real store first, and opening that logs messages of its own; they must not
  // count below.
  log->Clear();

  // Kept outside the block, so the store is closed before the moved-aside file is compared.
  std::optional<fs::path> aside;
  {
    SqlitePreferenceStore store(File());
    ASSERT_TRUE(store.IsPersistent());
    ASSERT_TRUE(store.MovedAsideTo().has_value());
    aside = store.MovedAsideTo();
    // Whatever was read back from the damaged file is what was saved in it, nothing else.
    for (const auto& [key, value] : store.Values()) EXPECT_TRUE(IsFromRealStore(key, value)) << key;
    EXPECT_EQ(store.PendingChanges(), 0u) << "what was carried over is saved at once";
    store.SetInt("LaunchCounter", 1);
    ASSERT_TRUE(store.Save());
  }

  EXPECT_EQ(aside->parent_path(), File().parent_path());
  // rfind with position 0 looks at the start alone, so this asks whether the name begins with the
  // prefix; the time stamp after it varies.
  EXPECT_EQ(aside->filename().string().rfind("preferences.sqlite.corrupt-", 0), 0u) << *aside;
  EXPECT_TRUE(ReadBytes(*aside) == bytes) << "the moved-aside file must keep its bytes";

  auto errors = log->Texts(LogLevel::Error);
  // One error names both the old path and the new one, so a single log line is enough to find the
  // file.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(aside->string()), std::string::npos) << errors[0];
  EXPECT_TRUE(log->Contains("Starting a new preference store at " + File().string() + ": "));

  // A second start must find a sound store: moving aside happens once and does not repeat at each
  // open.
  SqlitePreferenceStore reopened(File());
  EXPECT_FALSE(reopened.MovedAsideTo().has_value());
  EXPECT_EQ(reopened.GetInt("LaunchCounter"), 1);
}

// Bytes that look random but are the same in each run, as the start value is fixed. Unsigned
// arithmetic wraps by definition, so the overflow is harmless, and the top eight bits are taken
// because the low bits of such a generator repeat in short cycles.
std::string Garbage(std::size_t size) {
  std::string bytes;
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < size; ++i) {
    state = state * 1664525u + 1013904223u;
    bytes += static_cast<char>(state >> 24);
  }
  return bytes;
}

// Cuts a real store to a share of its size. At 0.5 the front of the file survives, so it still
// looks like an SQLite database whose later pages are gone.
void Truncate(const fs::path& file, double fraction) {
  WriteRealStore(file);
  fs::resize_file(file, static_cast<std::uintmax_t>(static_cast<double>(fs::file_size(file)) * fraction));
}

// The cases run from broken bytes to sound databases that are not this store. In the header case
// the length 16 counts the NUL that ends SQLite's signature; built from the bare literal, the
// string would stop one byte short.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableStore,
    ::testing::Values(
        BadFile{"TruncatedToHalf", [](const fs::path& f) { Truncate(f, 0.5); }},
        BadFile{"TruncatedInsideTheHeader",
                [](const fs::path& f) {
                  WriteRealStore(f);
                  // An SQLite header takes 100 bytes, so 50 leave the signature but not the whole
                  // header.
                  fs::resize_file(f, 50);
                }},
        BadFile{"GarbageBytes", [](const fs::path& f) { WriteBytes(f, Garbage(8192)); }},
        BadFile{"AnSqliteHeaderOverGarbage",
                [](const fs::path& f) { WriteBytes(f, std::string("SQLite format 3\0", 16) + Garbage(4096)); }},
        BadFile{"AnotherProgramsDatabase",
                [](const fs::path& f) {
                  RawDatabase raw(f);
                  // A sound database without the store's application id: it is moved aside like a
                  // damaged one, and its bytes are kept.
                  raw.Exec("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
                }},
        BadFile{"OurMarkWithoutTheTable",
                [](const fs::path& f) {
                  RawDatabase raw(f);
                  // Application id and version are right but the table is absent, so checking the
                  // marks alone would not be enough.
                  raw.Exec("PRAGMA application_id=" + std::to_string(SqlitePreferenceStore::ApplicationId) +
                           "; PRAGMA user_version=1; CREATE TABLE other (x);");
                }},
        BadFile{"OurTableWithTheWrongColumns",
                [](const fs::path& f) {
                  RawDatabase raw(f);
                  // Here the table's name is right as well, and the difference lies in its
                  // columns.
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
  // The companions take the new name plus their own suffix. SQLite finds a log by the name of its
  // database, so a log left behind would be taken for the new store's.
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
    // Keeps SQLite from copying the log back into the main file by itself, so the rows written
    // below stay in the log.
    writer.Exec("PRAGMA wal_autocheckpoint=0");
    for (int i = 0; i < 50; ++i) {
      writer.Exec("INSERT OR REPLACE INTO preferences VALUES (CAST('Extra" + std::to_string(i) + "' AS BLOB), " +
                  std::to_string(i) + ")");
    }
    // Has to happen while the writer is open: when the last connection closes, SQLite folds the
    // log into the main file and deletes it, and there would be nothing to copy.
    fs::copy_file(source, File());
    fs::copy_file(source.string() + "-wal", File().string() + "-wal");
  }
  fs::resize_file(File(), fs::file_size(File()) / 3);
  const std::string damaged = ReadBytes(File());
  // Hides the fixture's log inside this test; from here on the name means the bytes of the
  // write-ahead log.
  const std::string log = ReadBytes(File().string() + "-wal");
  ASSERT_GT(log.size(), 0u);

  SqlitePreferenceStore store(File());
  ASSERT_TRUE(store.MovedAsideTo().has_value());
  EXPECT_TRUE(ReadBytes(store.MovedAsideTo()->string() + "-wal") == log) << "salvage reads a copy";
  EXPECT_TRUE(ReadBytes(*store.MovedAsideTo()) == damaged);
  for (const auto& [key, value] : store.Values()) {
    if (key.starts_with("Extra")) {
      // "Extra" has five characters, so "Extra17" must hold 17. How many rows come back is left
      // open; what is checked is that none comes back wrong.
      EXPECT_EQ(value, PreferenceValue(std::stoi(key.substr(5)))) << key;
    } else {
      EXPECT_TRUE(IsFromRealStore(key, value)) << key;
    }
  }
}

// Damage inside the table: one page of records overwritten. The store is moved aside,
// and every record outside that page is carried over into the new store, durably.
TEST_F(SqliteStore, CarriesTheReadableRowsOfADamagedStoreIntoTheNewOne) {
  WriteRealStore(File());
  {
    RawDatabase raw(File());
    // The offsets below count in pages of 4096 bytes, and page 12 must exist, so both facts are
    // checked before the file is damaged.
    ASSERT_EQ(raw.Text("PRAGMA page_size"), "4096");
    ASSERT_GT(std::stoi(raw.Text("PRAGMA page_count")), 20);
  }
  std::string bytes = ReadBytes(File());
  // Page 12 is one of the table's leaves (its root, page 2, points at them all).
  const std::size_t page = 11 * 4096;
  // Starts at 8 to spare the header of the leaf page: it still looks like a leaf, but its cell
  // pointers and records are overwritten.
  for (std::size_t i = 8; i < 4096; ++i) bytes[page + i] = static_cast<char>(0x5a ^ (i * 31));
  WriteBytes(File(), bytes);
  log->Clear();

  std::size_t carried = 0;
  {
    SqlitePreferenceStore store(File());
    ASSERT_TRUE(store.MovedAsideTo().has_value());
    carried = store.Values().size();
    for (const auto& [key, value] : store.Values()) EXPECT_TRUE(IsFromRealStore(key, value)) << key;
    // Of 401 values some must be lost and most kept. An exact number would depend on how SQLite
    // fills its pages, so the test sets bounds.
    EXPECT_GT(carried, 300u) << "one page holds a few dozen records at most";
    EXPECT_LT(carried, 401u);
    EXPECT_EQ(store.PendingChanges(), 0u);
  }
  const auto warnings = log->Texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("carried over " + std::to_string(carried) + " values read back from "), std::string::npos)
      << warnings[0];
  // Reads the new file once more: the same number shows that the carried rows were written and not
  // merely held in memory.
  EXPECT_EQ(SqlitePreferenceStore(File()).Values().size(), carried) << "the carried rows are in the new file";
}

TEST_F(SqliteStore, NeverOverwritesAnEarlierMovedAsideFile) {
  // A fixed time, 2026-03-04 05:06:07, gives the stamp 20260304T050607Z. Passing the same time to
  // each call makes the names collide for certain.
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
  // Three names are passed over: the plain one and ".1" hold earlier files, and ".2" has a log
  // beside it. Moving there would overwrite that log or pair it with the wrong store.
  EXPECT_EQ(SqlitePreferenceStore::MoveAside(File(), now), fs::path(expected.string() + ".3"));

  EXPECT_EQ(ReadBytes(expected), "first");
  EXPECT_EQ(ReadBytes(expected.string() + ".1"), "second");
  // The log went along with the second file and got the same number.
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
  // A newer format is not damage: the file stays in place, so the program that wrote it can still
  // use it, and this store works in memory.
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_FALSE(store.MovedAsideTo().has_value());
  ASSERT_EQ(log->Texts(LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log->Contains("newer version"));
  store.SetInt("LaunchCounter", 8);
  EXPECT_EQ(store.GetInt("LaunchCounter"), 8);
  // Save reports the failure rather than pretending, and the change stays pending and readable.
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(store.PendingChanges(), 1u);
  EXPECT_TRUE(ReadBytes(File()) == bytes);
}

TEST_F(SqliteStore, RunsInMemoryWhenItsDirectoryCannotBeMade) {
  WriteBytes(temp / "blocked", "a file where the directory should be");
  SqlitePreferenceStore store(temp / "blocked/preferences.sqlite");
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(log->Contains((temp / "blocked").string()));
  // Setting and reading work without a file, so the program can run on; Save is where the caller
  // learns that nothing is kept.
  EXPECT_TRUE(store.SetString("STORAGE_Coins", "{}"));
  EXPECT_EQ(store.GetString("STORAGE_Coins"), "{}");
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ReadBytes(temp / "blocked"), "a file where the directory should be");
}

// Runs body in a child process without the superuser's right to write anything, so that
// file modes bind as they would for a player; body returns what went wrong, or nothing.
std::string RunUnprivileged(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  // The child gets a copy of the memory, so an EXPECT failing there would not reach the parent's
  // test result. What went wrong travels back as text through the pipe.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    std::string failure;
    // The superuser is not bound by file modes, so those rights must go first. The order is fixed:
    // after setuid the process may no longer change its groups. A run that is not the superuser's
    // skips all three calls.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      failure = "cannot drop the superuser's rights";
    } else {
      failure = body();
    }
    // Afterwards the child leaves through _exit, which skips the exit handlers and buffered output
    // it inherited; otherwise it could go on as a second copy of the test program.
    const ssize_t written = ::write(fds[1], failure.data(), failure.size());
    ::_exit(written == static_cast<ssize_t>(failure.size()) ? 0 : 1);
  }
  ::close(fds[1]);
  std::string failure;
  char buffer[512];
  // Ends at end of file, which comes once no write end is open; that is why the parent closes its
  // own first. Reading comes before waitpid, since a child stuck on a full pipe would never exit.
  for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    failure.append(buffer, static_cast<std::size_t>(got));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that crashed may have written nothing, and an empty string means success, so a bad
  // exit always adds text.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failure += " (the child process failed)";
  return failure;
}

struct ReadOnlyPlace {
  const char* what;
  fs::perms directory;  // of the data directory
  fs::perms file;       // of the store file and its companions
  bool logLeftBehind;   // the store as a killed run leaves it: its last save only in the log
};

void PrintTo(const ReadOnlyPlace& place, std::ostream* out) {
  *out << place.what;
}

class ReadOnlyStore : public SqliteStore, public ::testing::WithParamInterface<ReadOnlyPlace> {};

TEST_P(ReadOnlyStore, LoadsWhatIsThereSaysSavingIsOffAndLeavesTheFileAlone) {
  const ReadOnlyPlace& place = GetParam();
  const fs::path directory = temp / "data";
  const fs::path file = directory / "preferences.sqlite";
  fs::create_directories(directory);
  WriteRealStore(file);
  if (place.logLeftBehind) {
    // A copy taken while a store is open holds its last save in the write-ahead log only.
    fs::create_directories(temp / "killed");
    // Stays open during the copy, since closing it would fold the log into the main file. The
    // value 8 is then in the copied log, while the copied main file still says 7.
    SqlitePreferenceStore open(file);
    open.SetInt("LaunchCounter", 8);
    ASSERT_TRUE(open.Save());
    for (const char* suffix : {"", "-wal"}) {
      fs::copy_file(file.string() + suffix, (temp / "killed/preferences.sqlite").string() + suffix);
    }
    open.SetInt("LaunchCounter", 7);
    ASSERT_TRUE(open.Save());
  }
  const fs::path source = place.logLeftBehind ? temp / "killed/preferences.sqlite" : file;
  if (place.logLeftBehind) {
    // Swaps the directory for the copy, which has a log but no "-shm" file. The store opened above
    // is closed by now, at the end of its block.
    fs::remove_all(directory);
    fs::rename(temp / "killed", directory);
  }
  // Checks the setup itself: a log lies beside the store just when the case asks for one.
  ASSERT_EQ(fs::exists(file.string() + "-wal"), place.logLeftBehind);
  const int launches = place.logLeftBehind ? 8 : 7;
  const std::string bytes = ReadBytes(file);
  const std::string logBytes = ReadBytes(file.string() + "-wal");
  for (const auto& entry : fs::directory_iterator(directory)) fs::permissions(entry.path(), place.file);
  // Lets other users pass through the temporary folder; without it the child could fail to reach
  // the store at all, and the test would not show what the modes below do.
  fs::permissions(temp.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(directory, place.directory);

  const std::string failure = RunUnprivileged([&]() -> std::string {
    ScopedLogCapture childLog;
    SqlitePreferenceStore store(file);
    // With a log left behind, 8 proves that the log was read although nothing could be written; a
    // reader of the main file alone would report 7.
    if (store.Values().size() != 401u || store.GetInt("LaunchCounter") != launches ||
        store.GetString("STORAGE_Item3") != std::string(200, 'd')) {
      return "loaded " + std::to_string(store.Values().size()) + " values, LaunchCounter " +
             std::to_string(store.GetInt("LaunchCounter"));
    }
    if (!store.IsReadOnly() || store.IsPersistent()) return "the store does not say it is read-only";
    const auto warnings = childLog->Texts(LogLevel::Warning);
    // Exactly one warning and no error: a place that cannot be written is a state the player
    // should know of, not damage.
    if (!childLog->Texts(LogLevel::Error).empty() || warnings.size() != 1u ||
        warnings[0].find("saving is off") == std::string::npos ||
        warnings[0].find(file.string()) == std::string::npos) {
      return "logged: " + (warnings.empty() ? std::string("no warning") : warnings[0]);
    }
    store.SetInt("LaunchCounter", launches + 1);
    if (store.Save()) return "a Save reported success";
    if (store.PendingChanges() != 1u || store.GetInt("LaunchCounter") != launches + 1) return "the change was lost";
    if (childLog->Texts(LogLevel::Error).size() != 1u) return "the failed Save logged no error";
    return {};
  });
  // Gives the owner full rights again, so the directory can be cleared after the test.
  fs::permissions(directory, fs::perms::owner_all);
  EXPECT_EQ(failure, "");
  EXPECT_TRUE(ReadBytes(file) == bytes);
  EXPECT_TRUE(ReadBytes(file.string() + "-wal") == logBytes);
  // SQLite normally makes a "-shm" file when it opens a WAL database, so its absence shows that
  // the store was read another way.
  EXPECT_EQ(fs::exists(file.string() + "-shm"), false) << "nothing is made beside the file";
  // Once the place can be written again, the same file opens as the store it was.
  for (const auto& entry : fs::directory_iterator(directory)) fs::permissions(entry.path(), fs::perms::owner_all);
  EXPECT_EQ(SqlitePreferenceStore(file).GetInt("LaunchCounter"), launches);
}

// On a directory the execute bit is the right to reach the files inside; with read alone the child
// could list the names but open none of them.
constexpr fs::perms ReadAndList = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
constexpr fs::perms ReadOnlyFile = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

// In the third case the directory can be written and just the file cannot, so new files could be
// made beside it; the test still demands that none are.
INSTANTIATE_TEST_SUITE_P(Places, ReadOnlyStore,
                         ::testing::Values(ReadOnlyPlace{"ReadOnlyDirectory", ReadAndList, ReadOnlyFile, false},
                                           ReadOnlyPlace{"ReadOnlyDirectoryWithLog", ReadAndList, ReadOnlyFile, true},
                                           ReadOnlyPlace{"ReadOnlyFile", fs::perms::all, ReadOnlyFile, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(SqliteStore, SkipsAStoredRowOfAnUnknownTypeAndKeepsItInTheFile) {
  WriteRealStore(File());
  {
    RawDatabase raw(File());
    // Three ways to be no value of the store: 2.5 is a real number, 5000000000 lies above the
    // largest 32-bit integer, 2147483647, and NULL is neither integer nor blob.
    raw.Exec(
        "INSERT INTO preferences VALUES (CAST('Odd' AS BLOB), 2.5);"
        "INSERT INTO preferences VALUES (CAST('Huge' AS BLOB), 5000000000);"
        "INSERT INTO preferences VALUES (CAST('Nothing' AS BLOB), NULL);");
  }
  log->Clear();
  {
    SqlitePreferenceStore store(File());
    ASSERT_TRUE(store.IsPersistent());
    // Rows it cannot read do not make the file a damaged one: it stays in use, and the other
    // values load as usual.
    EXPECT_FALSE(store.MovedAsideTo().has_value());
    EXPECT_FALSE(store.HasKey("Odd"));
    EXPECT_FALSE(store.HasKey("Huge"));
    EXPECT_FALSE(store.HasKey("Nothing"));
    EXPECT_EQ(store.GetInt("LaunchCounter"), 7);
    // Three bad rows are few enough to be reported one by one, without the line that sums up the
    // rest.
    EXPECT_EQ(log->Texts(LogLevel::Error).size(), 3u);
    EXPECT_TRUE(log->Contains("skipped key \"Odd\""));
    store.SetInt("LaunchCounter", 8);
    ASSERT_TRUE(store.Save());
  }
  // Save wrote the changed key and left the row it had skipped, so a value this program cannot
  // read is still there for one that can.
  EXPECT_EQ(RawDatabase(File()).Text("SELECT value FROM preferences WHERE key = CAST('Odd' AS BLOB)"), "2.5");
}

}  // namespace
}  // namespace Vorn::Engine

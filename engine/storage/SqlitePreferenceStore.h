#pragma once
// The default preference store: one SQLite file (WAL journal, full sync on commit) whose
// contents are read whole at open and kept in memory; Save writes every change since the
// last Save in one transaction, so after a crash or kill the file holds the last
// completed Save, whole. A file that is not a readable store is moved aside, never
// overwritten, and the store starts with every row that could still be read from it. A file that can be read but not
// written (a read-only file, directory or file system) is loaded, and saving is off for the run. The application opens
// one per run.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/CachedPreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Vorn::Engine {

struct SqliteStoreOptions {
  // How long Save and open wait for another connection's lock before failing.
  std::chrono::milliseconds busyTimeout{2000};
};

class SqlitePreferenceStore final : public CachedPreferenceStore {
 public:
  static constexpr std::string_view FileName = "preferences.sqlite";
  // Marks the file as ours in the SQLite header ("VRNP"), so a stranger's database is
  // told apart from a store.
  static constexpr std::int32_t ApplicationId = 0x56524E50;
  static constexpr std::int32_t FormatVersion = 1;

  using Options = SqliteStoreOptions;

  // Opens or creates the store file, creating missing directories. Never throws for a
  // bad or missing file: see IsPersistent and MovedAsideTo.
  explicit SqlitePreferenceStore(std::filesystem::path file, Options options = {});
  // The store file <directory>/preferences.sqlite.
  static std::unique_ptr<SqlitePreferenceStore> OpenInDirectory(const std::filesystem::path& directory,
                                                                Options options = {});
  // The store a run of the game or a tool uses: the file in `directory`, or, when no
  // directory is given, a store in memory, so the run keeps nothing.
  static std::unique_ptr<PreferenceStore> OpenForRun(const std::filesystem::path& directory);
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  // False when the file could not be used this run (no access, locked, a newer format, or
  // a bad file that could not be moved aside): the store then works in memory, the file
  // is left untouched, and Save fails with an error.
  bool IsPersistent() const { return _db != nullptr; }
  // True when the file or its directory cannot be written this run: what the file holds
  // is loaded all the same (IsPersistent is false), the file is left untouched, and Save
  // fails with an error, its changes kept pending.
  bool IsReadOnly() const { return _readOnly.has_value(); }
  // Where an unreadable file found at open was moved.
  const std::optional<std::filesystem::path>& MovedAsideTo() const { return _movedAsideTo; }

  // Renames file (and its -wal, -shm and -journal companions) to
  // "<file>.corrupt-<UTC yyyymmddThhmmssZ>", adding ".1", ".2", ... when that name is
  // taken; nothing existing is overwritten. Empty, with an error logged, on failure.
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                        std::chrono::system_clock::time_point now);

 protected:
  bool Commit(const PreferenceChanges& changes, std::string& failure) override;

 private:
  enum class OpenOutcome { Ready, NotAStore, Unavailable, ReadOnly };

  OpenOutcome Open(std::string& reason);
  // The checks made before anything is read; fresh when the file holds no database yet.
  OpenOutcome Inspect(bool& fresh, std::string& reason);
  // Reads every row; forWriting prepares the statements Save uses.
  OpenOutcome Load(std::string& reason, bool forWriting);
  void OpenForReading(std::string whyReadOnly);
  // Takes every value that still reads back from the moved-aside file into this store
  // and saves them, saying how many were carried over and lost.
  void CarryOver(const std::filesystem::path& aside);
  // Loads the file through a connection that only reads and closes it again.
  OpenOutcome Read(std::string& reason);
  void Close();

  std::filesystem::path _path;
  Options _options;
  std::optional<std::filesystem::path> _movedAsideTo;
  std::optional<std::string> _readOnly;  // why the file cannot be written
  bool _startedFresh = false;            // the file held no store, and one was made in it
  sqlite3* _db = nullptr;
  sqlite3_stmt* _write = nullptr;
  sqlite3_stmt* _delete = nullptr;
  sqlite3_stmt* _deleteAll = nullptr;
};

}  // namespace Vorn::Engine

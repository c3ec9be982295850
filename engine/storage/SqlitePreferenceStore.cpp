#include "engine/storage/SqlitePreferenceStore.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "engine/runtime/Log.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/MemoryPreferenceStore.h"

namespace Vorn::Engine {
namespace {

// Keys and string values are BLOBs so that any bytes survive unchanged; the value
// column has BLOB (that is, no) affinity, so an integer stays an integer. What a value
// may be (a 32-bit integer or a byte string) is checked when the file is read, not by
// constraints: a row edited in by hand is then skipped on its own instead of making the
// integrity check fail for the whole file.
constexpr const char* CreateSchema = R"sql(
CREATE TABLE preferences (
  key   BLOB NOT NULL PRIMARY KEY,
  value BLOB
) WITHOUT ROWID;
)sql";

constexpr std::string_view CompanionSuffixes[] = {"-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += std::string(suffix);
  return result;
}

std::string Message(sqlite3* db, int code) {
  std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return text + " (SQLite code " + std::to_string(code) + ")";
}

// Damage or a stranger's bytes, as opposed to trouble reaching a file that may be fine.
bool IsDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void SyncDirectory(const std::filesystem::path& directory) {
  int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Renames without replacing an existing target; EEXIST when the target is taken.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#if defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(to, error))) return EEXIST;
  if (std::rename(from.c_str(), to.c_str()) == 0) return 0;
  return errno;
}

std::string UtcStamp(std::chrono::system_clock::time_point now) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Whether the file could be an SQLite database at all: empty (SQLite takes that as a new
// database) or a complete 100-byte header with the format's magic. Checked before SQLite
// opens the file, so a stranger's file and its companions are moved aside untouched.
bool LooksLikeDatabase(const std::filesystem::path& file, std::string& reason) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return true;
  auto size = std::filesystem::file_size(file, error);
  if (error || size == 0) return true;
  if (size < 100) {
    reason = "only " + std::to_string(size) + " bytes, shorter than a database header";
    return false;
  }
  char header[16] = {};
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;  // let SQLite report why it cannot be read
  ssize_t got = ::read(fd, header, sizeof header);
  ::close(fd);
  if (got == static_cast<ssize_t>(sizeof header) && std::memcmp(header, "SQLite format 3", 16) == 0) return true;
  reason = "not an SQLite database (bad header)";
  return false;
}

// Whether this process may write the store: the file, when there is one, and its
// directory, where SQLite keeps the write-ahead log beside it. A read-only file system
// refuses even the superuser here.
bool Writable(const std::filesystem::path& file, std::string& reason) {
  if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0) {
    reason = "the file is read-only (" + std::string(std::strerror(errno)) + ")";
    return false;
  }
  const std::filesystem::path directory = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (::access(directory.c_str(), W_OK) != 0) {
    reason = "its directory " + directory.string() + " is read-only (" + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

bool HasLogContent(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(WithSuffix(file, "-wal"), error);
  return !error && size > 0;
}

// The name SQLite opens for reading a file nothing will change while it is read: it
// then needs no lock file or shared-memory file beside it, which a read-only
// directory could not hold.
std::string ImmutableUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (unsigned char c : std::filesystem::absolute(file).string()) {
    if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri + "?immutable=1";
}

// A private copy of a store and its write-ahead log, for reading a log that cannot be
// read where it is; removed with the object.
class ReadingCopy {
 public:
  explicit ReadingCopy(const std::filesystem::path& file, std::string& reason) {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "vorn-preferences-XXXXXX").string();
    if (error || ::mkdtemp(pattern.data()) == nullptr) {
      reason = "no temporary folder to read its write-ahead log in";
      return;
    }
    _directory = pattern;
    const std::filesystem::path copy = _directory / file.filename();
    if (!std::filesystem::copy_file(file, copy, error) ||
        !std::filesystem::copy_file(WithSuffix(file, "-wal"), WithSuffix(copy, "-wal"), error)) {
      reason = "its write-ahead log could not be copied to be read: " + error.message();
      return;
    }
    _file = copy;
  }
  ~ReadingCopy() {
    std::error_code ignored;
    if (!_directory.empty()) std::filesystem::remove_all(_directory, ignored);
  }
  ReadingCopy(const ReadingCopy&) = delete;
  ReadingCopy& operator=(const ReadingCopy&) = delete;

  // Empty when the copy could not be made.
  const std::filesystem::path& File() const { return _file; }

 private:
  std::filesystem::path _directory;
  std::filesystem::path _file;
};

// Runs a statement that takes no outside data.
int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The single integer a pragma or count query answers; false with the code on failure.
bool QueryInt(sqlite3* db, const char* sql, std::int64_t& value, int& code) {
  sqlite3_stmt* statement = nullptr;
  code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (code != SQLITE_OK) return false;
  code = sqlite3_step(statement);
  bool ok = code == SQLITE_ROW;
  if (ok) {
    value = sqlite3_column_int64(statement, 0);
    code = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return ok;
}

bool QueryText(sqlite3* db, const char* sql, std::string& value, int& code) {
  sqlite3_stmt* statement = nullptr;
  code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (code != SQLITE_OK) return false;
  code = sqlite3_step(statement);
  bool ok = code == SQLITE_ROW;
  if (ok) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    value = text != nullptr ? text : "";
    code = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return ok;
}

std::string Bytes(sqlite3_stmt* statement, int column) {
  const void* data = sqlite3_column_blob(statement, column);
  int size = sqlite3_column_bytes(statement, column);
  if (data == nullptr || size <= 0) return {};
  return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

int BindBytes(sqlite3_stmt* statement, int index, std::string_view bytes) {
  // A null pointer would bind SQL NULL, so an empty value is bound as a zero-length blob.
  if (bytes.empty()) return sqlite3_bind_zeroblob(statement, index, 0);
  return sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_STATIC);
}

// Shows a key in a log line without letting control bytes through.
std::string Printable(std::string_view key) {
  std::string out;
  for (unsigned char c : key.substr(0, 80)) {
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    }
  }
  if (key.size() > 80) out += "...";
  return out;
}

// What a stored row is, or why it is not a value of the store; the table's own checks
// leave this to the reader, so a row edited in by hand costs only itself.
const char* ReadRow(sqlite3_stmt* select, std::string& key, PreferenceValue& value) {
  const int keyType = sqlite3_column_type(select, 0);
  key = Bytes(select, 0);
  if ((keyType != SQLITE_BLOB && keyType != SQLITE_TEXT) || key.empty()) return "its key is not a byte string";
  const int valueType = sqlite3_column_type(select, 1);
  if (valueType == SQLITE_INTEGER) {
    const std::int64_t number = sqlite3_column_int64(select, 1);
    if (number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max()) {
      value = static_cast<std::int32_t>(number);
      return nullptr;
    }
  } else if (valueType == SQLITE_BLOB || valueType == SQLITE_TEXT) {
    value = Bytes(select, 1);
    return nullptr;
  }
  return "its value is neither a 32-bit integer nor a string";
}

// How many skipped rows are named one by one before the rest are only counted.
constexpr int NamedBadRows = 5;

// What could be read back from a store that was moved aside.
struct Salvage {
  PreferenceMap values;
  std::size_t lost = 0;  // rows that were read but are not values of the store
  std::string gap;       // why part of the table could not be read, when it could not
};

// Reads every row that still reads back as a key and a value from `file`, a damaged
// store, without changing it or anything beside it. The table is read in key order
// until the damage stops the reading, then from the other end back to the damage, so
// one broken page costs only the rows it holds.
Salvage SalvageRows(const std::filesystem::path& file) {
  Salvage salvage;
  std::string unused;
  if (!LooksLikeDatabase(file, unused)) {
    salvage.gap = "it is not an SQLite database";
    return salvage;
  }
  std::optional<ReadingCopy> copy;
  std::string target;
  int flags = SQLITE_OPEN_READONLY;
  if (HasLogContent(file)) {
    copy.emplace(file, salvage.gap);
    if (copy->File().empty()) return salvage;
    target = copy->File().string();
  } else {
    target = ImmutableUri(file);
    flags |= SQLITE_OPEN_URI;
  }
  sqlite3* db = nullptr;
  int code = sqlite3_open_v2(target.c_str(), &db, flags, nullptr);
  std::int64_t applicationId = 0;
  if (code == SQLITE_OK && QueryInt(db, "PRAGMA application_id", applicationId, code) &&
      applicationId != SqlitePreferenceStore::ApplicationId) {
    // A stranger's database holds nothing of ours.
    salvage.gap = "it is not a preference store";
    sqlite3_close_v2(db);
    return salvage;
  }
  auto scan = [&](const char* sql, const std::string* stopAt) {
    sqlite3_stmt* select = nullptr;
    int result = sqlite3_prepare_v2(db, sql, -1, &select, nullptr);
    std::string key;
    PreferenceValue value;
    std::optional<std::string> last;
    while (result == SQLITE_OK && (result = sqlite3_step(select)) == SQLITE_ROW) {
      result = SQLITE_OK;
      const char* problem = ReadRow(select, key, value);
      if (stopAt && key <= *stopAt) break;
      if (problem) {
        ++salvage.lost;
      } else {
        salvage.values.insert_or_assign(key, std::move(value));
      }
      last = key;
    }
    if (result != SQLITE_OK && result != SQLITE_DONE && salvage.gap.empty()) salvage.gap = Message(db, result);
    sqlite3_finalize(select);
    return result == SQLITE_DONE || result == SQLITE_OK ? std::optional<std::string>()
                                                        : std::optional(last.value_or(""));
  };
  if (code != SQLITE_OK) {
    salvage.gap = Message(db, code);
  } else if (const auto stoppedAfter = scan("SELECT key, value FROM preferences ORDER BY key", nullptr)) {
    scan("SELECT key, value FROM preferences ORDER BY key DESC", &*stoppedAfter);
  }
  sqlite3_close_v2(db);
  return salvage;
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, Options options)
    : _path(std::move(file)), _options(options) {
  std::error_code error;
  const bool existed = std::filesystem::exists(_path, error);
  const auto sizeFound = existed ? std::filesystem::file_size(_path, error) : 0;
  std::string reason;
  OpenOutcome outcome = Open(reason);
  if (outcome == OpenOutcome::ReadOnly) {
    Close();
    OpenForReading(std::move(reason));
    return;
  }
  if (outcome == OpenOutcome::NotAStore) {
    Close();
    _movedAsideTo = MoveAside(_path, std::chrono::system_clock::now());
    if (!_movedAsideTo) {
      Log::Error("Preference store " + _path.string() + " is not readable (" + reason +
                 ") and could not be moved aside; it is left as it is and nothing will be saved this run");
      return;
    }
    Log::Error("Preference store " + _path.string() + " is not readable (" + reason + "); moved it aside to " +
               _movedAsideTo->string());
    outcome = Open(reason);
    if (outcome == OpenOutcome::Ready) {
      CarryOver(*_movedAsideTo);
      return;
    }
  }
  if (outcome == OpenOutcome::Ready && _startedFresh) {
    // A player whose progress is gone should find out why in the log, not guess.
    if (!existed) {
      Log::Info("Preference store: there was none at " + _path.string() + "; started a new one");
    } else {
      Log::Warning("Preference store " + _path.string() + " held no saved data (" + std::to_string(sizeFound) +
                   " bytes); started a new store in it");
    }
  }
  if (outcome != OpenOutcome::Ready) {
    Close();
    Log::Error("Preference store " + _path.string() + " cannot be used (" + reason +
               "); the file is left as it is and nothing will be saved this run");
  }
}

void SqlitePreferenceStore::CarryOver(const std::filesystem::path& aside) {
  Salvage salvage = SalvageRows(aside);
  const std::size_t carried = salvage.values.size();
  for (auto& [key, value] : salvage.values) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      SetInt(key, *number);
    } else {
      SetString(key, std::get<std::string>(value));
    }
  }
  std::string line = "Starting a new preference store at " + _path.string() + ": ";
  if (carried == 0 && salvage.lost == 0) {
    line += "nothing could be read back from " + aside.string();
  } else {
    line += "carried over " + std::to_string(carried) + (carried == 1 ? " value" : " values") + " read back from " +
            aside.string();
    if (salvage.lost > 0) {
      line += ", lost " + std::to_string(salvage.lost) + (salvage.lost == 1 ? " row" : " rows") +
              " that are not values of the store";
    }
  }
  if (!salvage.gap.empty()) {
    line +=
        carried + salvage.lost > 0 ? "; the rest could not be read (" + salvage.gap + ")" : " (" + salvage.gap + ")";
  }
  Log::Warning(line);
  // Into the new file at once: a kill now must not lose what was just saved from the old.
  if (carried > 0) Save();
}

void SqlitePreferenceStore::OpenForReading(std::string whyReadOnly) {
  _readOnly = std::move(whyReadOnly);
  std::error_code error;
  if (!std::filesystem::exists(_path, error)) {
    Log::Warning("Preference store " + _path.string() + " cannot be written (" + *_readOnly +
                 "); there is no saved data, and saving is off this run");
    return;
  }
  std::string reason;
  OpenOutcome outcome = Read(reason);
  Close();
  if (outcome == OpenOutcome::Ready) {
    Log::Warning("Preference store " + _path.string() + " cannot be written (" + *_readOnly + "); its " +
                 std::to_string(Values().size()) + " saved values are loaded, and saving is off this run");
    return;
  }
  Log::Error("Preference store " + _path.string() + " cannot be written (" + *_readOnly + ") nor read (" + reason +
             "); the file is left as it is, the store starts empty and saving is off this run");
}

SqlitePreferenceStore::OpenOutcome SqlitePreferenceStore::Read(std::string& reason) {
  // Without a write-ahead log the main file is the whole store and is read as it lies;
  // a log needs a shared-memory file beside it to be read, which the directory may not
  // take, so it is read from a copy.
  std::optional<ReadingCopy> copy;
  std::string target;
  int flags = SQLITE_OPEN_READONLY;
  if (HasLogContent(_path)) {
    copy.emplace(_path, reason);
    if (copy->File().empty()) return OpenOutcome::Unavailable;
    target = copy->File().string();
  } else {
    target = ImmutableUri(_path);
    flags |= SQLITE_OPEN_URI;
  }
  int code = sqlite3_open_v2(target.c_str(), &_db, flags, nullptr);
  OpenOutcome outcome = OpenOutcome::Unavailable;
  bool fresh = false;
  if (code != SQLITE_OK) {
    reason = Message(_db, code);
  } else {
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, static_cast<int>(_options.busyTimeout.count()));
    outcome = Inspect(fresh, reason);
    if (outcome == OpenOutcome::Ready && !fresh) outcome = Load(reason, false);
  }
  // The copy goes with this scope, so the connection must go first.
  Close();
  return outcome;
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::OpenInDirectory(const std::filesystem::path& directory,
                                                                              Options options) {
  return std::make_unique<SqlitePreferenceStore>(directory / FileName, options);
}

std::unique_ptr<PreferenceStore> SqlitePreferenceStore::OpenForRun(const std::filesystem::path& directory) {
  if (directory.empty()) return std::make_unique<MemoryPreferenceStore>();
  return OpenInDirectory(directory);
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  if (std::size_t pending = PendingChanges(); pending > 0) {
    Log::Warning("Preference store " + _path.string() + " closed with " + std::to_string(pending) +
                 " unsaved changes; they are dropped");
  }
  Close();
}

void SqlitePreferenceStore::Close() {
  sqlite3_finalize(_write);
  sqlite3_finalize(_delete);
  sqlite3_finalize(_deleteAll);
  _write = _delete = _deleteAll = nullptr;
  if (_db != nullptr) sqlite3_close_v2(_db);
  _db = nullptr;
}

SqlitePreferenceStore::OpenOutcome SqlitePreferenceStore::Open(std::string& reason) {
  if (_path.has_parent_path() && !EnsureDirectory(_path.parent_path())) {
    reason = "its directory cannot be created";
    return OpenOutcome::Unavailable;
  }
  if (!LooksLikeDatabase(_path, reason)) return OpenOutcome::NotAStore;
  if (!Writable(_path, reason)) return OpenOutcome::ReadOnly;
  int code = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) {
    reason = Message(_db, code);
    return OpenOutcome::Unavailable;
  }
  if (sqlite3_db_readonly(_db, "main") == 1) {
    reason = "SQLite could open it only for reading";
    return OpenOutcome::ReadOnly;
  }
  sqlite3_extended_result_codes(_db, 1);
  // Until the file is known to be a store, closing must not checkpoint or delete a
  // write-ahead log that may belong to a damaged file: it is moved aside with it.
  sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(_db, static_cast<int>(_options.busyTimeout.count()));

  auto failed = [&](int failure) {
    reason = Message(_db, failure);
    return IsDamage(failure) ? OpenOutcome::NotAStore : OpenOutcome::Unavailable;
  };

  bool fresh = false;
  if (OpenOutcome outcome = Inspect(fresh, reason); outcome != OpenOutcome::Ready) return outcome;

  auto useWriteAheadLog = [&]() {
    std::string mode;
    if (!QueryText(_db, "PRAGMA journal_mode=WAL", mode, code)) return failed(code);
    if (mode != "wal") {
      reason = "the file cannot use a write-ahead log (journal mode " + mode + ")";
      return OpenOutcome::Unavailable;
    }
    if ((code = Exec(_db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return failed(code);
    return OpenOutcome::Ready;
  };

  _startedFresh = fresh;
  if (fresh) {
    if (OpenOutcome outcome = useWriteAheadLog(); outcome != OpenOutcome::Ready) return outcome;
    const std::string create = std::string("BEGIN IMMEDIATE;") + CreateSchema +
                               "PRAGMA application_id=" + std::to_string(ApplicationId) +
                               ";PRAGMA user_version=" + std::to_string(FormatVersion) + ";COMMIT;";
    if ((code = Exec(_db, create.c_str())) != SQLITE_OK) {
      OpenOutcome outcome = failed(code);
      Exec(_db, "ROLLBACK");
      return outcome;
    }
  }
  if (OpenOutcome outcome = Load(reason, true); outcome != OpenOutcome::Ready) return outcome;
  if (!fresh) {
    if (OpenOutcome outcome = useWriteAheadLog(); outcome != OpenOutcome::Ready) return outcome;
  }
  sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return OpenOutcome::Ready;
}

SqlitePreferenceStore::OpenOutcome SqlitePreferenceStore::Inspect(bool& fresh, std::string& reason) {
  auto failed = [&](int failure) {
    reason = Message(_db, failure);
    return IsDamage(failure) ? OpenOutcome::NotAStore : OpenOutcome::Unavailable;
  };
  // Look before changing anything (the journal mode is written into the file), so a
  // stranger's database is moved aside as it was found.
  int code = SQLITE_OK;
  std::int64_t applicationId = 0;
  std::int64_t version = 0;
  std::int64_t objects = 0;
  if (!QueryInt(_db, "PRAGMA application_id", applicationId, code)) return failed(code);
  if (!QueryInt(_db, "PRAGMA user_version", version, code)) return failed(code);
  if (!QueryInt(_db, "SELECT count(*) FROM sqlite_schema", objects, code)) return failed(code);

  fresh = applicationId == 0 && version == 0 && objects == 0;
  if (fresh) return OpenOutcome::Ready;
  if (applicationId != ApplicationId) {
    reason = "a database that is not a preference store (application id " + std::to_string(applicationId) + ")";
    return OpenOutcome::NotAStore;
  }
  if (version > FormatVersion) {
    reason = "written in format " + std::to_string(version) + " by a newer version; this one reads format " +
             std::to_string(FormatVersion);
    return OpenOutcome::Unavailable;
  }
  if (version < 1) {
    reason = "a preference store without a format version";
    return OpenOutcome::NotAStore;
  }
  std::string check;
  if (!QueryText(_db, "PRAGMA quick_check(1)", check, code)) return failed(code);
  if (check != "ok") {
    reason = "damaged: " + check;
    return OpenOutcome::NotAStore;
  }
  return OpenOutcome::Ready;
}

SqlitePreferenceStore::OpenOutcome SqlitePreferenceStore::Load(std::string& reason, bool forWriting) {
  sqlite3_stmt* select = nullptr;
  int code = sqlite3_prepare_v2(_db, "SELECT key, value FROM preferences", -1, &select, nullptr);
  if (code != SQLITE_OK) {
    bool damage = IsDamage(code);
    reason = damage ? Message(_db, code) : "no table of preferences in it: " + Message(_db, code);
    return damage || (code & 0xff) == SQLITE_ERROR ? OpenOutcome::NotAStore : OpenOutcome::Unavailable;
  }
  PreferenceMap values;
  std::string key;
  PreferenceValue value;
  int skipped = 0;
  while ((code = sqlite3_step(select)) == SQLITE_ROW) {
    // A row edited in by hand is skipped and left in the file, so nothing is lost.
    const char* problem = ReadRow(select, key, value);
    if (!problem) {
      values.insert_or_assign(std::move(key), std::move(value));
      continue;
    }
    if (++skipped > NamedBadRows) continue;
    Log::Error("Preference store " + _path.string() + ": skipped " +
               (key.empty() ? std::string("a row") : "key \"" + Printable(key) + "\"") + ", because " + problem);
  }
  sqlite3_finalize(select);
  if (skipped > NamedBadRows) {
    Log::Error("Preference store " + _path.string() + ": skipped " + std::to_string(skipped - NamedBadRows) +
               " more rows that are not values of the store (" + std::to_string(skipped) + " in all)");
  }
  if (code != SQLITE_DONE) {
    reason = Message(_db, code);
    return IsDamage(code) ? OpenOutcome::NotAStore : OpenOutcome::Unavailable;
  }
  if (!forWriting) {
    ResetValues(std::move(values));
    return OpenOutcome::Ready;
  }

  const char* statements[] = {"INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)",
                              "DELETE FROM preferences WHERE key = ?1", "DELETE FROM preferences"};
  sqlite3_stmt** targets[] = {&_write, &_delete, &_deleteAll};
  for (int i = 0; i < 3; ++i) {
    code = sqlite3_prepare_v3(_db, statements[i], -1, SQLITE_PREPARE_PERSISTENT, targets[i], nullptr);
    if (code != SQLITE_OK) {
      reason = "its table of preferences has the wrong shape: " + Message(_db, code);
      return IsDamage(code) || (code & 0xff) == SQLITE_ERROR ? OpenOutcome::NotAStore : OpenOutcome::Unavailable;
    }
  }
  ResetValues(std::move(values));
  return OpenOutcome::Ready;
}

bool SqlitePreferenceStore::Commit(const PreferenceChanges& changes, std::string& failure) {
  if (_readOnly) {
    failure = "Save to " + _path.string() + " failed: the file cannot be written this run (" + *_readOnly + ")";
    return false;
  }
  if (_db == nullptr) {
    failure = "Save to " + _path.string() + " failed: the file could not be used this run";
    return false;
  }
  if (changes.Empty()) return true;

  auto step = [&](sqlite3_stmt* statement) {
    int result = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result == SQLITE_DONE ? SQLITE_OK : result;
  };

  int code = Exec(_db, "BEGIN IMMEDIATE");
  if (code == SQLITE_OK && changes.deleteAll) code = step(_deleteAll);
  for (std::size_t i = 0; code == SQLITE_OK && i < changes.writes.size(); ++i) {
    const auto& write = changes.writes[i];
    if (write.value == nullptr) {
      code = BindBytes(_delete, 1, write.key);
      if (code == SQLITE_OK) code = step(_delete);
      continue;
    }
    code = BindBytes(_write, 1, write.key);
    if (code == SQLITE_OK) {
      if (const auto* number = std::get_if<std::int32_t>(write.value)) {
        code = sqlite3_bind_int(_write, 2, *number);
      } else {
        code = BindBytes(_write, 2, std::get<std::string>(*write.value));
      }
    }
    code = code == SQLITE_OK ? step(_write) : code;
  }
  if (code == SQLITE_OK) code = Exec(_db, "COMMIT");
  if (code == SQLITE_OK) return true;

  std::string message = Message(_db, code);
  sqlite3_reset(_write);
  sqlite3_clear_bindings(_write);
  sqlite3_reset(_delete);
  sqlite3_clear_bindings(_delete);
  if (sqlite3_get_autocommit(_db) == 0) Exec(_db, "ROLLBACK");
  failure = "Save to " + _path.string() + " failed: " + message;
  return false;
}

std::optional<std::filesystem::path> SqlitePreferenceStore::MoveAside(const std::filesystem::path& file,
                                                                      std::chrono::system_clock::time_point now) {
  std::filesystem::path base = file;
  base += ".corrupt-" + UtcStamp(now);
  std::error_code error;
  for (int counter = 0; counter < 1000; ++counter) {
    std::filesystem::path target = base;
    if (counter > 0) target += "." + std::to_string(counter);
    bool taken = false;
    for (std::string_view suffix : CompanionSuffixes) {
      taken = taken || std::filesystem::exists(std::filesystem::symlink_status(WithSuffix(target, suffix), error));
    }
    if (taken) continue;
    int result = RenameNoReplace(file, target);
    if (result == EEXIST) continue;
    if (result != 0) {
      Log::Error("Cannot move " + file.string() + " aside to " + target.string() + ": " + std::strerror(result));
      return std::nullopt;
    }
    // A companion left behind would be read as part of the fresh store, so its failure
    // fails the whole move.
    bool whole = true;
    for (std::string_view suffix : CompanionSuffixes) {
      std::filesystem::path companion = WithSuffix(file, suffix);
      if (!std::filesystem::exists(std::filesystem::symlink_status(companion, error))) continue;
      if (int moved = RenameNoReplace(companion, WithSuffix(target, suffix)); moved != 0) {
        Log::Error("Cannot move " + companion.string() + " aside: " + std::strerror(moved));
        whole = false;
      }
    }
    SyncDirectory(file.parent_path());
    if (!whole) return std::nullopt;
    return target;
  }
  Log::Error("Cannot move " + file.string() + " aside: every name from " + base.string() + " on is taken");
  return std::nullopt;
}

}  // namespace Vorn::Engine

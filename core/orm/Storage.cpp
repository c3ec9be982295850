#include "core/orm/Storage.h"

#include <chrono>
#include <ctime>

#include "engine/runtime/Log.h"
#include "engine/storage/DataDirectory.h"

namespace Vorn::Core::Packages::ScriptableORM {

namespace {

// Main thread only, like everything that reaches the store.
Engine::PreferenceStore*& CurrentStore() {
  static Engine::PreferenceStore* store = nullptr;
  return store;
}

std::optional<std::filesystem::path>& DataPath() {
  static std::optional<std::filesystem::path> path;
  return path;
}

std::string UtcStamp() {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

bool SameValue(const Engine::PreferenceStore& store, const std::string& a, const std::string& b) {
  const auto kind = store.KindOf(a);
  if (kind != store.KindOf(b)) return false;
  if (kind == Engine::PreferenceStore::Kind::Integer) return store.GetInt(a) == store.GetInt(b);
  return store.GetString(a) == store.GetString(b);
}

// Keeps the value under `key` aside, beside its earlier kept copies; the key it is under
// (an identical earlier copy's, when there is one), or empty when it could not be kept.
std::string KeepAside(Engine::PreferenceStore& store, const std::string& key, const std::string& prefix,
                      bool& already) {
  already = false;
  for (const std::string& kept : store.KeysStartingWith(prefix)) {
    if (SameValue(store, kept, key)) {
      already = true;
      return kept;
    }
  }
  const std::string base = prefix + UtcStamp();
  std::string target = base;
  for (int counter = 1; store.HasKey(target); ++counter) target = base + "." + std::to_string(counter);
  const bool kept = store.KindOf(key) == Engine::PreferenceStore::Kind::Integer
                        ? store.SetInt(target, store.GetInt(key))
                        : store.SetString(target, store.GetString(key));
  return kept ? target : std::string();
}

}  // namespace

// The base is initialised before the members, so the message is built from key before key is moved
// into _key.
StoredDataError::StoredDataError(std::string key, const Engine::Json::JsonError& cause)
    : Engine::Json::JsonError(key + ": " + cause.what(), ""), _key(std::move(key)), _jsonPath(cause.Path()) {}

Engine::PreferenceStore& CurrentPreferenceStore() {
  if (Engine::PreferenceStore* store = CurrentStore()) return *store;
  throw PreferenceStoreNotSetError(
      "No preference store is set for data assets: the application sets one at start "
      "(Vorn::Core::Packages::ScriptableORM::SetCurrentPreferenceStore)");
}

Engine::PreferenceStore* TryCurrentPreferenceStore() {
  return CurrentStore();
}

void SetCurrentPreferenceStore(Engine::PreferenceStore* store) {
  CurrentStore() = store;
}

// The old pointer is captured before the body replaces it. Nested scopes must therefore end in
// reverse order, or an outer store comes back too early.
ScopedPreferenceStore::ScopedPreferenceStore(Engine::PreferenceStore& store) : _previous(CurrentStore()) {
  CurrentStore() = &store;
}

ScopedPreferenceStore::~ScopedPreferenceStore() {
  CurrentStore() = _previous;
}

std::filesystem::path PersistentDataPath() {
  // A path that was set wins; otherwise the directory is resolved again on each call and not
  // remembered.
  if (DataPath()) return *DataPath();
  auto resolved = Engine::ResolveDataDirectory(Engine::DataDirectorySources::FromProcess(0, nullptr));
  return resolved ? *resolved : std::filesystem::current_path();
}

void SetPersistentDataPath(std::filesystem::path path) {
  DataPath() = std::move(path);
}

std::string StorageKey(std::string_view name) {
  std::string key = "STORAGE_";
  key += name;
  return key;
}

const Engine::Json::Limits& StoredTextLimits() {
  // The engine's one set, which its files and their writers keep to as well.
  static const Engine::Json::Limits limits;
  return limits;
}

bool WriteStoredJson(std::string_view name, const Engine::Json::Value& json) {
  // Fetched first, so a missing store throws before any text is produced.
  Engine::PreferenceStore& store = CurrentPreferenceStore();
  const std::string key = StorageKey(name);
  const std::string text = Engine::Json::Dump(json);
  // Text that loading would refuse must not replace what is stored: the last text that
  // reads back stays.
  if (const std::string problem = Engine::Json::BeyondLimits(json, text.size(), StoredTextLimits()); !problem.empty()) {
    Engine::Log::Error(key + ": not saved: reading it back would fail (" + problem + "); the stored text is kept");
    return false;
  }
  return store.SetString(key, text);
}

std::optional<Engine::Json::Value> ReadStoredJson(std::string_view name) {
  Engine::PreferenceStore& store = CurrentPreferenceStore();
  const std::string key = StorageKey(name);
  if (store.KindOf(key) == Engine::PreferenceStore::Kind::Integer) {
    ReportDamagedStoredData(
        name, StoredDataError(key, Engine::Json::JsonError("the integer " + std::to_string(store.GetInt(key)) +
                                                               " is stored where the record's JSON text belongs",
                                                           "")));
    return std::nullopt;
  }
  const std::string text = store.GetString(key, {});
  if (text.empty()) {
    Engine::Log::Warning("No Stored data to Load: " + std::string(name));
    return std::nullopt;
  }
  try {
    return Engine::Json::Parse(text, StoredTextLimits());
  } catch (const Engine::Json::JsonError& e) {
    ReportDamagedStoredData(name, StoredDataError(key, e));
    return std::nullopt;
  }
}

bool OverwriteFromStored(std::string_view name, const Engine::Reflection::Instance& object,
                         const Engine::Json::Value& json) {
  // The player's own values are not judged by the ranges of authored settings.
  Engine::Json::Options options;
  options.checkRanges = false;
  try {
    Engine::Json::Overwrite(object, json, options);
    // A record that could not be saved again would freeze the player's progress at it.
    if (const std::string problem = Engine::Json::WrittenBeyondLimits(object, StoredTextLimits(), options);
        !problem.empty()) {
      throw Engine::Json::JsonError("refused whole, as it could never be saved again: " + problem, "$");
    }
    return true;
  } catch (const Engine::Json::JsonError& e) {
    ReportDamagedStoredData(name, StoredDataError(StorageKey(name), e));
    return false;
  }
}

std::string KeptAsideKeyPrefix(std::string_view name) {
  return StorageKey(name) + ".damaged-";
}

std::string ReportDamagedStoredData(std::string_view name, const StoredDataError& error) {
  Engine::PreferenceStore& store = CurrentPreferenceStore();
  const std::string asset(name);
  bool already = false;
  const std::string kept = KeepAside(store, error.Key(), KeptAsideKeyPrefix(name), already);
  // One line says it all: which asset, which key, what is wrong and where, where the
  // player's data went, and that the asset goes on with what it was authored with.
  std::string line = "Stored data of " + asset + " is damaged and was not loaded: " + error.what();
  if (kept.empty()) {
    line += "; it could not be kept aside, so saving " + asset + " will replace it";
  } else {
    line += already ? "; it was kept aside before, as " + kept : "; kept it aside as " + kept;
  }
  Engine::Log::Error(line + "; " + asset + " keeps the contents it had");
  return kept;
}

}  // namespace Vorn::Core::Packages::ScriptableORM

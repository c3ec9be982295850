#include "core/orm/Storage.h"

#include "engine/Log.h"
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

}  // namespace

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

ScopedPreferenceStore::ScopedPreferenceStore(Engine::PreferenceStore& store) : _previous(CurrentStore()) {
  CurrentStore() = &store;
}

ScopedPreferenceStore::~ScopedPreferenceStore() {
  CurrentStore() = _previous;
}

std::filesystem::path PersistentDataPath() {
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
  const std::string key = StorageKey(name);
  const std::string text = CurrentPreferenceStore().GetString(key, {});
  if (text.empty()) {
    Engine::Log::Warning("No Stored data to Load: " + std::string(name));
    return std::nullopt;
  }
  try {
    return Engine::Json::Parse(text, StoredTextLimits());
  } catch (const Engine::Json::JsonError& e) {
    throw StoredDataError(key, e);
  }
}

void OverwriteFromStored(std::string_view name, const Engine::Reflection::Instance& object,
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
  } catch (const Engine::Json::JsonError& e) {
    throw StoredDataError(StorageKey(name), e);
  }
}

}  // namespace Vorn::Core::Packages::ScriptableORM

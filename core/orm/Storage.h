#pragma once
// Where data assets keep their JSON: the process-wide current preference store. The game
// sets it once at start to its durable store; the test World sets an in-memory one. The
// helpers below turn an asset name into its storage key and read stored text as outside
// data: bounded parsing, and a damaged record reported, kept aside and costing only
// itself.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "engine/storage/PreferenceStore.h"

namespace Vorn::Core::Packages::ScriptableORM {

// No store was set before a data asset tried to load or save.
class PreferenceStoreNotSetError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// What is wrong with stored text under a key that does not read as the record it should
// hold. The message starts with the key; JsonPath is where in the text the reader stopped
// (empty when the text is not JSON at all). Loading reports it (ReportDamagedStoredData)
// rather than throwing it.
class StoredDataError : public Engine::Json::JsonError {
 public:
  StoredDataError(std::string key, const Engine::Json::JsonError& cause);
  const std::string& Key() const { return _key; }
  const std::string& JsonPath() const { return _jsonPath; }

 private:
  std::string _key;
  std::string _jsonPath;
};

// The current store; throws PreferenceStoreNotSetError when none is set.
Engine::PreferenceStore& CurrentPreferenceStore();
Engine::PreferenceStore* TryCurrentPreferenceStore();
// The store is not owned; the caller keeps it alive while it is current. Null unsets.
void SetCurrentPreferenceStore(Engine::PreferenceStore* store);

// Makes `store` current for its lifetime and restores the previous one after.
class ScopedPreferenceStore {
 public:
  explicit ScopedPreferenceStore(Engine::PreferenceStore& store);
  ~ScopedPreferenceStore();
  ScopedPreferenceStore(const ScopedPreferenceStore&) = delete;
  ScopedPreferenceStore& operator=(const ScopedPreferenceStore&) = delete;

 private:
  Engine::PreferenceStore* _previous;
};

// The application's folder for files kept between runs. Set by the game with its data
// directory; until then the directory the environment names (see DataDirectory.h), or
// the working directory when there is none.
std::filesystem::path PersistentDataPath();
void SetPersistentDataPath(std::filesystem::path path);

// "STORAGE_" + name.
std::string StorageKey(std::string_view name);

// Bounds for stored text: it comes from a file that anyone may have edited.
const Engine::Json::Limits& StoredTextLimits();

// Writes `json` under the key of `name`; false when the store refuses the key, or with an
// error line, storing nothing, when the text is beyond StoredTextLimits.
bool WriteStoredJson(std::string_view name, const Engine::Json::Value& json);
// The parsed text under the key of `name`. Without a stored text (absent or zero-length)
// logs the warning "No Stored data to Load: <name>" and returns nothing. A stored value
// that is not JSON text within the bounds (an integer where text belongs, too long, too
// deep, not JSON) is reported as damaged and nothing is returned.
std::optional<Engine::Json::Value> ReadStoredJson(std::string_view name);
// Json::Overwrite of `object` from the stored `json` of `name`; a member of the wrong type
// or shape is reported as damaged and the result is false (`object` is then partly
// overwritten and must be dropped).
[[nodiscard]] bool OverwriteFromStored(std::string_view name, const Engine::Reflection::Instance& object,
                                       const Engine::Json::Value& json);

// The prefix of the keys under which damaged stored values of `name` are kept aside:
// "STORAGE_<name>.damaged-". The full key adds the UTC time it was found
// (yyyymmddThhmmssZ), and ".1", ".2", ... when that key is taken.
std::string KeptAsideKeyPrefix(std::string_view name);
// Reports the value stored for `name` as damaged, with `error`, in one error line naming
// the asset, the key and what is wrong, after keeping the value aside under a key of its
// own (unless an identical copy is already kept), so nothing the player had is lost when
// the asset is saved again. Returns the key the value is kept under; empty when it could
// not be kept.
std::string ReportDamagedStoredData(std::string_view name, const StoredDataError& error);

}  // namespace Vorn::Core::Packages::ScriptableORM

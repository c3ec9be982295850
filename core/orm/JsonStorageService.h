#pragma once
// Stores one record or one list of records as JSON text in the current preference
// store, under "STORAGE_" + name. Stateless; the assets call it from Load and Save. It
// never asks the store to reach durable storage: the running game commits the store at
// the end of every frame that changed it (engine/storage/StoreFlush.h).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/orm/Collection.h"
#include "core/orm/Model.h"
#include "core/orm/Storage.h"

namespace Vorn::Core::Packages::ScriptableORM {

template <class T>
class JsonStorageService {
 public:
  using List = ModelList<T>;

  // The record's JSON object under the key of `name`. True unless the store refuses the key
  // or the text is beyond what loading reads (StoredTextLimits); then nothing is written.
  static bool Save(std::string_view name, const T& model) { return WriteStoredJson(name, Engine::Json::Write(model)); }

  // {"Data": [records]} under the key of `name`.
  static bool Save(std::string_view name, const List& list) {
    Collection<T> collection;
    collection.Data = list;
    return WriteStoredJson(name, Engine::Json::Write(collection));
  }

  // `model` becomes a new T; with stored text its stored fields are overwritten from it
  // (members present replace the defaults, absent ones keep them, unknown ones are
  // ignored) and the result is true. Without stored text: a warning, false. Text that does
  // not read as a T is reported and kept aside (ReportDamagedStoredData): false, and
  // `model` stays the new default T.
  static bool Load(std::string_view name, std::shared_ptr<T>& model) {
    model = std::make_shared<T>();
    auto json = ReadStoredJson(name);
    if (!json) return false;
    auto loaded = std::make_shared<T>();
    if (!OverwriteFromStored(name, Engine::Json::InstanceOf(*loaded), *json)) return false;
    model = std::move(loaded);
    return true;
  }

  // The same for a list: `list` becomes a new empty list, then the Data of the stored
  // collection. A stored null in place of a record is damage like any other.
  static bool Load(std::string_view name, std::shared_ptr<List>& list) {
    list = std::make_shared<List>();
    auto json = ReadStoredJson(name);
    if (!json) return false;
    Collection<T> collection;
    if (!OverwriteFromStored(name, Engine::Json::InstanceOf(collection), *json)) return false;
    for (std::size_t i = 0; i < collection.Data.size(); ++i) {
      if (!collection.Data[i]) {
        ReportDamagedStoredData(
            name, StoredDataError(StorageKey(name), Engine::Json::JsonError("expected a record, found null",
                                                                            "$.Data[" + std::to_string(i) + "]")));
        return false;
      }
    }
    list = std::make_shared<List>(std::move(collection.Data));
    return true;
  }

  // <persistent data folder>/<name>.json. Nothing in the system uses it.
  static std::filesystem::path GetStoragePath(std::string_view name) {
    return PersistentDataPath() / (std::string(name) + ".json");
  }
};

}  // namespace Vorn::Core::Packages::ScriptableORM

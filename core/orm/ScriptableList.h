#pragma once
// A list asset: one shared, ordered list of records per asset. Same guards, storage and
// events as the model asset; its text is {"Data": [records]} under "STORAGE_" + name.
// Register a concrete list asset with RegisterListAsset so its Collection is known too.

#include <any>
#include <memory>
#include <string>

#include "core/orm/Collection.h"
#include "core/orm/IScriptableRepository.h"
#include "core/orm/JsonStorageService.h"
#include "core/orm/ListExtensions.h"
#include "core/orm/ScriptableModel.h"

namespace Vorn::Core::Packages::ScriptableORM {

template <class T>
class ScriptableList : public Engine::Object, public IScriptableRepository {
  static_assert(std::is_base_of_v<Model, T>, "a list asset holds a record type");

 public:
  using Record = T;
  using List = ModelList<T>;

  ScriptableList() : _data(std::make_shared<List>()) {}
  explicit ScriptableList(std::string name) : Engine::Object(std::move(name)), _data(std::make_shared<List>()) {}

  bool storable = true;
  bool immutable = false;
  bool dataProtected = false;

  // The held list object itself, or a new list of copies when the asset is immutable.
  std::shared_ptr<List> Data() const { return immutable ? Extensions::ListExtensions::Clone(*_data) : _data; }
  // Refused with an error line when protected; a new list of copies is taken when
  // immutable; otherwise the list object itself becomes the held list. Fires OnSetData.
  void SetData(std::shared_ptr<List> value) {
    if (!value) Detail::ThrowEmptyData(*this);
    if (dataProtected) {
      Detail::LogProtectedSet(Name());
      return;
    }
    if (immutable) value = Extensions::ListExtensions::Clone(*value);
    _data = std::move(value);
    OnSetData.Invoke();
  }

  // Empties the held list in place, unless protected. No event.
  void Clear() {
    if (dataProtected) {
      Detail::LogProtectedClear(Name());
      return;
    }
    _data->clear();
  }

  // --- IScriptableRepository
  bool IsStorable() const override { return storable; }

  bool Load() override {
    if (!storable) {
      Detail::LogNotStorable(Name());
      return false;
    }
    std::shared_ptr<List> loaded;
    if (!JsonStorageService<T>::Load(Name(), loaded)) return false;
    _data = std::move(loaded);
    Detail::LogLoaded(Name());
    OnLoad();
    OnLoaded.Invoke();
    return true;
  }

  bool Save() override {
    if (!storable) {
      Detail::LogNotStorable(Name());
      return false;
    }
    if (!JsonStorageService<T>::Save(Name(), *_data)) return false;
    Detail::LogSaved(Name());
    OnSave();
    OnSaved.Invoke();
    return true;
  }

  std::any Clone() const override { return CloneData(); }
  std::shared_ptr<List> CloneData() const { return Extensions::ListExtensions::Clone(*_data); }

  // Writes Data with the other asset's Data, so protection, copying and OnSetData apply.
  void Fill(IScriptableRepository& dataToFill) override {
    auto* other = dynamic_cast<ScriptableList<T>*>(&dataToFill);
    if (!other) Detail::ThrowFillMismatch(*this, "list", typeid(T), dataToFill);
    SetData(other->Data());
  }

  // What the editing tool does when it loads or changes the asset: every record gets a
  // GUID if it has none; an empty slot gets a default record.
  void Validate() {
    for (auto& record : *_data) {
      if (!record) record = std::make_shared<T>();
      record->RegenerateGuid();
    }
  }

  Engine::CallbackList OnLoaded;
  Engine::CallbackList OnSaved;
  Engine::CallbackList OnSetData;

 protected:
  virtual void OnLoad() {}
  virtual void OnSave() {}

  template <class Derived>
  static void ReflectAsset(Engine::Reflection::TypeBuilder<Derived>& t) {
    t.Field("storable", &ScriptableList::storable);
    t.Field("immutable", &ScriptableList::immutable);
    t.Field("dataProtected", &ScriptableList::dataProtected);
    t.Field("data", &ScriptableList::_data).Private().Stored();
  }

 private:
  // Never empty: a stored "data" that is not an array is refused by the reader, and
  // reading an array into the list fills it in place.
  std::shared_ptr<List> _data;
};

// Registers a concrete list asset and the Collection its storage needs.
template <class Asset>
void RegisterListAsset(Engine::Reflection::Registry& registry) {
  RegisterCollection<typename Asset::Record>(registry);
  registry.Add<Asset>();
}

}  // namespace Vorn::Core::Packages::ScriptableORM

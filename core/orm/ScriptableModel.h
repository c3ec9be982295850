#pragma once
// A model asset: one shared record per asset, made in the editor with its authored
// contents. It guards the record (copies on access when immutable, refuses replacement
// when protected), stores it as JSON under "STORAGE_" + the asset's name, and announces
// loads, saves and replacements. Repositories load and save it; nothing does by itself.

#include <any>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/orm/IScriptableRepository.h"
#include "core/orm/JsonStorageService.h"
#include "core/orm/Model.h"
#include "engine/Callback.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Core::Packages::ScriptableORM {

namespace Detail {
// The log lines every asset writes; `name` is the asset's name.
void LogProtectedSet(const std::string& name);
void LogProtectedClear(const std::string& name);
void LogNotStorable(const std::string& name);
void LogLoaded(const std::string& name);
void LogSaved(const std::string& name);
[[noreturn]] void ThrowEmptyData(const Engine::Object& asset);
[[noreturn]] void ThrowFillMismatch(const Engine::Object& asset, const char* kind, const std::type_info& record,
                                    const IScriptableRepository& other);
}  // namespace Detail

template <class T>
class ScriptableModel : public Engine::Object, public IScriptableRepository {
  static_assert(std::is_base_of_v<Model, T>, "a model asset holds a record type");

 public:
  using Record = T;

  ScriptableModel() : _data(std::make_shared<T>()) {}
  explicit ScriptableModel(std::string name) : Engine::Object(std::move(name)), _data(std::make_shared<T>()) {}

  // The held record, or a fresh copy of it when the asset is immutable.
  std::shared_ptr<T> Data() const { return _immutable ? Held()->template Clone<T>() : Held(); }
  // Refused with an error line when the data is protected; a copy is taken when the asset
  // is immutable. Fires OnSetData. An empty pointer is a caller's fault and throws.
  void SetData(std::shared_ptr<T> value) {
    if (!value) Detail::ThrowEmptyData(*this);
    if (_dataProtected) {
      Detail::LogProtectedSet(Name());
      return;
    }
    if (_immutable) value = value->template Clone<T>();
    _data = std::move(value);
    OnSetData.Invoke();
  }

  bool Storable() const { return _storable; }
  void SetStorable(bool value) { _storable = value; }
  bool Immutable() const { return _immutable; }
  void SetImmutable(bool value) { _immutable = value; }
  bool DataProtected() const { return _dataProtected; }
  void SetDataProtected(bool value) { _dataProtected = value; }

  // --- IScriptableRepository
  bool IsStorable() const override { return _storable; }

  bool Load() override {
    if (!_storable) {
      Detail::LogNotStorable(Name());
      return false;
    }
    std::shared_ptr<T> loaded;
    if (!JsonStorageService<T>::Load(Name(), loaded)) return false;
    // A load replaces the record whatever the flags say: they guard callers, not storage.
    _data = std::move(loaded);
    Detail::LogLoaded(Name());
    OnLoad();
    OnLoaded.Invoke();
    return true;
  }

  bool Save() override {
    if (!_storable) {
      Detail::LogNotStorable(Name());
      return false;
    }
    if (!JsonStorageService<T>::Save(Name(), *Held())) return false;
    Detail::LogSaved(Name());
    OnSave();
    OnSaved.Invoke();
    return true;
  }

  std::any Clone() const override { return CloneData(); }
  std::shared_ptr<T> CloneData() const { return Held()->template Clone<T>(); }

  // Takes the other asset's Data (its own record, or a copy when it is immutable),
  // whatever this asset's flags; OnSetData does not fire.
  void Fill(IScriptableRepository& dataToFill) override {
    auto* other = dynamic_cast<ScriptableModel<T>*>(&dataToFill);
    if (!other) Detail::ThrowFillMismatch(*this, "model", typeid(T), dataToFill);
    _data = other->Data();
  }

  // What the editing tool does when it loads or changes the asset: the record gets a GUID
  // if it has none (and a default record if it has none at all).
  void Validate() { Held()->RegenerateGuid(); }

  Engine::CallbackList OnLoaded;
  Engine::CallbackList OnSaved;
  Engine::CallbackList OnSetData;

 protected:
  virtual void OnLoad() {}
  virtual void OnSave() {}

  // The stored fields of every model asset, for the concrete asset's Reflect.
  template <class Derived>
  static void ReflectAsset(Engine::Reflection::TypeBuilder<Derived>& t) {
    t.Field("storable", &ScriptableModel::_storable).Private().Stored();
    t.Field("immutable", &ScriptableModel::_immutable).Private().Stored();
    t.Field("dataProtected", &ScriptableModel::_dataProtected).Private().Stored();
    t.Field("data", &ScriptableModel::_data).Private().Stored();
  }

  // The held record itself, for subclasses that watch it.
  const std::shared_ptr<T>& HeldRecord() const { return Held(); }

 private:
  // Authored content may say "data": null; the asset then holds a default record.
  const std::shared_ptr<T>& Held() const {
    if (!_data) _data = std::make_shared<T>();
    return _data;
  }

  bool _storable = true;
  bool _immutable = false;
  bool _dataProtected = false;
  mutable std::shared_ptr<T> _data;
};

}  // namespace Vorn::Core::Packages::ScriptableORM

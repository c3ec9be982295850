#pragma once
// What model and list assets share: the held data and its guarded replacement, loading
// and saving it as JSON under "STORAGE_" + the asset's name, and the events around both.
// `Held` is the record type itself (a model asset) or ModelList of it (a list asset); the
// asset kinds add their flags, Fill and Validate.

#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "core/orm/IScriptableRepository.h"
#include "core/orm/JsonStorageService.h"
#include "core/orm/ListExtensions.h"
#include "core/orm/Model.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Callback.h"
#include "engine/runtime/Object.h"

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

template <class T, class Held>
class ScriptableAsset : public Engine::Object, public IScriptableRepository {
  static_assert(std::is_base_of_v<Model, T>, "a data asset holds records");
  static_assert(std::is_same_v<Held, T> || std::is_same_v<Held, ModelList<T>>,
                "a data asset holds one record or a list of records");

 public:
  using Record = T;

  // The held data itself, or a fresh copy of it when the asset is immutable.
  std::shared_ptr<Held> Data() const { return IsImmutable() ? CopyOf(*HeldData()) : HeldData(); }
  // Refused with an error line when the data is protected; a copy is taken when the asset
  // is immutable; otherwise the object itself becomes the held data. Fires OnSetData. An
  // empty pointer is a caller's fault and throws.
  void SetData(std::shared_ptr<Held> value) {
    if (!value) Detail::ThrowEmptyData(*this);
    if (IsDataProtected()) {
      Detail::LogProtectedSet(Name());
      return;
    }
    if (IsImmutable()) value = CopyOf(*value);
    _data = std::move(value);
    OnSetData.Invoke();
  }

  // --- IScriptableRepository
  bool Load() override {
    if (!IsStorable()) {
      Detail::LogNotStorable(Name());
      return false;
    }
    std::shared_ptr<Held> loaded;
    if (!JsonStorageService<T>::Load(Name(), loaded)) return false;
    // A load replaces the data whatever the flags say: they guard callers, not storage.
    _data = std::move(loaded);
    Detail::LogLoaded(Name());
    OnLoad();
    OnLoaded.Invoke();
    return true;
  }

  // True once the text is in the store; "Save Success" is logged after the commit that
  // makes it durable.
  bool Save() override {
    if (!IsStorable()) {
      Detail::LogNotStorable(Name());
      return false;
    }
    if (!JsonStorageService<T>::Save(Name(), *HeldData())) return false;
    Detail::LogSaved(Name());
    OnSave();
    OnSaved.Invoke();
    return true;
  }

  std::any Clone() const override { return CloneData(); }
  std::shared_ptr<Held> CloneData() const { return CopyOf(*HeldData()); }

  Engine::CallbackList OnLoaded;
  Engine::CallbackList OnSaved;
  Engine::CallbackList OnSetData;

 protected:
  ScriptableAsset() : _data(std::make_shared<Held>()) {}
  explicit ScriptableAsset(std::string name) : Engine::Object(std::move(name)), _data(std::make_shared<Held>()) {}

  virtual void OnLoad() {}
  virtual void OnSave() {}

  // The flags of the asset kind, however it keeps them.
  virtual bool IsImmutable() const = 0;
  virtual bool IsDataProtected() const = 0;

  // Authored content may say "data": null; the asset then holds a default.
  const std::shared_ptr<Held>& HeldData() const {
    if (!_data) _data = std::make_shared<Held>();
    return _data;
  }
  // Takes `value` without consulting the flags and without an event.
  void Replace(std::shared_ptr<Held> value) { _data = std::move(value); }

  static std::shared_ptr<Held> CopyOf(const Held& held) {
    if constexpr (std::is_same_v<Held, T>) {
      return held.template Clone<T>();
    } else {
      return Extensions::ListExtensions::Clone(held);
    }
  }

  // The stored "data" field, for the asset kind's ReflectAsset.
  mutable std::shared_ptr<Held> _data;
};

}  // namespace Vorn::Core::Packages::ScriptableORM

#pragma once
// A model asset: one shared record per asset, made in the editor with its authored
// contents. It guards the record (copies on access when immutable, refuses replacement
// when protected), stores it as JSON under "STORAGE_" + the asset's name, and announces
// loads, saves and replacements (ScriptableAsset). Repositories load and save it; nothing
// does by itself.

#include <memory>
#include <string>

#include "core/orm/ScriptableAsset.h"

namespace Vorn::Core::Packages::ScriptableORM {

template <class T>
class ScriptableModel : public ScriptableAsset<T, T> {
  using Base = ScriptableAsset<T, T>;

 public:
  ScriptableModel() = default;
  explicit ScriptableModel(std::string name) : Base(std::move(name)) {}

  bool Storable() const { return _storable; }
  void SetStorable(bool value) { _storable = value; }
  bool Immutable() const { return _immutable; }
  void SetImmutable(bool value) { _immutable = value; }
  bool DataProtected() const { return _dataProtected; }
  void SetDataProtected(bool value) { _dataProtected = value; }

  bool IsStorable() const override { return _storable; }

  // Takes the other asset's Data (its own record, or a copy when it is immutable),
  // whatever this asset's flags; OnSetData does not fire.
  void Fill(IScriptableRepository& dataToFill) override {
    auto* other = dynamic_cast<ScriptableModel<T>*>(&dataToFill);
    if (!other) Detail::ThrowFillMismatch(*this, "model", typeid(T), dataToFill);
    this->Replace(other->Data());
  }

  // What the editing tool does when it loads or changes the asset: the record gets a GUID
  // if it has none (and a default record if it has none at all).
  void Validate() { this->HeldData()->RegenerateGuid(); }

 protected:
  bool IsImmutable() const override { return _immutable; }
  bool IsDataProtected() const override { return _dataProtected; }

  // The stored fields of every model asset, for the concrete asset's Reflect.
  template <class Derived>
  static void ReflectAsset(Engine::Reflection::TypeBuilder<Derived>& t) {
    t.Field("storable", &ScriptableModel::_storable).Private().Stored();
    t.Field("immutable", &ScriptableModel::_immutable).Private().Stored();
    t.Field("dataProtected", &ScriptableModel::_dataProtected).Private().Stored();
    t.Field("data", &ScriptableModel::_data).Private().Stored();
  }

  // The held record itself, for subclasses that watch it.
  const std::shared_ptr<T>& HeldRecord() const { return this->HeldData(); }

 private:
  bool _storable = true;
  bool _immutable = false;
  bool _dataProtected = false;
};

}  // namespace Vorn::Core::Packages::ScriptableORM

#pragma once
// A list asset: one shared, ordered list of records per asset. Same guards, storage and
// events as the model asset (ScriptableAsset); its text is {"Data": [records]} under
// "STORAGE_" + name. Register a concrete list asset with RegisterListAsset so its
// Collection is known too.

#include <memory>
#include <string>

#include "core/orm/Collection.h"
#include "core/orm/ScriptableAsset.h"

namespace Vorn::Core::Packages::ScriptableORM {

template <class T>
class ScriptableList : public ScriptableAsset<T, ModelList<T>> {
  using Base = ScriptableAsset<T, ModelList<T>>;

 public:
  using List = ModelList<T>;

  ScriptableList() = default;
  explicit ScriptableList(std::string name) : Base(std::move(name)) {}

  bool storable = true;
  bool immutable = false;
  bool dataProtected = false;

  // Empties the held list in place, unless protected. No event.
  void Clear() {
    if (dataProtected) {
      Detail::LogProtectedClear(this->Name());
      return;
    }
    this->HeldData()->clear();
  }

  bool IsStorable() const override { return storable; }

  // Writes Data with the other asset's Data, so protection, copying and OnSetData apply.
  void Fill(IScriptableRepository& dataToFill) override {
    auto* other = dynamic_cast<ScriptableList<T>*>(&dataToFill);
    if (!other) Detail::ThrowFillMismatch(*this, "list", typeid(T), dataToFill);
    this->SetData(other->Data());
  }

  // What the editing tool does when it loads or changes the asset: every record gets a
  // GUID if it has none; an empty slot gets a default record.
  void Validate() {
    for (auto& record : *this->HeldData()) {
      if (!record) record = std::make_shared<T>();
      record->RegenerateGuid();
    }
  }

 protected:
  bool IsImmutable() const override { return immutable; }
  bool IsDataProtected() const override { return dataProtected; }

  template <class Derived>
  static void ReflectAsset(Engine::Reflection::TypeBuilder<Derived>& t) {
    t.Field("storable", &ScriptableList::storable);
    t.Field("immutable", &ScriptableList::immutable);
    t.Field("dataProtected", &ScriptableList::dataProtected);
    t.Field("data", &ScriptableList::_data).Private().Stored();
  }
};

// Registers a concrete list asset and the Collection its storage needs.
template <class Asset>
void RegisterListAsset(Engine::Reflection::Registry& registry) {
  RegisterCollection<typename Asset::Record>(registry);
  registry.Add<Asset>();
}

}  // namespace Vorn::Core::Packages::ScriptableORM

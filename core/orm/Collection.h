#pragma once
// The stored wrapper of a list of records: a list asset's text is {"Data": [records]}.
// JsonStorageService writes and reads lists through it.

#include <string>

#include "core/orm/Model.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Core::Packages::ScriptableORM {

template <class T>
class Collection {
 public:
  ModelList<T> Data;

  static void Reflect(Engine::Reflection::TypeBuilder<Collection>& t) {
    t.Name("Vorn.Core.Packages.ScriptableORM.Collection<" + Engine::Reflection::TypeNameOf(typeid(T)) + ">");
    t.Field("Data", &Collection::Data);
  }
};

// Registers Collection<T> unless it already is (several list assets may share a record type).
template <class T>
void RegisterCollection(Engine::Reflection::Registry& registry) {
  if (!registry.Find<Collection<T>>()) registry.Add<Collection<T>>();
}

}  // namespace Vorn::Core::Packages::ScriptableORM

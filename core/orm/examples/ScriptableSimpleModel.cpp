/*
 * Watches the record the asset holds at construction and logs its changes: both constructors
 * register a listener on it and the destructor removes it. The record is remembered weakly, so
 * watching does not prolong its life.
 */
#include "core/orm/examples/ScriptableSimpleModel.h"

#include "engine/runtime/Log.h"

namespace Vorn::Core::Examples::Models {

using Packages::ScriptableORM::Model;
using Packages::ScriptableORM::PropertyChangedListener;

ScriptableSimpleModel::ScriptableSimpleModel() {
  Subscribe();
}

ScriptableSimpleModel::ScriptableSimpleModel(std::string name) : ScriptableModel(std::move(name)) {
  Subscribe();
}

ScriptableSimpleModel::~ScriptableSimpleModel() {
  // The lock fails once the record is gone, and then there is no registration left to remove.
  if (auto record = _watched.lock()) record->RemovePropertyChangedListener(Listener());
}

void ScriptableSimpleModel::Subscribe() {
  const auto& record = HeldRecord();
  record->AddPropertyChangedListener(Listener());
  // Remembers the very record that got the listener, so removal does not depend on what the asset
  // holds later.
  _watched = record;
}

PropertyChangedListener ScriptableSimpleModel::Listener() {
  // This asset only gives the registration its identity, so the destructor can remove it.
  return PropertyChangedListener::FromRaw(
      this, [](void*, Model& sender, std::string_view propertyName) { LogChange(sender, propertyName); });
}

void ScriptableSimpleModel::LogChange(Model& sender, std::string_view propertyName) {
  Engine::Log::Info("Changed Model Info:");
  Engine::Log::Info("Model Type: " + Engine::Reflection::TypeNameOf(typeid(sender)));
  Engine::Log::Info("Model Properties:");
  // PublicProperties gives names, so the log lists which properties exist, not their values.
  for (std::string_view property : sender.PublicProperties()) Engine::Log::Info(property);
  Engine::Log::Info("Changed Field: " + std::string(propertyName));
}

void ScriptableSimpleModel::Reflect(Engine::Reflection::TypeBuilder<ScriptableSimpleModel>& t) {
  t.Base<Engine::Object>();
  ReflectAsset(t);
}

}  // namespace Vorn::Core::Examples::Models

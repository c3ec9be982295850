#pragma once
// An example model asset of SimpleModel. It logs every change of the record it holds at
// construction, to show what a change listener receives. Not used by the game.

#include "core/orm/ScriptableModel.h"
#include "core/orm/examples/SimpleModel.h"

namespace Vorn::Core::Examples::Models {

class ScriptableSimpleModel final : public Packages::ScriptableORM::ScriptableModel<SimpleModel> {
 public:
  ScriptableSimpleModel();
  explicit ScriptableSimpleModel(std::string name);
  ~ScriptableSimpleModel() override;

  // Logs "Changed Model Info:", "Model Type: <type>", "Model Properties:", each public
  // property of the sender's type, and "Changed Field: <property>", one line each.
  static void LogChange(Packages::ScriptableORM::Model& sender, std::string_view propertyName);

  static void Reflect(Engine::Reflection::TypeBuilder<ScriptableSimpleModel>& t);

 private:
  void Subscribe();
  Packages::ScriptableORM::PropertyChangedListener Listener();

  // The record subscribed to; the listener never touches this asset, so a record that
  // outlives it stays safe.
  std::weak_ptr<SimpleModel> _watched;
};

}  // namespace Vorn::Core::Examples::Models

/*
 * Lists the record's public property names and registers its stored fields.
 */
#include "game/brumo/models/EnvironmentModel.h"

namespace Game::Brumo::Models {

void EnvironmentModel::AddPublicProperties(std::vector<std::string_view>& names) const {
  // These must match the names the setters pass to SetField; the base model's names follow them.
  names.push_back("EnvPrefab");
  names.push_back("EatableTarget");
  Model::AddPublicProperties(names);
}

void EnvironmentModel::Reflect(Vorn::Engine::Reflection::TypeBuilder<EnvironmentModel>& t) {
  t.Base<Vorn::Core::Packages::ScriptableORM::Model>();
  // Stored under the underscored member name, not the property name.
  t.Field("_envPrefab", &EnvironmentModel::_envPrefab).Private().Stored();
  t.Field("_eatableTarget", &EnvironmentModel::_eatableTarget).Private().Stored();
}

}  // namespace Game::Brumo::Models

/*
 * Names the two observable properties and describes the private stored fields behind them. The
 * strings pushed here match the names that the header's setters pass to SetField, so a rename
 * touches both.
 */
#include "game/brumo/models/PlayerPrefabModel.h"

namespace Game::Brumo::Models {

void PlayerPrefabModel::AddPublicProperties(std::vector<std::string_view>& names) const {
  names.push_back("Prefab");
  names.push_back("WinRewardAmount");
  Model::AddPublicProperties(names);
}

void PlayerPrefabModel::Reflect(Vorn::Engine::Reflection::TypeBuilder<PlayerPrefabModel>& t) {
  t.Base<Vorn::Core::Packages::ScriptableORM::Model>();
  t.Field("_prefab", &PlayerPrefabModel::_prefab).Private().Stored();
  t.Field("_winRewardAmount", &PlayerPrefabModel::_winRewardAmount).Private().Stored();
}

}  // namespace Game::Brumo::Models

/*
 * Describes one level entry to reflection: the Model base plus its single field, prefab.
 */
#include "modules/levels/models/LevelPrefabModel.h"

namespace Vorn::LevelLogic::Models {

void LevelPrefabModel::Reflect(Engine::Reflection::TypeBuilder<LevelPrefabModel>& t) {
  t.Base<Core::Packages::ScriptableORM::Model>();
  t.Field("prefab", &LevelPrefabModel::prefab);
}

}  // namespace Vorn::LevelLogic::Models

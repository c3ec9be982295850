/*
 * Describes a level entry to reflection as an ORM model whose single field refers to the prefab.
 */
#include "modules/levels/models/LevelPrefabModel.h"

namespace Vorn::LevelLogic::Models {

void LevelPrefabModel::Reflect(Engine::Reflection::TypeBuilder<LevelPrefabModel>& t) {
  t.Name("Vorn.LevelLogic.Models.LevelPrefabModel").Base<Core::Packages::ScriptableORM::Model>();
  t.Field("prefab", &LevelPrefabModel::prefab);
}

}  // namespace Vorn::LevelLogic::Models

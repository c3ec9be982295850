#pragma once
// One level's content: a template object placed into the level scene.

#include "core/orm/Model.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::LevelLogic::Models {

class LevelPrefabModel : public Core::Packages::ScriptableORM::Model {
 public:
  Engine::Ref<Engine::SceneObject> prefab;

  static void Reflect(Engine::Reflection::TypeBuilder<LevelPrefabModel>& t);
};

}  // namespace Vorn::LevelLogic::Models

/*
 * Binds the generic list asset to LevelPrefabModel entries and adds no behaviour of its own; an
 * entry's position is the index ChooseLevel picks.
 */
#pragma once
// The levels in play order.

#include "core/orm/ScriptableList.h"
#include "modules/levels/models/LevelPrefabModel.h"

namespace Vorn::LevelLogic::Models {

class LevelPrefabScriptableList final : public Core::Packages::ScriptableORM::ScriptableList<LevelPrefabModel> {
 public:
  using ScriptableList::ScriptableList;

  static void Reflect(Engine::Reflection::TypeBuilder<LevelPrefabScriptableList>& t) {
    t.Base<Engine::Object>();
    ReflectAsset(t);
  }
};

}  // namespace Vorn::LevelLogic::Models

#pragma once
// Holds the level list and how many of its last entries repeat once it has been played
// through; LoadSceneInParent picks from it.

#include <cstdint>

#include "core/base/CoreComponent.h"
#include "engine/Object.h"
#include "modules/levels/models/LevelPrefabScriptableList.h"

namespace Vorn::LevelLogic::Components {

class LevelPrefabHandler final : public Core::Base::CoreComponent {
 public:
  Engine::Ref<Models::LevelPrefabScriptableList> levelPrefab;
  std::int32_t levelsInLoop = 11;

  static void Reflect(Core::Base::NodeBuilder<LevelPrefabHandler>& t);
};

}  // namespace Vorn::LevelLogic::Components

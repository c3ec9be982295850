#pragma once
// Holds the level list and how many of its last entries repeat once it has been played
// through; LoadSceneInParent picks from it.

#include <cstdint>

#include "core/base/CoreComponent.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Object.h"
#include "modules/levels/models/LevelPrefabScriptableList.h"

namespace Vorn::LevelLogic::Components {

class LevelPrefabHandler final : public Core::Base::CoreComponent {
 public:
  Engine::Ref<Models::LevelPrefabScriptableList> levelPrefab;
  std::int32_t levelsInLoop = 11;

  // The loop cannot be longer than the list: once played through, the level chosen would lie
  // before its start. Reported, and the whole list loops.
  void CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems);

  static void Reflect(Core::Base::NodeBuilder<LevelPrefabHandler>& t);
};

}  // namespace Vorn::LevelLogic::Components

/*
 * Lowers levelsInLoop to the list's length when it is larger and reports the change, so that
 * ChooseLevel finds an entry for every index past the list.
 */
#include "modules/levels/components/LevelPrefabHandler.h"

namespace Vorn::LevelLogic::Components {

void LevelPrefabHandler::CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems) {
  const auto* list = levelPrefab.Get();
  if (!list) return;
  const auto count = static_cast<std::int32_t>(list->Data()->size());
  // An empty list leaves the setting alone, because lowering it to 0 would break the minimum of 1
  // declared in Reflect.
  if (count == 0 || levelsInLoop <= count) return;
  // The message is built before the value is lowered, so it still names the configured number.
  problems.push_back({"levelsInLoop", std::to_string(levelsInLoop) + " levels loop, but '" + list->Name() + "' holds " +
                                          std::to_string(count) + "; all " + std::to_string(count) + " loop"});
  levelsInLoop = count;
}

void LevelPrefabHandler::Reflect(Core::Base::NodeBuilder<LevelPrefabHandler>& t) {
  t.Base<Core::Base::CoreComponent>()
      .Group("LevelLogic")
      .With(Engine::Reflection::SettingsCheck::Of<&LevelPrefabHandler::CheckSettings>());
  t.Field("levelPrefab", &LevelPrefabHandler::levelPrefab);
  t.Field("levelsInLoop", &LevelPrefabHandler::levelsInLoop).AtLeast(1);
}

}  // namespace Vorn::LevelLogic::Components

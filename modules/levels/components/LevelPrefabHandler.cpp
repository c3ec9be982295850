#include "modules/levels/components/LevelPrefabHandler.h"

namespace Vorn::LevelLogic::Components {

void LevelPrefabHandler::Reflect(Core::Base::NodeBuilder<LevelPrefabHandler>& t) {
  t.Name("Vorn.LevelLogic.Components.LevelPrefabHandler").Base<Core::Base::CoreComponent>().Group("LevelLogic");
  t.Field("levelPrefab", &LevelPrefabHandler::levelPrefab);
  t.Field("levelsInLoop", &LevelPrefabHandler::levelsInLoop).AtLeast(1);
}

}  // namespace Vorn::LevelLogic::Components

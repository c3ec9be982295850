/*
 * Registers everything the level logic needs with one registry: the state and level-content models
 * with their assets, the scene components that refer to them, and the actions that work through
 * those components. The order runs from the data types to their users.
 */
#include "modules/levels/Register.h"

#include "core/orm/ScriptableList.h"
#include "engine/reflection/Registry.h"
#include "modules/levels/actions/CheckLevelEndStatus.h"
#include "modules/levels/actions/CheckLevelStatus.h"
#include "modules/levels/actions/LoadSceneInParent.h"
#include "modules/levels/components/LevelPrefabHandler.h"
#include "modules/levels/components/LevelStateHandler.h"
#include "modules/levels/models/LevelPrefabModel.h"
#include "modules/levels/models/LevelPrefabScriptableList.h"
#include "modules/levels/models/LevelStateModel.h"
#include "modules/levels/models/LevelStateScriptableModel.h"

namespace Vorn::LevelLogic {

void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.Add<Models::LevelStateModel>();
  registry.Add<Models::LevelStateScriptableModel>();
  registry.Add<Models::LevelPrefabModel>();
  // The level list is a list asset, so it goes through the ORM's list helper instead of a plain
  // Add like the other types.
  Core::Packages::ScriptableORM::RegisterListAsset<Models::LevelPrefabScriptableList>(registry);
  registry.Add<Components::LevelStateHandler>();
  registry.Add<Components::LevelPrefabHandler>();
  registry.Add<Actions::CheckLevelStatus>();
  registry.Add<Actions::CheckLevelEndStatus>();
  registry.Add<Actions::LoadSceneInParent>();
}

}  // namespace Vorn::LevelLogic

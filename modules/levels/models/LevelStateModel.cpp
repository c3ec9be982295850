/*
 * Describes the level's status record to reflection on top of the Model base; only levelTime
 * carries a bound, a minimum of 0.
 */
#include "modules/levels/models/LevelStateModel.h"

namespace Vorn::LevelLogic::Models {

void LevelStateModel::Reflect(Engine::Reflection::TypeBuilder<LevelStateModel>& t) {
  t.Base<Core::Packages::ScriptableORM::Model>();
  t.Field("status", &LevelStateModel::status);
  t.Field("endStatus", &LevelStateModel::endStatus);
  t.Field("levelTime", &LevelStateModel::levelTime).AtLeast(0);
}

}  // namespace Vorn::LevelLogic::Models

#pragma once
// The level's status record: where the level is, how it last ended and how long it took.

#include "core/orm/Model.h"
#include "modules/levels/models/LevelStatus.h"

namespace Vorn::LevelLogic::Models {

class LevelStateModel : public Core::Packages::ScriptableORM::Model {
 public:
  LevelStatus status = LevelStatus::Start;
  // Fail or Finished.
  LevelStatus endStatus = LevelStatus::Finished;
  // Seconds from the level's start to its last finish or end.
  float levelTime = 0;

  static void Reflect(Engine::Reflection::TypeBuilder<LevelStateModel>& t);
};

}  // namespace Vorn::LevelLogic::Models

#pragma once
// The level's state asset. Every operation is allowed from every status; each one that
// changes something stores plainly (no property notification, no save) and then invokes
// onLevelStatusChanged once.

#include "core/orm/ScriptableModel.h"
#include "engine/events/EventList.h"
#include "modules/levels/models/LevelStateModel.h"

namespace Vorn::LevelLogic::Models {

class LevelStateScriptableModel final : public Core::Packages::ScriptableORM::ScriptableModel<LevelStateModel> {
 public:
  using ScriptableModel::ScriptableModel;

  Engine::EventList<> onLevelStatusChanged;

  LevelStatus Status() const { return HeldRecord()->status; }
  LevelStatus EndStatus() const { return HeldRecord()->endStatus; }
  float LevelTime() const { return HeldRecord()->levelTime; }
  void SetLevelTime(float seconds) { HeldRecord()->levelTime = seconds; }

  void StartLevel();
  void FailLevel();
  void FinishLevel();
  void EndLevel();
  // Ends the level as finished in one step.
  void FastFinishLevel();

  static void Reflect(Engine::Reflection::TypeBuilder<LevelStateScriptableModel>& t);

 private:
  // Sets the status (and the end status, unless it is kept) and announces the change.
  void Change(LevelStatus status, const LevelStatus* endStatus);
};

}  // namespace Vorn::LevelLogic::Models

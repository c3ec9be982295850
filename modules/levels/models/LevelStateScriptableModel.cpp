/*
 * Moves the level's record from status to status. Each operation does nothing when the record
 * already has its target status; otherwise Change stores the new values and announces them.
 */
#include "modules/levels/models/LevelStateScriptableModel.h"

namespace Vorn::LevelLogic::Models {

void LevelStateScriptableModel::Change(LevelStatus status, const LevelStatus* endStatus) {
  auto& record = *HeldRecord();
  record.status = status;
  if (endStatus) record.endStatus = *endStatus;
  // Comes after both stores, so a listener reads the new status together with the end status that
  // belongs to it.
  onLevelStatusChanged.Invoke();
}

void LevelStateScriptableModel::StartLevel() {
  if (Status() != LevelStatus::Start) Change(LevelStatus::Start, nullptr);
}

void LevelStateScriptableModel::FailLevel() {
  constexpr LevelStatus fail = LevelStatus::Fail;
  if (Status() != LevelStatus::Fail) Change(LevelStatus::Fail, &fail);
}

void LevelStateScriptableModel::FinishLevel() {
  constexpr LevelStatus finished = LevelStatus::Finished;
  if (Status() != LevelStatus::Finished) Change(LevelStatus::Finished, &finished);
}

void LevelStateScriptableModel::EndLevel() {
  // The null keeps the end status of an earlier fail or finish, so a level that failed and then
  // ended still counts as failed.
  if (Status() != LevelStatus::Ended) Change(LevelStatus::Ended, nullptr);
}

void LevelStateScriptableModel::FastFinishLevel() {
  constexpr LevelStatus finished = LevelStatus::Finished;
  // Only the status is compared: on a level that failed and already ended, this changes nothing
  // and the end status stays Fail.
  if (Status() != LevelStatus::Ended) Change(LevelStatus::Ended, &finished);
}

void LevelStateScriptableModel::Reflect(Engine::Reflection::TypeBuilder<LevelStateScriptableModel>& t) {
  t.Base<Engine::Object>();
  ReflectAsset(t);
  t.Field("onLevelStatusChanged", &LevelStateScriptableModel::onLevelStatusChanged);
  t.Method<&LevelStateScriptableModel::StartLevel>("StartLevel");
  t.Method<&LevelStateScriptableModel::FailLevel>("FailLevel");
  t.Method<&LevelStateScriptableModel::FinishLevel>("FinishLevel");
  t.Method<&LevelStateScriptableModel::EndLevel>("EndLevel");
  t.Method<&LevelStateScriptableModel::FastFinishLevel>("FastFinishLevel");
}

}  // namespace Vorn::LevelLogic::Models

#include "modules/levels/actions/CheckLevelEndStatus.h"
#include "modules/levels/actions/CheckLevelStatus.h"

namespace Vorn::LevelLogic::Actions {

using Models::LevelStatus;

bool CheckLevelStatus::Action() {
  switch (levelStateHandler->State().status()) {
    case LevelStatus::Start: OnLevelStarted.Invoke(); break;
    case LevelStatus::Fail: OnLevelFailed.Invoke(); break;
    case LevelStatus::Finished: OnLevelFinished.Invoke(); break;
    case LevelStatus::Ended: OnLevelEnded.Invoke(); break;
  }
  return true;
}

void CheckLevelStatus::Reflect(Core::Base::NodeBuilder<CheckLevelStatus>& t) {
  t.Name("Vorn.LevelLogic.Actions.CheckLevelStatus").Base<Core::Base::CoreAction>().Group("LevelLogic");
  t.Field("levelStateHandler", &CheckLevelStatus::levelStateHandler).Private();
  t.Output<&CheckLevelStatus::OnLevelStarted>("OnLevelStarted");
  t.Output<&CheckLevelStatus::OnLevelFinished>("OnLevelFinished");
  t.Output<&CheckLevelStatus::OnLevelFailed>("OnLevelFailed");
  t.Output<&CheckLevelStatus::OnLevelEnded>("OnLevelEnded");
}

bool CheckLevelEndStatus::Action() {
  switch (levelStateHandler->State().endStatus()) {
    case LevelStatus::Fail: OnLevelFailed.Invoke(); break;
    case LevelStatus::Finished: OnLevelFinished.Invoke(); break;
    default: break;
  }
  return true;
}

void CheckLevelEndStatus::Reflect(Core::Base::NodeBuilder<CheckLevelEndStatus>& t) {
  t.Name("Vorn.LevelLogic.Actions.CheckLevelEndStatus").Base<Core::Base::CoreAction>().Group("LevelLogic");
  t.Field("levelStateHandler", &CheckLevelEndStatus::levelStateHandler).Private();
  t.Output<&CheckLevelEndStatus::OnLevelFinished>("OnLevelFinished");
  t.Output<&CheckLevelEndStatus::OnLevelFailed>("OnLevelFailed");
}

}  // namespace Vorn::LevelLogic::Actions

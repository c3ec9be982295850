/*
 * Reads the current status once from the injected handler's state asset and fires the one port
 * that matches it before the chain goes on.
 */
#include "modules/levels/actions/CheckLevelStatus.h"

namespace Vorn::LevelLogic::Actions {

using Models::LevelStatus;

bool CheckLevelStatus::Action() {
  switch (levelStateHandler->State().Status()) {
    case LevelStatus::Start: OnLevelStarted.Invoke(); break;
    case LevelStatus::Fail: OnLevelFailed.Invoke(); break;
    case LevelStatus::Finished: OnLevelFinished.Invoke(); break;
    // FastFinishLevel moves straight to Ended, so such a level fires this port and not
    // OnLevelFinished, although its end status is Finished.
    case LevelStatus::Ended: OnLevelEnded.Invoke(); break;
  }
  return true;
}

void CheckLevelStatus::Reflect(Core::Base::NodeBuilder<CheckLevelStatus>& t) {
  t.Base<Core::Base::CoreAction>().Group("LevelLogic");
  t.Field("levelStateHandler", &CheckLevelStatus::levelStateHandler).Private();
  t.Output<&CheckLevelStatus::OnLevelStarted>("OnLevelStarted");
  t.Output<&CheckLevelStatus::OnLevelFinished>("OnLevelFinished");
  t.Output<&CheckLevelStatus::OnLevelFailed>("OnLevelFailed");
  t.Output<&CheckLevelStatus::OnLevelEnded>("OnLevelEnded");
}

}  // namespace Vorn::LevelLogic::Actions

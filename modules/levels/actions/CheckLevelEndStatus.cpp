/*
 * Fires the port that matches the end status in the injected handler's state asset, then lets the
 * chain go on.
 */
#include "modules/levels/actions/CheckLevelEndStatus.h"

namespace Vorn::LevelLogic::Actions {

using Models::LevelStatus;

bool CheckLevelEndStatus::Action() {
  // The end status survives a restart, since StartLevel leaves it alone, so in a restarted level
  // this still reports the previous ending.
  switch (levelStateHandler->State().EndStatus()) {
    case LevelStatus::Fail: OnLevelFailed.Invoke(); break;
    case LevelStatus::Finished: OnLevelFinished.Invoke(); break;
    default: break;
  }
  return true;
}

void CheckLevelEndStatus::Reflect(Core::Base::NodeBuilder<CheckLevelEndStatus>& t) {
  t.Base<Core::Base::CoreAction>().Group("LevelLogic");
  t.Field("levelStateHandler", &CheckLevelEndStatus::levelStateHandler).Private();
  t.Output<&CheckLevelEndStatus::OnLevelFinished>("OnLevelFinished");
  t.Output<&CheckLevelEndStatus::OnLevelFailed>("OnLevelFailed");
}

}  // namespace Vorn::LevelLogic::Actions

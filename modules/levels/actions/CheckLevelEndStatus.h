#pragma once
// Branches a graph on how the level ended: OnLevelFailed or OnLevelFinished, then OnExecuted.

#include "core/base/CoreAction.h"
#include "modules/levels/components/LevelStateHandler.h"

namespace Vorn::LevelLogic::Actions {

class CheckLevelEndStatus final : public Core::Base::CoreAction {
 public:
  Core::Base::OutputCorePort OnLevelFinished;
  Core::Base::OutputCorePort OnLevelFailed;

  static void Reflect(Core::Base::NodeBuilder<CheckLevelEndStatus>& t);

 protected:
  bool Action() override;

 private:
  Core::Base::Injected<Components::LevelStateHandler> levelStateHandler;
};

}  // namespace Vorn::LevelLogic::Actions

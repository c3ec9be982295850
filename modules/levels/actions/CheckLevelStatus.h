#pragma once
// Branches a graph on the level's status: the matching port fires, then OnExecuted.

#include "core/base/CoreAction.h"
#include "modules/levels/components/LevelStateHandler.h"

namespace Vorn::LevelLogic::Actions {

class CheckLevelStatus final : public Core::Base::CoreAction {
  // Declared first, since it is stored first.
  Core::Base::Injected<Components::LevelStateHandler> levelStateHandler;

 public:
  Core::Base::OutputCorePort OnLevelStarted;
  Core::Base::OutputCorePort OnLevelFinished;
  Core::Base::OutputCorePort OnLevelFailed;
  Core::Base::OutputCorePort OnLevelEnded;

  static void Reflect(Core::Base::NodeBuilder<CheckLevelStatus>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::LevelLogic::Actions

#pragma once
// Branches a graph on how the level ended: OnLevelFailed or OnLevelFinished, then OnExecuted.

#include "core/base/CoreAction.h"
#include "modules/levels/components/LevelStateHandler.h"

namespace Vorn::LevelLogic::Actions {

class CheckLevelEndStatus final : public Core::Base::CoreAction {
  // Declared first, since it is stored first.
  Core::Base::Injected<Components::LevelStateHandler> levelStateHandler;

 public:
  Core::Base::OutputCorePort OnLevelFinished;
  Core::Base::OutputCorePort OnLevelFailed;

  static void Reflect(Core::Base::NodeBuilder<CheckLevelEndStatus>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::LevelLogic::Actions

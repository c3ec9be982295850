#pragma once
// Stores the time since the level started into the level state. Goes on.

#include "core/base/CoreAction.h"
#include "modules/levels/components/LevelStateHandler.h"

namespace Game::Brumo::Actions {

class FillLevelStateTime final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<Vorn::LevelLogic::Components::LevelStateHandler> _levelStateHandler;

 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<FillLevelStateTime>& t);

 protected:
  bool Action() override;
};

}  // namespace Game::Brumo::Actions

#pragma once
// Points a victim straight at the player its detector last saw: forward mode with the
// target on the ground under the player. With no player seen, Incorrect. ForceUpdatePath
// moves the target along as the player moves.

#include "core/base/CoreAction.h"
#include "modules/pathfinding/components/PathComponent.h"
#include "modules/tags/PlayerTagTriggerDetector.h"

namespace Game::Brumo::Actions {

class GeneratePathToPlayer final : public Vorn::Core::Base::CoreAction {
 public:
  Vorn::Core::Base::OutputCorePort Incorrect;

  static void Reflect(Vorn::Core::Base::NodeBuilder<GeneratePathToPlayer>& t);

 protected:
  bool Action() override;

 private:
  Vorn::Core::Base::Injected<Vorn::BaseTags::Components::PlayerTagTriggerDetector> _playerTagDetector;
  Vorn::Core::Base::Injected<Vorn::Pathfinding::Components::PathComponent> _pathComponent;
};

}  // namespace Game::Brumo::Actions

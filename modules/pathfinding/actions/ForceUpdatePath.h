#pragma once
// Refreshes the character's route from where it stands. On a mesh path: a new path from one
// unit ahead on the way to the current corner to the path's end, accepted only when it is
// complete (the old path is overwritten either way). In forward mode: the straight target
// moves to the player the detector last saw, on the ground. A failure fires Incorrect.

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"
#include "modules/pathfinding/components/PathComponent.h"
#include "modules/tags/PlayerTagTriggerDetector.h"

namespace Vorn::Pathfinding::Actions {

class ForceUpdatePath final : public Core::Base::CoreAction {
 public:
  Core::Base::OutputCorePort Incorrect;

  static void Reflect(Core::Base::NodeBuilder<ForceUpdatePath>& t);

 protected:
  bool Action() override;

 private:
  bool Fail() {
    Incorrect.Invoke();
    return false;
  }
  bool RefreshMeshPath();
  bool RefreshForwardPoint();

  Core::Base::Injected<Components::PathComponent> _pathComponent;
  Core::Base::Injected<BaseTags::Components::PlayerTagTriggerDetector> _playerTagDetector;
  Core::Base::Injected<Core::Components::TransformComponent> _transformComponent;
};

}  // namespace Vorn::Pathfinding::Actions

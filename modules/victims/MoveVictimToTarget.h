#pragma once
// Slides a victim without a rigid body along its mesh path by its transform: every physics
// step it moves TransformMovable's sensitivity x step time straight towards the current
// corner and reports arrival within minMoveDistance. A step may overshoot the corner; the
// victim then turns back on the next one. Does nothing (false) for a victim marked
// PointReached or at the end of its path.

#include "core/base/CoreAction.h"
#include "core/components/FixedUpdateHandler.h"
#include "core/components/TransformComponent.h"
#include "modules/joystick/TransformMovable.h"
#include "modules/pathfinding/components/PathComponent.h"
#include "modules/victims/VictimAIComponent.h"

namespace Vorn::VictimAI::Components {

class MoveVictimToTarget final : public Core::Base::CoreAction {
 public:
  static void Reflect(Core::Base::NodeBuilder<MoveVictimToTarget>& t);

 protected:
  bool Action() override;

 private:
  Core::Base::Injected<Core::Components::TransformComponent> transformComponent;
  Core::Base::Injected<Core::Packages::Joystick::Components::TransformMovable> transformMovable;
  Core::Base::Injected<VictimAIComponent> victimAI;
  Core::Base::Injected<Core::Components::FixedUpdateHandler> updateHandler;
  Core::Base::Injected<Pathfinding::Components::PathComponent> _pathComponent;
};

}  // namespace Vorn::VictimAI::Components

#pragma once
// Drives a victim's body towards its current target, every physics step: the next corner
// of its path, or the straight target point in forward mode (on the ground, arrival within
// half of minMoveDistance). The speed is KinematicMovable's top speed, slowing on the last
// third of a unit when dynamicSpeed is set; the velocity follows the victim's facing
// (KinematicRotateAI turns it) at KinematicMovable's smoothing rate. Arrival calls the
// victim's OnTargetReached. At the end of its path the victim brakes, reports arrival and
// the chain stops (false); a victim marked PointReached only reports arrival.

#include "core/base/CoreAction.h"
#include "core/components/FixedUpdateHandler.h"
#include "core/components/RigidbodyComponent.h"
#include "core/components/TransformComponent.h"
#include "engine/runtime/Math.h"
#include "modules/kinematics/KinematicMovable.h"
#include "modules/pathfinding/components/PathComponent.h"
#include "modules/victims/VictimAIComponent.h"

namespace Game::Brumo::Actions {

class KinematicMoveAI final : public Vorn::Core::Base::CoreAction {
 public:
  bool dynamicSpeed = true;

  // The move vector of the last step.
  const Vorn::Engine::Vec3& MoveVector() const { return _moveVector; }

  static void Reflect(Vorn::Core::Base::NodeBuilder<KinematicMoveAI>& t);

 protected:
  bool Action() override;

 private:
  Vorn::Core::Base::Injected<Vorn::Core::Components::TransformComponent> _transform;
  Vorn::Core::Base::Injected<Vorn::Core::Components::RigidbodyComponent> _rigidbody;
  Vorn::Core::Base::Injected<Vorn::JoysticToRigidbody::Components::KinematicMovable> kinematicMovable;
  Vorn::Core::Base::Injected<Vorn::Core::Components::FixedUpdateHandler> updateHandler;
  Vorn::Core::Base::Injected<Vorn::VictimAI::Components::VictimAIComponent> victimAI;
  Vorn::Core::Base::Injected<Vorn::Pathfinding::Components::PathComponent> _pathComponent;
  Vorn::Engine::Vec3 _moveVector{0.0f};
};

}  // namespace Game::Brumo::Actions

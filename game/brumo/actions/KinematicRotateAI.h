#pragma once
// Turns a victim towards its current target on the ground, every physics step: the next
// corner of its path, or the straight target point in forward mode, at KinematicMovable's
// turning rate. KinematicMoveAI then drives it along its facing. At the end of its path, or
// for a victim marked PointReached, there is nothing to turn to (false); wire the physics
// step to both movers, so KinematicMoveAI still reports the end of the path.

#include "core/base/CoreAction.h"
#include "core/components/FixedUpdateHandler.h"
#include "core/components/RigidbodyComponent.h"
#include "core/components/TransformComponent.h"
#include "engine/runtime/Math.h"
#include "modules/kinematics/KinematicMovable.h"
#include "modules/pathfinding/components/PathComponent.h"
#include "modules/victims/VictimAIComponent.h"

namespace Game::Brumo::Actions {

class KinematicRotateAI final : public Vorn::Core::Base::CoreAction {
 public:
  // The direction of the last step.
  const Vorn::Engine::Vec3& MoveVector() const { return _moveVector; }

  static void Reflect(Vorn::Core::Base::NodeBuilder<KinematicRotateAI>& t);

 protected:
  bool Action() override;

 private:
  Vorn::Core::Base::Injected<Vorn::Core::Components::TransformComponent> transformComponent;
  Vorn::Core::Base::Injected<Vorn::Core::Components::RigidbodyComponent> rigidbodyComponent;
  Vorn::Core::Base::Injected<Vorn::JoysticToRigidbody::Components::KinematicMovable> kinematicMovable;
  Vorn::Core::Base::Injected<Vorn::Core::Components::FixedUpdateHandler> updateHandler;
  Vorn::Core::Base::Injected<Vorn::VictimAI::Components::VictimAIComponent> victimAI;
  Vorn::Core::Base::Injected<Vorn::Pathfinding::Components::PathComponent> _pathComponent;
  Vorn::Engine::Vec3 _moveVector{0.0f};
};

}  // namespace Game::Brumo::Actions

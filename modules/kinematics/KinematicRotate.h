#pragma once
// Turns the body's facing toward the stick's direction on the ground, faster the further
// the stick is pushed; a resting stick leaves the facing alone. Runs every physics step.

#include "modules/kinematics/Steering.h"

namespace Vorn::JoysticToRigidbody::Actions {

class KinematicRotate final : public Core::Base::CoreAction {
 public:
  // The input vector of the last run.
  const Engine::Vec3& MoveVector() const { return _moveVector; }

  static void Reflect(Core::Base::NodeBuilder<KinematicRotate>& t);

 protected:
  bool Action() override;

 private:
  Core::Base::Injected<Core::Components::TransformComponent> transformComponent;
  Core::Base::Injected<Core::Components::RigidbodyComponent> rigidbodyComponent;
  Core::Base::Injected<Components::KinematicMovable> kinematicMovable;
  Core::Base::Injected<Core::Components::FixedUpdateHandler> updateHandler;
  Engine::Vec3 _moveVector{0.0f};
};

}  // namespace Vorn::JoysticToRigidbody::Actions

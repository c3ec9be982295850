#pragma once
// Sets the body's velocity from the stick: speed from the deflection (full speed at a
// third of the throw), direction from the facing, reached smoothly; a resting stick brakes
// the body. Tells the animator the speed over the top speed. Runs every physics step.

#include "modules/kinematics/Steering.h"

namespace Vorn::JoysticToRigidbody::Actions {

class KinematicMove final : public Core::Base::CoreAction {
 public:
  // The input vector of the last run.
  const Engine::Vec3& MoveVector() const { return _moveVector; }

  static void Reflect(Core::Base::NodeBuilder<KinematicMove>& t);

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

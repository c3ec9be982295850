#pragma once
// Sets the body's velocity to its facing at top speed, whatever the stick does; the
// forward flyer's pace. Tells the animator the speed over the top speed. Runs every
// physics step.

#include "modules/kinematics/Steering.h"

namespace Vorn::JoysticToRigidbody::Actions {

class KinematicForwardMove final : public Core::Base::CoreAction {
 public:
  // The input vector of the last run.
  const Engine::Vec3& MoveVector() const { return _moveVector; }

  static void Reflect(Core::Base::NodeBuilder<KinematicForwardMove>& t);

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

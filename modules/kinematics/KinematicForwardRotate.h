#pragma once
// Yaws, pitches and banks a body that always heads toward world +z: the stick's x turns
// and banks it, its y pitches it, and while the stick has a vertical part a pull toward
// height 11 is added. A resting stick levels it out. Runs every physics step.

#include "modules/kinematics/Steering.h"

namespace Vorn::JoysticToRigidbody::Actions {

class KinematicForwardRotate final : public Core::Base::CoreAction {
 public:
  // The input vector of the last run.
  const Engine::Vec3& MoveVector() const { return _moveVector; }

  static void Reflect(Core::Base::NodeBuilder<KinematicForwardRotate>& t);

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

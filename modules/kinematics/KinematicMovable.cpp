/*
 * Holds what the kinematic actions read on each step and passes their speed on to the animator.
 * Configure must find a RigidbodyComponent on the same object or it throws, whereas the animator
 * is optional. The input axis is checked only when an action calls ReadAxis, so a missing one
 * stops that action with an error.
 */
#include "modules/kinematics/KinematicMovable.h"

#include "engine/runtime/Errors.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::JoysticToRigidbody::Components {

void KinematicMovable::Configure() {
  _rigidbodyComponent.Reset(GetComponent<Core::Components::RigidbodyComponent>());
  if (!_rigidbodyComponent) throw Engine::ConfigurationError("RigidbodyComponent not set");
}

Engine::Vec2 KinematicMovable::ReadAxis() const {
  if (const auto* axis = InputAxis.Get()) return axis->Axis();
  throw Engine::ConfigurationError("InputAxis is not set");
}

void KinematicMovable::SendMoveSpeed(float value) {
  // Kept here before the animator is told, so MoveSpeed gives the same value with or without one.
  _moveSpeed = value;
  Detail::SetMoveSpeed(_Animator.Get(), value);
}

void KinematicMovable::Reflect(Core::Base::NodeBuilder<KinematicMovable>& t) {
  t.Base<Core::Base::CoreComponent>().Group("Joystic To Rigidbody");
  t.Field("sensitivity", &KinematicMovable::sensitivity).AtLeast(0);
  t.Field("smoothSpeed", &KinematicMovable::smoothSpeed).AtLeast(0);
  t.Field("rotateSpeed", &KinematicMovable::rotateSpeed).AtLeast(0);
  t.Field("InputAxis", &KinematicMovable::InputAxis).Interface();
  t.Field("_Animator", &KinematicMovable::_Animator).Private().Stored();
  t.Field("_rigidbodyComponent", &KinematicMovable::_rigidbodyComponent).Private();
  t.Internal(&KinematicMovable::_moveSpeed);
}

}  // namespace Vorn::JoysticToRigidbody::Components

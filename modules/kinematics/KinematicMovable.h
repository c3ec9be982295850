#pragma once
// Settings of a physics body steered by an input axis: top speed, how fast velocity and
// facing follow the stick, the axis, and the animation state machine that is told the
// body's normalised speed. The Kinematic* actions of the same entity read them every
// physics step. Needs a RigidbodyComponent on the same object, looked up when created.

#include "core/base/CoreComponent.h"
#include "core/components/RigidbodyComponent.h"
#include "engine/reflection/InterfaceRef.h"
#include "modules/joystick/Interfaces.h"
#include "modules/kinematics/AnimatorLink.h"

namespace Vorn::JoysticToRigidbody::Components {

class KinematicMovable final : public Core::Base::CoreComponent {
 public:
  float sensitivity = 2;
  float smoothSpeed = 5;
  float rotateSpeed = 5;
  Engine::Reflection::InterfaceRef<Core::Packages::Joystick::Interfaces::IAxis2D> InputAxis;

  Core::Components::RigidbodyComponent* RigidbodyComponent() const { return _rigidbodyComponent.Get(); }
  Detail::Animator* Animator() const { return _Animator.Get(); }
  void SetAnimator(Detail::Animator* animator) { _Animator.Reset(animator); }

  // The axis of InputAxis; throws "InputAxis is not set" when there is none.
  Engine::Vec2 ReadAxis() const;
  // "MoveSpeed" as last sent to the animator (0 before the first step).
  float MoveSpeed() const { return _moveSpeed; }
  void SendMoveSpeed(float value);

  static void Reflect(Core::Base::NodeBuilder<KinematicMovable>& t);

 protected:
  void Configure() override;

 private:
  Engine::Ref<Detail::Animator> _Animator;
  Engine::Ref<Core::Components::RigidbodyComponent> _rigidbodyComponent;
  float _moveSpeed = 0;
};

}  // namespace Vorn::JoysticToRigidbody::Components

/*
 * Turns a transform to look along a rigidbody's velocity. Action() copies the velocity, zeroes the
 * components picked by X, Y and Z and measures what is left, so speed along a dropped axis does
 * not count towards the threshold.
 */
#include "core/actions/TransformRotateTowardsRigidbodyVelocity.h"

#include "core/actions/Support.h"

namespace Vorn::Core::Actions {

bool TransformRotateTowardsRigidbodyVelocity::Action() {
  _actualDirection = Detail::Required(_rigidbodyComponent->Rigidbody, "Rigidbody not set").Velocity();
  if (X) _actualDirection.x = 0;
  if (Y) _actualDirection.y = 0;
  if (Z) _actualDirection.z = 0;
  // With Y set, a velocity of (0.05, 3, 0) leaves a length of 0.05, below the default 0.09: the
  // rotation stays as it was, though _actualDirection already holds the new value.
  if (glm::length(_actualDirection) < ActivationThreshold) return false;
  // A zero direction with a threshold of 0 or below gives the identity rotation.
  _transformComponent->GetTransform().SetRotation(Engine::Math::LookRotation(_actualDirection, Engine::Math::Up));
  return true;
}

void TransformRotateTowardsRigidbodyVelocity::Reflect(Base::NodeBuilder<TransformRotateTowardsRigidbodyVelocity>& t) {
  t.Base<Base::CoreAction>().Group("Core/TransformComponent");
  t.Field("_transformComponent", &TransformRotateTowardsRigidbodyVelocity::_transformComponent).Private();
  t.Field("_rigidbodyComponent", &TransformRotateTowardsRigidbodyVelocity::_rigidbodyComponent).Private();
  t.Parameter("ActivationThreshold", &TransformRotateTowardsRigidbodyVelocity::ActivationThreshold).AtLeast(0);
  t.Parameter("X", &TransformRotateTowardsRigidbodyVelocity::X);
  t.Parameter("Y", &TransformRotateTowardsRigidbodyVelocity::Y);
  t.Parameter("Z", &TransformRotateTowardsRigidbodyVelocity::Z);
  t.Field("_actualDirection", &TransformRotateTowardsRigidbodyVelocity::_actualDirection).Private();
}

}  // namespace Vorn::Core::Actions

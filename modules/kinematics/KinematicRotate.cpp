/*
 * Swings the facing toward the stick's ground direction by a share of the angle left.
 */
#include "modules/kinematics/KinematicRotate.h"

#include <algorithm>
#include <cmath>

namespace Vorn::JoysticToRigidbody::Actions {

bool KinematicRotate::Action() {
  const Engine::Vec2 a = kinematicMovable->ReadAxis();
  _moveVector = Engine::Vec3(a.x, 0.0f, a.y);
  const float length = glm::length(_moveVector);
  // The negated test also catches NaN, and a zero length must not reach the division below.
  if (!(length > 0.0f) || !std::isfinite(length)) return true;
  Engine::Transform& transform = transformComponent->GetTransform();
  // With rotateSpeed 5 and a 0.02 s step, a full push covers 0.1 of the angle, a half push 0.05.
  const float t = Detail::Share(updateHandler->DeltaTime() * kinematicMovable->rotateSpeed * length);
  const Engine::Vec3 forward = Detail::SlerpVector(transform.Forward(), _moveVector / length, t);
  transform.SetForward(forward);
  return true;
}

void KinematicRotate::Reflect(Core::Base::NodeBuilder<KinematicRotate>& t) {
  t.Base<Core::Base::CoreAction>().Group("Joystic To Rigidbody");
  ReflectFields(t);
}

}  // namespace Vorn::JoysticToRigidbody::Actions

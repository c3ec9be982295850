/*
 * Maps the axis onto the ground plane and blends the current rotation toward that heading by a
 * share of frame time times sensitivity.
 */
#include "modules/joystick/TransformRotate.h"

#include <algorithm>

namespace Vorn::Core::Packages::Joystick::Actions {

bool TransformRotate::Action() {
  const Engine::Vec2 axis = _transformRotatable->ReadAxis();
  _moveVector = Engine::Vec3(axis.x, 0.0f, axis.y);
  // Compares squared lengths, so 0.01 stands for a length of 0.1; this also keeps a zero direction
  // out of LookRotation.
  if (glm::dot(_moveVector, _moveVector) <= 0.01f) return true;
  Engine::Transform& transform = _transformComponent->GetTransform();
  // The cap at 1 stops a long frame from turning past the target.
  const float t = std::clamp(_updateHandler->DeltaTime() * _transformRotatable->sensitivity, 0.0f, 1.0f);
  const Engine::Quat from = transform.Rotation();
  Engine::Quat to = Engine::Math::LookRotation(_moveVector, Engine::Math::Up);
  // The short way round: q and -q are the same rotation.
  if (glm::dot(from, to) < 0.0f) to = -to;
  // A weighted sum of two unit quaternions is generally shorter than 1, so it is normalized back
  // into a rotation.
  transform.SetRotation(glm::normalize(from * (1.0f - t) + to * t));
  return true;
}

void TransformRotate::Reflect(Base::NodeBuilder<TransformRotate>& t) {
  t.Base<Base::CoreAction>().Group("Joystick");
  t.Field("_transformRotatable", &TransformRotate::_transformRotatable).Private();
  t.Field("_transformComponent", &TransformRotate::_transformComponent).Private();
  t.Field("_updateHandler", &TransformRotate::_updateHandler).Private();
  t.Field("_moveVector", &TransformRotate::_moveVector).Private();
}

}  // namespace Vorn::Core::Packages::Joystick::Actions

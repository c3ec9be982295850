/*
 * Builds a target orientation from the stick and the height, then turns the transform toward it by
 * a share of the physics step.
 */
#include "modules/kinematics/KinematicForwardRotate.h"

#include <algorithm>
#include <cmath>

namespace Vorn::JoysticToRigidbody::Actions {

bool KinematicForwardRotate::Action() {
  const Engine::Vec2 a = kinematicMovable->ReadAxis();
  _moveVector = Engine::Vec3(a.x, 0.0f, a.y);
  Engine::Transform& transform = transformComponent->GetTransform();
  // At height 22 a full upward push of 1 is cancelled to 0, while at height 0 it grows to 2.
  if (a.y != 0.0f) {
    // +1 at height 0, 0 at 11, -1 at 22 and above.
    _moveVector.z += (std::clamp(transform.Position().y, 0.0f, 22.0f) - 11.0f) / -11.0f;
  }
  // The fixed z of 1 keeps the look direction from being zero or pointing backwards; x = 1 alone
  // yaws about 51 degrees.
  const Engine::Vec3 look(_moveVector.x * 1.25f, _moveVector.z * 1.25f, 1.0f);
  const Engine::Vec3 up = glm::normalize(Engine::Vec3(_moveVector.x, 1.0f, 0.0f));
  const Engine::Quat target = Engine::Math::LookRotation(look, up);
  const float t = Detail::Share(updateHandler->DeltaTime() * kinematicMovable->rotateSpeed);
  transform.SetRotation(glm::normalize(glm::slerp(transform.Rotation(), target, t)));
  return true;
}

void KinematicForwardRotate::Reflect(Core::Base::NodeBuilder<KinematicForwardRotate>& t) {
  t.Base<Core::Base::CoreAction>().Group("Joystic To Rigidbody");
  ReflectFields(t);
}

}  // namespace Vorn::JoysticToRigidbody::Actions

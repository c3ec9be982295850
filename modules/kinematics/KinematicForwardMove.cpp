/*
 * Drives the body along its facing at the sensitivity as speed, replacing the whole velocity
 * without smoothing.
 */
#include "modules/kinematics/KinematicForwardMove.h"

#include <algorithm>
#include <cmath>

namespace Vorn::JoysticToRigidbody::Actions {

bool KinematicForwardMove::Action() {
  const float s = kinematicMovable->sensitivity;
  Engine::Rigidbody& body = Detail::BodyOf(*rigidbodyComponent);
  const Engine::Vec3 velocity = transformComponent->GetTransform().Forward() * s;
  body.SetVelocity(velocity);
  // With a unit facing this sends about 1 for a positive sensitivity; the check avoids dividing by
  // zero.
  kinematicMovable->SendMoveSpeed(s > 0.0f ? glm::length(velocity) / s : 0.0f);
  return true;
}

void KinematicForwardMove::Reflect(Core::Base::NodeBuilder<KinematicForwardMove>& t) {
  t.Base<Core::Base::CoreAction>().Group("Joystic To Rigidbody");
  ReflectFields(t);
}

}  // namespace Vorn::JoysticToRigidbody::Actions

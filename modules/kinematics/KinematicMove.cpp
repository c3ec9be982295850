/*
 * Blends the body's whole velocity, vertical part included, toward its facing times a speed taken
 * from the stick.
 */
#include "modules/kinematics/KinematicMove.h"

#include <algorithm>
#include <cmath>

namespace Vorn::JoysticToRigidbody::Actions {

bool KinematicMove::Action() {
  const Engine::Vec2 a = kinematicMovable->ReadAxis();
  const float s = kinematicMovable->sensitivity;
  _moveVector = Engine::Vec3(a.x * s, 0.0f, a.y * s);
  // With sensitivity 2, a push of 0.2 gives 0.4 * 3 = 1.2 and a push of 0.5 is capped at 2. The
  // max keeps the upper bound from falling below the lower, which std::clamp requires.
  const float speed = std::clamp(glm::length(_moveVector) * 3.0f, 0.0f, std::max(s, 0.0f));
  Engine::Rigidbody& body = Detail::BodyOf(*rigidbodyComponent);
  const Engine::Vec3 target = transformComponent->GetTransform().Forward() * speed;
  const float t = Detail::Share(updateHandler->DeltaTime() * kinematicMovable->smoothSpeed);
  const Engine::Vec3 velocity = Detail::SlerpVector(body.Velocity(), target, t);
  body.SetVelocity(velocity);
  kinematicMovable->SendMoveSpeed(s > 0.0f ? glm::length(velocity) / s : 0.0f);
  return true;
}

void KinematicMove::Reflect(Core::Base::NodeBuilder<KinematicMove>& t) {
  t.Base<Core::Base::CoreAction>().Group("Joystic To Rigidbody");
  ReflectFields(t);
}

}  // namespace Vorn::JoysticToRigidbody::Actions

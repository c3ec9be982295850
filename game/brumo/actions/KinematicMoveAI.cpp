/*
 * Turns the victim's current target into a velocity for its rigidbody, one physics step at a time.
 * The target comes from the shared PathComponent, where the forward point wins over the corners.
 * Distance to the target sets only the speed, while the direction of travel is the way the victim
 * faces, so it has to be turned towards the target separately. Each outcome that counts as arrival
 * is reported through OnTargetReached.
 */
#include "game/brumo/actions/KinematicMoveAI.h"

#include <algorithm>

#include "modules/kinematics/Steering.h"

namespace Game::Brumo::Actions {

namespace Steering = Vorn::JoysticToRigidbody::Detail;
using Vorn::Engine::Vec3;

bool KinematicMoveAI::Action() {
  Vorn::VictimAI::Components::VictimAIComponent& victim = *victimAI;
  if (victim.PointReached) {
    victim.OnTargetReached();
    return false;
  }
  const Vorn::Pathfinding::Components::PathComponent& paths = *_pathComponent;
  Vorn::JoysticToRigidbody::Components::KinematicMovable& movable = *kinematicMovable;
  Vorn::Engine::Rigidbody& body = Steering::BodyOf(*_rigidbody);
  const float s = movable.sensitivity;
  const float blend = Steering::Share(updateHandler->DeltaTime() * movable.smoothSpeed);

  Vec3 target;
  float arrival = 0;
  if (paths.forwardPath) {
    target = paths.forwardPoint;
    // Forward mode has to come twice as close: with minMoveDistance 1, arrival is under 0.5 here
    // and under 1 at a corner.
    arrival = victim.minMoveDistance * 0.5f;
  } else if (paths.HasCurrentCorner()) {
    target = paths.CurrentCornerPoint();
    arrival = victim.minMoveDistance;
  } else {
    // Nothing left to walk to: brake rather than slide on at the last speed until the
    // graph finds a new target.
    _moveVector = Vec3(0.0f);
    const Vec3 velocity = Steering::SlerpVector(body.Velocity(), Vec3(0.0f), blend);
    body.SetVelocity(velocity);
    // Speed is sent as a fraction of sensitivity; a sensitivity of 0 or less sends 0 instead of
    // dividing by it.
    movable.SendMoveSpeed(s > 0.0f ? glm::length(velocity) / s : 0.0f);
    victim.OnTargetReached();
    return false;
  }

  const Vec3 position = _transform->GetTransform().Position();
  Vec3 direction = target - position;
  const float length = glm::length(direction);
  // Shortened only beyond one unit, so closer in the vector's length still carries the remaining
  // distance, which slows the victim below.
  if (length > 1.0f) direction /= length;
  _moveVector = Vec3(direction.x, 0.0f, direction.z) * s;
  // Keeps the upper bound from going below 0, which std::clamp requires.
  const float top = std::max(s, 0.0f);
  // With s = 4 on level ground, 0.5 units away gives 3 * 2 = 6, capped to 4, while 0.2 units away
  // gives 3 * 0.8 = 2.4.
  const float speed = dynamicSpeed ? std::clamp(3.0f * glm::length(_moveVector), 0.0f, top) : top;
  const Vec3 velocity = Steering::SlerpVector(body.Velocity(), _transform->GetTransform().Forward() * speed, blend);
  body.SetVelocity(velocity);
  movable.SendMoveSpeed(s > 0.0f ? glm::length(velocity) / s : 0.0f);
  // Uses the position read before the new velocity was set, height included, and the chain goes on
  // even on arrival.
  if (glm::distance(position, target) < arrival) victim.OnTargetReached();
  return true;
}

void KinematicMoveAI::Reflect(Vorn::Core::Base::NodeBuilder<KinematicMoveAI>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group("Brumo");
  t.Parameter("dynamicSpeed", &KinematicMoveAI::dynamicSpeed);
  t.Field("_transform", &KinematicMoveAI::_transform).Private();
  t.Field("_rigidbody", &KinematicMoveAI::_rigidbody).Private();
  t.Field("kinematicMovable", &KinematicMoveAI::kinematicMovable).Private();
  t.Field("updateHandler", &KinematicMoveAI::updateHandler).Private();
  t.Field("victimAI", &KinematicMoveAI::victimAI).Private();
  t.Field("_pathComponent", &KinematicMoveAI::_pathComponent).Private();
  t.Field("_moveVector", &KinematicMoveAI::_moveVector).Private();
}

}  // namespace Game::Brumo::Actions

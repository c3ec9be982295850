/*
 * Picks a heading each step, either towards the forward point or the current path corner, flattens
 * it to the ground plane and slerps the transform's forward towards it. The two modes leave
 * _moveVector at different lengths, so it is normalised just before the turn. A false return
 * leaves both the facing and _moveVector as they were.
 */
#include "game/brumo/actions/KinematicRotateAI.h"

#include "modules/kinematics/Steering.h"

namespace Game::Brumo::Actions {

namespace Steering = Vorn::JoysticToRigidbody::Detail;
using Vorn::Engine::Vec3;

bool KinematicRotateAI::Action() {
  if (victimAI->PointReached) return false;
  const Vorn::Pathfinding::Components::PathComponent& paths = *_pathComponent;
  Vorn::Engine::Transform& transform = transformComponent->GetTransform();
  const Vec3 position = transform.Position();
  if (paths.forwardPath) {
    const Vec3 toTarget = paths.forwardPoint - position;
    const float length = glm::length(toTarget);
    _moveVector = length > Vorn::Engine::Math::Epsilon ? toTarget / length : Vec3(0.0f);
    // Flattening after normalising shortens the vector: an offset of (3, 4, 0) becomes (0.6, 0.8,
    // 0), then (0.6, 0, 0), and the later division restores (1, 0, 0).
    _moveVector.y = 0.0f;
  } else if (paths.HasCurrentCorner()) {
    const Vec3 corner = paths.CurrentCornerPoint();
    _moveVector = Vec3(corner.x - position.x, 0.0f, corner.z - position.z);
  } else {
    return false;
  }
  const float length = glm::length(_moveVector);
  // On the target (or straight under it) there is no way to face; the facing stays.
  if (!(length > Vorn::Engine::Math::Epsilon)) return true;
  const float t = Steering::Share(updateHandler->DeltaTime() * kinematicMovable->rotateSpeed);
  transform.SetForward(Steering::SlerpVector(transform.Forward(), _moveVector / length, t));
  return true;
}

void KinematicRotateAI::Reflect(Vorn::Core::Base::NodeBuilder<KinematicRotateAI>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group("Brumo");
  t.Field("transformComponent", &KinematicRotateAI::transformComponent).Private();
  t.Field("rigidbodyComponent", &KinematicRotateAI::rigidbodyComponent).Private();
  t.Field("kinematicMovable", &KinematicRotateAI::kinematicMovable).Private();
  t.Field("updateHandler", &KinematicRotateAI::updateHandler).Private();
  t.Field("victimAI", &KinematicRotateAI::victimAI).Private();
  t.Field("_pathComponent", &KinematicRotateAI::_pathComponent).Private();
  t.Field("_moveVector", &KinematicRotateAI::_moveVector).Private();
}

}  // namespace Game::Brumo::Actions

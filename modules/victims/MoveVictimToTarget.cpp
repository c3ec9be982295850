/*
 * Moves the victim one step towards the current path corner and then tests for arrival, so a step
 * that ends near the corner counts at once. Arrival is handed to the victim component through
 * OnTargetReached.
 */
#include "modules/victims/MoveVictimToTarget.h"

namespace Vorn::VictimAI::Components {

bool MoveVictimToTarget::Action() {
  VictimAIComponent& victim = *victimAI;
  const Pathfinding::Components::PathComponent& paths = *_pathComponent;
  if (victim.PointReached || !paths.HasCurrentCorner()) return false;
  Engine::Transform& transform = transformComponent->GetTransform();
  const Engine::Vec3 corner = paths.CurrentCornerPoint();
  const Engine::Vec3 toCorner = corner - transform.Position();
  const float distance = glm::length(toCorner);
  // On the corner there is no direction to go; the arrival below still counts.
  if (distance > Engine::Math::Epsilon) {
    // Dividing by the distance gives a unit direction, so the step length does not depend on how
    // far the corner is: sensitivity 3 and a step time of 0.02 move it 0.06.
    const Engine::Vec3 step = toCorner / distance * (transformMovable->sensitivity * updateHandler->DeltaTime());
    transform.SetPosition(transform.Position() + step);
  }
  // Measured again from the new position, as `distance` dates from before the step.
  if (glm::distance(transform.Position(), corner) < victim.minMoveDistance) victim.OnTargetReached();
  return true;
}

void MoveVictimToTarget::Reflect(Core::Base::NodeBuilder<MoveVictimToTarget>& t) {
  t.Base<Core::Base::CoreAction>().Group("VictimAI");
  t.Field("transformComponent", &MoveVictimToTarget::transformComponent).Private();
  t.Field("transformMovable", &MoveVictimToTarget::transformMovable).Private();
  t.Field("victimAI", &MoveVictimToTarget::victimAI).Private();
  t.Field("updateHandler", &MoveVictimToTarget::updateHandler).Private();
  t.Field("_pathComponent", &MoveVictimToTarget::_pathComponent).Private();
}

}  // namespace Vorn::VictimAI::Components

/*
 * Filters the body's collisions down to those with an Obstacle. The hit is stored before Collided
 * fires, so anything the port runs reads this collision and not the one before.
 */
#include "modules/ai/components/CollisionWithObstacleHandler.h"

#include "engine/physics/Collider.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::SimpleAI::Components {

void CollisionWithObstacleHandler::CollisionEnter(const Engine::Collision& collision) {
  const Engine::Collider* other = collision.collider.Get();
  // The collider's owner comes first; the collision's own scene object stands in only when there
  // is no collider. With neither, the collision is ignored.
  const Engine::SceneObject* object = other != nullptr ? &other->Owner() : collision.sceneObject.Get();
  Components::Obstacle* obstacle = object != nullptr ? object->GetComponent<Components::Obstacle>() : nullptr;
  if (obstacle == nullptr) return;
  _collision = collision;
  _obstacle.Reset(obstacle);
  Collided.Invoke();
}

void CollisionWithObstacleHandler::Reflect(Core::Base::NodeBuilder<CollisionWithObstacleHandler>& t) {
  t.Base<Core::Base::CoreComponent>().Group("SimpleAI");
  t.Output<&CollisionWithObstacleHandler::Collided>("Collided");
  t.Internal(&CollisionWithObstacleHandler::_collision);
  t.Field("Obstacle", &CollisionWithObstacleHandler::_obstacle).NotStored().ReadOnly();
}

}  // namespace Vorn::SimpleAI::Components

#pragma once
// Reports the character's body bumping into an obstacle: when a collision begins with an
// object that carries an Obstacle, keeps the collision and the obstacle and fires Collided.
// Other collisions leave both as they were. ChangeDirectionFromObstacleCollision reads the
// kept collision's contact normal.

#include "core/base/CoreComponent.h"
#include "engine/physics/Physics.h"
#include "modules/ai/components/Obstacle.h"

namespace Vorn::SimpleAI::Components {

class CollisionWithObstacleHandler final : public Core::Base::CoreComponent {
 public:
  Core::Base::OutputCorePort Collided;

  // The last collision with an obstacle; empty (no contacts, no collider) before the first.
  const Engine::Collision& Collision() const { return _collision; }
  // The obstacle of that collision, or null.
  Components::Obstacle* Obstacle() const { return _obstacle.Get(); }

  static void Reflect(Core::Base::NodeBuilder<CollisionWithObstacleHandler>& t);

 protected:
  void CollisionEnter(const Engine::Collision& collision) override;

 private:
  Engine::Collision _collision;
  Engine::Ref<Components::Obstacle> _obstacle;
};

}  // namespace Vorn::SimpleAI::Components

#pragma once
// Turns the brain away from the obstacle just hit: the wished direction becomes the ground
// part of the collision's first contact normal (pointing from the obstacle to the
// character), shaken by up to randomRange on each axis. Chained to the collision
// handler's Collided; without a kept contact there is nothing to turn from (false).

#include "core/base/CoreAction.h"
#include "modules/ai/components/AIMovementBrain.h"
#include "modules/ai/components/CollisionWithObstacleHandler.h"

namespace Vorn::SimpleAI::Actions {

class ChangeDirectionFromObstacleCollision final : public Core::Base::CoreAction {
 public:
  float randomRange = 0.1f;

  static void Reflect(Core::Base::NodeBuilder<ChangeDirectionFromObstacleCollision>& t);

 protected:
  bool Action() override;

 private:
  Core::Base::Injected<Components::AIMovementBrain> _aiMovementBrain;
  Core::Base::Injected<Components::CollisionWithObstacleHandler> _collisionWithObstacleHandler;
};

}  // namespace Vorn::SimpleAI::Actions

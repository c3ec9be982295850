/*
 * Adds the folder's components first and its actions after them. The actions inject
 * AIMovementBrain, and the collision action also CollisionWithObstacleHandler, so these are in the
 * registry before the nodes that name them. A new component or action needs its own Add line here.
 */
#include "modules/ai/Register.h"

#include "modules/ai/actions/ChangeDirectionDelay.h"
#include "modules/ai/actions/ChangeDirectionFromObstacleCollision.h"
#include "modules/ai/actions/ChangeDirectionRandom.h"
#include "modules/ai/actions/LerpDirectionToAxis.h"
#include "modules/ai/components/AIBrain.h"
#include "modules/ai/components/AIMovementBrain.h"
#include "modules/ai/components/CollisionWithObstacleHandler.h"
#include "modules/ai/components/Obstacle.h"

namespace Vorn::SimpleAI {

void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.Add<Components::AIMovementBrain>();
  registry.Add<Components::AIBrain>();
  registry.Add<Components::Obstacle>();
  registry.Add<Components::CollisionWithObstacleHandler>();
  registry.Add<Actions::ChangeDirectionDelay>();
  registry.Add<Actions::ChangeDirectionFromObstacleCollision>();
  registry.Add<Actions::ChangeDirectionRandom>();
  registry.Add<Actions::LerpDirectionToAxis>();
}

}  // namespace Vorn::SimpleAI

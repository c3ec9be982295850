/*
 * Builds a new wished direction from the collision the handler keeps and passes it to the brain.
 * The brain's axis is not touched, so the turn takes effect only as LerpDirectionToAxis eases the
 * axis over.
 */
#include "modules/ai/actions/ChangeDirectionFromObstacleCollision.h"

#include "engine/runtime/Application.h"

namespace Vorn::SimpleAI::Actions {

bool ChangeDirectionFromObstacleCollision::Action() {
  const Engine::Collision& collision = _collisionWithObstacleHandler->Collision();
  if (collision.ContactCount() == 0) return false;
  const Engine::Vec3 n = collision.ContactAt(0).normal;
  Components::AIMovementBrain& brain = *_aiMovementBrain;
  Engine::Random& random = brain.App()->GetRandom();
  const float a = random.Range(-randomRange, randomRange);
  const float b = random.Range(-randomRange, randomRange);
  // World x and z become the direction's x and y, without normalising: normal (1, 0, 0) with
  // shakes 0.05 and -0.1 gives (1.05, -0.1). A vertical normal leaves only the shake.
  brain.SetCurrentDirection({n.x + a, n.z + b});
  return true;
}

void ChangeDirectionFromObstacleCollision::Reflect(Core::Base::NodeBuilder<ChangeDirectionFromObstacleCollision>& t) {
  t.Base<Core::Base::CoreAction>().Group("SimpleAI");
  t.Parameter("randomRange", &ChangeDirectionFromObstacleCollision::randomRange).AtLeast(0);
  t.Field("_aiMovementBrain", &ChangeDirectionFromObstacleCollision::_aiMovementBrain).Private();
  t.Field("_collisionWithObstacleHandler", &ChangeDirectionFromObstacleCollision::_collisionWithObstacleHandler)
      .Private();
}

}  // namespace Vorn::SimpleAI::Actions

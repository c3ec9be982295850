/*
 * Draws two independent components and hands them to the brain, which ignores a draw that barely
 * differs from its current direction. The draws fill a square, so a corner reaches a length of
 * about 1.41.
 */
#include "modules/ai/actions/ChangeDirectionRandom.h"

#include "engine/runtime/Application.h"

namespace Vorn::SimpleAI::Actions {

bool ChangeDirectionRandom::Action() {
  Components::AIMovementBrain& brain = *_aiMovementBrain;
  Engine::Random& random = brain.App()->GetRandom();
  const float x = random.Range(-1.0f, 1.0f);
  const float y = random.Range(-1.0f, 1.0f);
  brain.SetCurrentDirection({x, y});
  return true;
}

void ChangeDirectionRandom::Reflect(Core::Base::NodeBuilder<ChangeDirectionRandom>& t) {
  t.Base<Core::Base::CoreAction>().Group("SimpleAI");
  t.Field("_aiMovementBrain", &ChangeDirectionRandom::_aiMovementBrain).Private();
}

}  // namespace Vorn::SimpleAI::Actions

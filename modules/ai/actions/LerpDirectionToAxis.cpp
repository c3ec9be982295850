/*
 * Moves the axis one step along the straight line to the wished direction: a frame of 0.02 s at
 * speed 5 takes axis (0, 0) to (0.1, 0) when (1, 0) is wished.
 */
#include "modules/ai/actions/LerpDirectionToAxis.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Application.h"

namespace Vorn::SimpleAI::Actions {

bool LerpDirectionToAxis::Action() {
  Components::AIMovementBrain& brain = *_aiMovementBrain;
  const float share = brain.App()->GetTime().DeltaTime() * brain.lerpDirectionSpeed;
  // std::clamp would let NaN through and spoil the axis, so a share that is not finite counts as 0
  // and the axis stays.
  const float t = std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 0.0f;
  const Engine::Vec2 axis = brain.Axis();
  brain.SetAxis(axis + (brain.CurrentDirection() - axis) * t);
  return true;
}

void LerpDirectionToAxis::Reflect(Core::Base::NodeBuilder<LerpDirectionToAxis>& t) {
  t.Base<Core::Base::CoreAction>().Group("SimpleAI");
  t.Field("_aiMovementBrain", &LerpDirectionToAxis::_aiMovementBrain).Private();
}

}  // namespace Vorn::SimpleAI::Actions

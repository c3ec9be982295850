/*
 * Takes new wished directions from the actions and announces them through DirectionChanged, while
 * the eased axis is a separate value written by LerpDirectionToAxis.
 */
#include "modules/ai/components/AIMovementBrain.h"

#include "engine/json/Json.h"

namespace Vorn::SimpleAI::Components {

void AIMovementBrain::SetCurrentDirection(const Engine::Vec2& direction) {
  const Engine::Vec2 change = direction - _currentDirection;
  // Compares squared lengths, so a change shorter than 0.00001 is dropped and setting the same
  // direction again raises no event.
  if (glm::dot(change, change) < 1e-10f) return;
  // Stored before the event, so that listeners already read the new direction.
  _currentDirection = direction;
  DirectionChanged.Invoke();
}

void AIMovementBrain::Reflect(Core::Base::NodeBuilder<AIMovementBrain>& t) {
  t.Base<Core::Base::CoreComponent>().Group("SimpleAI").Implements<Core::Packages::Joystick::Interfaces::IAxis2D>();
  t.Field("changeDirectionTime", &AIMovementBrain::changeDirectionTime).AtLeast(0);
  t.Field("lerpDirectionSpeed", &AIMovementBrain::lerpDirectionSpeed).AtLeast(0);
  t.Output<&AIMovementBrain::DirectionChanged>("DirectionChanged");
  t.Field("_currentDirection", &AIMovementBrain::_currentDirection).Private().With(Engine::Json::Finite());
  t.Field("Axis", &AIMovementBrain::_axis).NotStored();
}

}  // namespace Vorn::SimpleAI::Components

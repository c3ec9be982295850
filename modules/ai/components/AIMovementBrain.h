#pragma once
// An AI character's stick: a wished direction that the direction actions change and an
// axis that eases towards it (LerpDirectionToAxis), offered as the joystick's axis
// interface so the same movers that steer the player (KinematicMovable's InputAxis, a
// TransformMovable's) steer the character.

#include "core/base/CoreComponent.h"
#include "engine/runtime/Math.h"
#include "modules/joystick/Interfaces.h"

namespace Vorn::SimpleAI::Components {

class AIMovementBrain final : public Core::Base::CoreComponent, public Core::Packages::Joystick::Interfaces::IAxis2D {
 public:
  // Range (min, max) of the random wait between direction changes, in seconds.
  Engine::Vec2 changeDirectionTime{1.0f, 1.0f};
  // How fast the axis follows the wished direction, per second.
  float lerpDirectionSpeed = 10;
  Core::Base::OutputCorePort DirectionChanged;

  Engine::Vec2 CurrentDirection() const { return _currentDirection; }
  // Stores a new wished direction and fires DirectionChanged; the same direction again
  // (closer than 1e-5) changes nothing.
  void SetCurrentDirection(const Engine::Vec2& direction);

  Engine::Vec2 Axis() const override { return _axis; }
  void SetAxis(const Engine::Vec2& axis) override { _axis = axis; }

  static void Reflect(Core::Base::NodeBuilder<AIMovementBrain>& t);

 private:
  Engine::Vec2 _currentDirection{0.0f};
  Engine::Vec2 _axis{0.0f};
};

}  // namespace Vorn::SimpleAI::Components

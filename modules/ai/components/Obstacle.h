#pragma once
// Marks a scene object that AI characters turn away from when they bump into it
// (CollisionWithObstacleHandler).

#include "core/base/CoreComponent.h"

namespace Vorn::SimpleAI::Components {

class Obstacle final : public Core::Base::CoreComponent {
 public:
  static void Reflect(Core::Base::NodeBuilder<Obstacle>& t);
};

}  // namespace Vorn::SimpleAI::Components

#pragma once
// How far a random walk target lies from the character: FindRandomPath and FindFleePath
// draw a distance between minDistance and maxDistance.

#include "core/base/CoreComponent.h"

namespace Vorn::Pathfinding::Components {

class RandomPathFinding final : public Core::Base::CoreComponent {
 public:
  float minDistance = 5;
  float maxDistance = 10;

  static void Reflect(Core::Base::NodeBuilder<RandomPathFinding>& t);
};

}  // namespace Vorn::Pathfinding::Components

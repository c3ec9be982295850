#pragma once
// Marks the scene object that owns the player's rigid body, so that detectors can tell the
// player from everything else that enters their trigger.

#include "core/base/CoreComponent.h"

namespace Vorn::BaseTags::Components {

class PlayerTag final : public Core::Base::CoreComponent {
 public:
  static void Reflect(Core::Base::NodeBuilder<PlayerTag>& t);
};

}  // namespace Vorn::BaseTags::Components

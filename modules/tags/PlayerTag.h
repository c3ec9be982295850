#pragma once
// Marks the object that owns the player's rigid body, so trigger detectors (and the AI that
// reads them) can tell the player from everything else that enters them.

#include "core/base/CoreComponent.h"

namespace Vorn::BaseTags::Components {

class PlayerTag final : public Core::Base::CoreComponent {
 public:
  static void Reflect(Core::Base::NodeBuilder<PlayerTag>& t);
};

}  // namespace Vorn::BaseTags::Components

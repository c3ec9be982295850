#pragma once
// Marks the object that owns an enemy's rigid body, for the enemy trigger detectors.

#include "core/base/CoreComponent.h"

namespace Vorn::BaseTags::Components {

class EnemyTag final : public Core::Base::CoreComponent {
 public:
  static void Reflect(Core::Base::NodeBuilder<EnemyTag>& t);
};

}  // namespace Vorn::BaseTags::Components

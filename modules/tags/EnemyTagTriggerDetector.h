#pragma once
// Reports an enemy's body entering and leaving its trigger (onEnemyEntered, then
// EnemyEntered; onEnemyExited, then EnemyExited) and remembers the last enemy seen.

#include "modules/tags/EnemyTag.h"
#include "modules/tags/TagTriggerDetector.h"

namespace Vorn::BaseTags::Components {

class EnemyTagTriggerDetector final : public TagTriggerDetector<EnemyTag> {
 public:
  EnemyTag* Enemy() const { return Last(); }

  static void Reflect(Core::Base::NodeBuilder<EnemyTagTriggerDetector>& t);
};

}  // namespace Vorn::BaseTags::Components

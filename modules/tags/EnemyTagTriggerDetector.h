#pragma once
// Reports an enemy's body entering and leaving its trigger (onEnemyEntered, then
// EnemyEntered; onEnemyExited, then EnemyExited) and remembers the last enemy seen.

#include <vector>

#include "engine/reflection/SettingsCheck.h"
#include "modules/tags/EnemyTag.h"
#include "modules/tags/TagTriggerDetector.h"

namespace Vorn::BaseTags::Components {

class EnemyTagTriggerDetector final : public TagTriggerDetector<EnemyTag> {
 public:
  EnemyTag* Enemy() const { return Last(); }

  void CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems);
  static void Reflect(Core::Base::NodeBuilder<EnemyTagTriggerDetector>& t);
};

}  // namespace Vorn::BaseTags::Components

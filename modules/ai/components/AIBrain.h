#pragma once
// What an AI character is busy with, set at design time for the graphs and tools that look
// at it; no node of the framework reads or changes it.

#include <cstdint>
#include <vector>

#include "core/base/CoreComponent.h"
#include "engine/reflection/SettingsCheck.h"

namespace Vorn::SimpleAI::Components {

enum class States : std::int32_t {
  Roaming = 0,
  Fighting = 1,
  HealSearching = 2,
  AmmoSearching = 3,
  Stopped = 4,
  Escape = 5,
};

class AIBrain final : public Core::Base::CoreComponent {
 public:
  States state = States::Roaming;

  void CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems);
  static void Reflect(Core::Base::NodeBuilder<AIBrain>& t);
};

}  // namespace Vorn::SimpleAI::Components

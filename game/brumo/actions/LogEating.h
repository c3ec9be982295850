#pragma once
// Writes a kill and where the evolution stands to the information log in one line, so a
// headless run or a player's log shows what the creature ate. Chain it after
// ApplyEvolutionPoints on the killer's Killed:
//   "Mouth ate 'Berry 2' (+1): evolution level 2, 1 of 3 points"

#include <string>

#include "core/base/CoreAction.h"
#include "core/base/Injected.h"
#include "modules/evolution/EvolutionDataHolder.h"
#include "modules/killer/TriggerKillerComponent.h"

namespace Game::Brumo::Actions {

class LogEating final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<Vorn::SimpleTriggerKiller::Components::TriggerKillerComponent> _triggerKillerComponent;
  Vorn::Core::Base::Injected<Vorn::EvolutionSystem::Components::EvolutionDataHolder> _evolutionDataHolder;

 public:
  // The line Action writes; empty before the killer's first kill.
  std::string Line() const;

  static void Reflect(Vorn::Core::Base::NodeBuilder<LogEating>& t);

 protected:
  // False before the first kill.
  bool Action() override;
};

}  // namespace Game::Brumo::Actions

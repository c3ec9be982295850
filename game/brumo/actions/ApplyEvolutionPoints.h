#pragma once
// Chained to a killer's Killed: adds what the kill was worth (the killed receiver's
// pointsForKill) to the evolution its holder names, with the points-changed step. Before
// any kill it has nothing to add and fails.

#include "core/base/CoreAction.h"
#include "modules/evolution/EvolutionDataHolder.h"
#include "modules/killer/TriggerKillerComponent.h"

namespace Vorn::Game::Brumo::Actions {

class ApplyEvolutionPoints final : public Core::Base::CoreAction {
 public:
  static void Reflect(Core::Base::NodeBuilder<ApplyEvolutionPoints>& t);

 protected:
  bool Action() override;

 private:
  Core::Base::Injected<SimpleTriggerKiller::Components::TriggerKillerComponent> triggerKillerComponent;
  Core::Base::Injected<EvolutionSystem::Components::EvolutionDataHolder> evolutionDataHolder;
};

}  // namespace Vorn::Game::Brumo::Actions

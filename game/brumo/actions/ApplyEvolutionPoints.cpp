#include "game/brumo/actions/ApplyEvolutionPoints.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Game::Brumo::Actions {

bool ApplyEvolutionPoints::Action() {
  auto& killer = *triggerKillerComponent;
  if (killer.Kills() == 0) {
    Engine::Log::Error("ApplyEvolutionPoints on '" + killer.Owner().Name() +
                       "': its killer has killed nothing yet; chain it to the killer's Killed");
    return false;
  }
  // What the kill was worth when it happened, so a receiver that destroyed itself on being
  // killed still counts.
  evolutionDataHolder->Data().AddPoints(killer.LastKillPoints());
  return true;
}

void ApplyEvolutionPoints::Reflect(Core::Base::NodeBuilder<ApplyEvolutionPoints>& t) {
  t.Base<Core::Base::CoreAction>().Group("Brumo");
  t.Field("triggerKillerComponent", &ApplyEvolutionPoints::triggerKillerComponent).Private();
  t.Field("evolutionDataHolder", &ApplyEvolutionPoints::evolutionDataHolder).Private();
}

}  // namespace Vorn::Game::Brumo::Actions

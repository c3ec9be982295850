/*
 * Adds the evolution components to the reflection registry. A new component of this module needs
 * its own Add here to be registered along with the others.
 */
#include "modules/evolution/Register.h"

#include "engine/reflection/Registry.h"
#include "modules/evolution/EvolutionDataComponent.h"
#include "modules/evolution/EvolutionDataHolder.h"
#include "modules/evolution/EvolutionPresenter.h"

namespace Vorn::EvolutionSystem {

void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.Add<Components::EvolutionDataComponent>();
  registry.Add<Components::EvolutionDataHolder>();
  registry.Add<Components::EvolutionPresenter>();
}

}  // namespace Vorn::EvolutionSystem

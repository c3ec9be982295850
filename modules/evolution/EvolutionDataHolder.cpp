/*
 * Looks the reference up anew at each Data call, so data assigned or destroyed after creation is
 * noticed at the next use; callers get a reference and need no null check.
 */
#include "modules/evolution/EvolutionDataHolder.h"

#include "engine/runtime/Errors.h"

namespace Vorn::EvolutionSystem::Components {

EvolutionDataComponent& EvolutionDataHolder::Data() const {
  if (auto* data = evolutionDataComponent.Get()) return *data;
  throw Engine::ConfigurationError("evolutionDataComponent is not set");
}

void EvolutionDataHolder::Reflect(Core::Base::NodeBuilder<EvolutionDataHolder>& t) {
  t.Base<Core::Base::CoreComponent>().Group("EvolutionSystem");
  t.Field("evolutionDataComponent", &EvolutionDataHolder::evolutionDataComponent);
}

}  // namespace Vorn::EvolutionSystem::Components

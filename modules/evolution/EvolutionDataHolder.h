#pragma once
// Hands an evolution data component that lives elsewhere (on the creature's root, say) to
// the actions of its entity, which reach it through injection.

#include "core/base/CoreComponent.h"
#include "engine/runtime/Object.h"
#include "modules/evolution/EvolutionDataComponent.h"

namespace Vorn::EvolutionSystem::Components {

class EvolutionDataHolder final : public Core::Base::CoreComponent {
 public:
  Engine::Ref<EvolutionDataComponent> evolutionDataComponent;

  // The data component, or ConfigurationError "evolutionDataComponent is not set" (also
  // once it is destroyed). Checked at use, not at creation: a creature may be handed its
  // data after it was made.
  EvolutionDataComponent& Data() const;

  static void Reflect(Core::Base::NodeBuilder<EvolutionDataHolder>& t);
};

}  // namespace Vorn::EvolutionSystem::Components

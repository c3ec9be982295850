/*
 * Registers the component's output and its trigger method by name, so a graph or event list can
 * reach the regeneration signal.
 */
#include "game/brumo/components/RegenerateComponent.h"

namespace Game::Brumo::Components {

void RegenerateComponent::Reflect(Vorn::Core::Base::NodeBuilder<RegenerateComponent>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group("Brumo");
  t.Output<&RegenerateComponent::Regenerate>("Regenerate");
  t.Method<&RegenerateComponent::OnRegenerate>("OnRegenerate");
}

}  // namespace Game::Brumo::Components

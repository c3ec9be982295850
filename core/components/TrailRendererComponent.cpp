/*
 * Publishes a trail renderer reference as a field; the check for an empty one is made in
 * Configure() and not repeated here afterwards.
 */
#include "core/components/TrailRendererComponent.h"

#include "engine/runtime/Errors.h"

namespace Vorn::Core::Components {

void TrailRendererComponent::Configure() {
  if (!TrailRenderer) throw Engine::ConfigurationError("TrailRenderer not set");
}

void TrailRendererComponent::Reflect(Base::NodeBuilder<TrailRendererComponent>& t) {
  t.Base<Base::CoreComponent>().Group("Core");
  t.Field("TrailRenderer", &TrailRendererComponent::TrailRenderer);
}

}  // namespace Vorn::Core::Components

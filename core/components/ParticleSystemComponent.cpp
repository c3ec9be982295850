/*
 * Holds a particle system reference and refuses to be configured without one.
 */
#include "core/components/ParticleSystemComponent.h"

#include "engine/runtime/Errors.h"

namespace Vorn::Core::Components {

void ParticleSystemComponent::Configure() {
  // The message names the field as Reflect() registers it, so the setting can be found by that
  // name.
  if (!particleSystem) throw Engine::ConfigurationError("particleSystem is not set");
}

void ParticleSystemComponent::Reflect(Base::NodeBuilder<ParticleSystemComponent>& t) {
  t.Base<Base::CoreComponent>().Group("Core");
  t.Field("particleSystem", &ParticleSystemComponent::particleSystem);
}

}  // namespace Vorn::Core::Components

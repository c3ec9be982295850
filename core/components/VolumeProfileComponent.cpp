/*
 * Publishes a volume reference as a field; Configure() throws a ConfigurationError when it is
 * empty, naming the field as registered.
 */
#include "core/components/VolumeProfileComponent.h"

#include "engine/runtime/Errors.h"

namespace Vorn::Core::Components {

void VolumeProfileComponent::Configure() {
  if (!volume) throw Engine::ConfigurationError("volume not set");
}

void VolumeProfileComponent::Reflect(Base::NodeBuilder<VolumeProfileComponent>& t) {
  t.Base<Base::CoreComponent>().Group("Core");
  t.Field("volume", &VolumeProfileComponent::volume);
}

}  // namespace Vorn::Core::Components

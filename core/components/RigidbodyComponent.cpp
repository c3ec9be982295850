/*
 * Publishes a rigid body reference as a field and makes Configure() throw a ConfigurationError
 * while it is empty.
 */
#include "core/components/RigidbodyComponent.h"

#include "engine/runtime/Errors.h"

namespace Vorn::Core::Components {

void RigidbodyComponent::Configure() {
  if (!Rigidbody) throw Engine::ConfigurationError("Rigidbody not set");
}

void RigidbodyComponent::Reflect(Base::NodeBuilder<RigidbodyComponent>& t) {
  t.Base<Base::CoreComponent>().Group("Core");
  t.Field("Rigidbody", &RigidbodyComponent::Rigidbody);
}

}  // namespace Vorn::Core::Components

/*
 * Registers no field, since Configure() fills the transform reference from the object itself.
 */
#include "core/components/TransformComponent.h"

namespace Vorn::Core::Components {

void TransformComponent::Reflect(Base::NodeBuilder<TransformComponent>& t) {
  t.Base<Base::CoreComponent>().Group("Core");
}

}  // namespace Vorn::Core::Components

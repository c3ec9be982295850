/*
 * Publishes no field for the transform, because Configure fills that reference from the scene
 * object itself.
 */
#include "core/components/TransformComponent.h"

namespace Vorn::Core::Components {

void TransformComponent::Reflect(Base::NodeBuilder<TransformComponent>& t) {
  t.Name("Vorn.Core.Components.TransformComponent").Base<Base::CoreComponent>().Group("Core");
}

}  // namespace Vorn::Core::Components

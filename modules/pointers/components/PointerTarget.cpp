/*
 * Shows the target's transform reference read-only and unstored, since Configure looks it up again
 * on the target's own object.
 */
#include "modules/pointers/components/PointerTarget.h"

namespace Vorn::EnemyPointers::Components {

void PointerTarget::Reflect(Core::Base::NodeBuilder<PointerTarget>& t) {
  t.Base<Core::Base::CoreComponent>().Group("EnemyPointers");
  t.Field("TransformComponent", &PointerTarget::_transformComponent).NotStored().ReadOnly();
}

}  // namespace Vorn::EnemyPointers::Components

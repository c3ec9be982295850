#pragma once
// Pointers on a ring of a user-interface layer, turned towards their targets on the ground
// plane (world x to the layer's x, world z to its y) and hidden while the target is within
// hidePointerDistance of the reference point. AnimatePointers2D places them every frame.
// Refresh makes one pointer per target of the targets list.

#include <vector>

#include "core/base/CoreComponent.h"
#include "core/components/TransformComponent.h"
#include "engine/events/EventList.h"
#include "engine/runtime/SceneObject.h"
#include "modules/pointers/components/PointerInstance.h"
#include "modules/pointers/components/PointerTargetsList.h"

namespace Vorn::EnemyPointers::Components {

class EnemyPointers2D final : public Core::Base::CoreComponent {
 public:
  // The reference point in the world (the player).
  Engine::Ref<Core::Components::TransformComponent> zeroPoint;
  Engine::Ref<PointerTargetsList> pointerTargetsList;
  // The pointer template; carries a PointerInstance.
  Engine::Ref<Engine::SceneObject> pointerPrefab;
  // Distance of the pointers from the reference point, in the local units of the pointers' parent.
  float radius = 300;
  // World distance at or below which a pointer is hidden.
  float hidePointerDistance = 300;
  Engine::EventList<> onRefresh;
  Core::Base::InputCorePort Refresh;
  Core::Base::OutputCorePort Refreshed;
  std::vector<Engine::Ref<PointerInstance>> PointerInstances;

  // Destroys the pointers, refreshes the targets list and makes one pointer per target;
  // fires Refreshed, then raises onRefresh.
  void RefreshPointers();

  static void Reflect(Core::Base::NodeBuilder<EnemyPointers2D>& t);

 protected:
  void Configure() override;
};

}  // namespace Vorn::EnemyPointers::Components

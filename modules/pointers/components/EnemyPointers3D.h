#pragma once
// Pointers on a sphere around the reference point in the world, each looking at its
// target. AnimatePointers3D places them every frame.
// Refresh makes one pointer per target of the targets list.

#include <vector>

#include "core/base/CoreComponent.h"
#include "core/components/TransformComponent.h"
#include "engine/events/EventList.h"
#include "engine/runtime/SceneObject.h"
#include "modules/pointers/components/PointerInstance.h"
#include "modules/pointers/components/PointerTargetsList.h"

namespace Vorn::EnemyPointers::Components {

class EnemyPointers3D final : public Core::Base::CoreComponent {
 public:
  // The reference point in the world (the player).
  Engine::Ref<Core::Components::TransformComponent> zeroPoint;
  Engine::Ref<PointerTargetsList> pointerTargetsList;
  // The pointer template; carries a PointerInstance.
  Engine::Ref<Engine::SceneObject> pointerPrefab;
  // Distance of the pointers from the reference point, in world units.
  float radius = 1;
  Engine::EventList<> onRefresh;
  Core::Base::InputCorePort Refresh;
  Core::Base::OutputCorePort Refreshed;
  std::vector<Engine::Ref<PointerInstance>> PointerInstances;

  // Destroys the pointers, refreshes the targets list and makes one pointer per target;
  // fires Refreshed, then raises onRefresh.
  void RefreshPointers();

  static void Reflect(Core::Base::NodeBuilder<EnemyPointers3D>& t);

 protected:
  void Configure() override;
};

}  // namespace Vorn::EnemyPointers::Components

/*
 * Rebuilds the target list by a depth-first walk: Refresh empties it, Gather appends an object's
 * own targets before those of its children, and listeners are told once the list is complete.
 */
#include "modules/pointers/components/PointerTargetsList.h"

#include "engine/runtime/SceneObject.h"

namespace Vorn::EnemyPointers::Components {

void PointerTargetsList::Gather(const Engine::SceneObject& object) {
  for (PointerTarget* target : object.GetComponents<PointerTarget>()) PointerTargets.emplace_back(target);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    const Engine::SceneObject& child = object.Child(i);
    // Only children are tested, so the starting object gives its targets even when it is inactive
    // itself, and an inactive child cuts off its whole subtree.
    if (child.ActiveSelf()) Gather(child);
  }
}

void PointerTargetsList::Refresh() {
  PointerTargets.clear();
  const Engine::SceneObject* self = _self.Get();
  Gather(self != nullptr ? *self : Owner());
  refreshed.Invoke();
}

void PointerTargetsList::Reflect(Core::Base::NodeBuilder<PointerTargetsList>& t) {
  t.Base<Core::Base::CoreComponent>().Group("EnemyPointers");
  t.Field("PointerTargets", &PointerTargetsList::PointerTargets).NotStored().ReadOnly();
  t.Field("refreshed", &PointerTargetsList::refreshed);
  t.Field("_self", &PointerTargetsList::_self).Private();
  t.Method<&PointerTargetsList::Refresh>("Refresh");
}

}  // namespace Vorn::EnemyPointers::Components

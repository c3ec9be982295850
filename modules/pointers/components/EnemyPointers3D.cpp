/*
 * Holds the settings and the live pointers of the 3D flavour. RefreshPointers rebuilds
 * PointerInstances through the same MakePointers as the 2D set, and AnimatePointers3D moves
 * whatever that list holds.
 */
#include "modules/pointers/components/EnemyPointers3D.h"

#include "engine/runtime/Errors.h"
#include "modules/pointers/components/PointerSet.h"

namespace Vorn::EnemyPointers::Components {

// The template is not demanded here, unlike in the 2D set: without one, a refresh removes the old
// pointers, logs a warning and makes none.
void EnemyPointers3D::Configure() {
  if (!zeroPoint) throw Engine::ConfigurationError("zeroPoint is not set");
  if (!pointerTargetsList) throw Engine::ConfigurationError("pointerTargetsList is not set");
}

void EnemyPointers3D::RefreshPointers() {
  if (PointerTargetsList* targets = pointerTargetsList.Get()) {
    Detail::MakePointers(*this, *targets, pointerPrefab.Get(), PointerInstances);
  }
  // Listeners on the port run before those on the event list, and both find PointerInstances
  // already rebuilt.
  Refreshed.Invoke();
  onRefresh.Invoke();
}

void EnemyPointers3D::Reflect(Core::Base::NodeBuilder<EnemyPointers3D>& t) {
  t.Base<Core::Base::CoreComponent>().Group("EnemyPointers");
  t.Field("zeroPoint", &EnemyPointers3D::zeroPoint);
  t.Field("pointerTargetsList", &EnemyPointers3D::pointerTargetsList);
  t.Field("pointerPrefab", &EnemyPointers3D::pointerPrefab);
  t.Field("radius", &EnemyPointers3D::radius).AtLeast(0);
  t.Field("onRefresh", &EnemyPointers3D::onRefresh);
  t.Input<&EnemyPointers3D::Refresh, &EnemyPointers3D::RefreshPointers>("Refresh");
  t.Output<&EnemyPointers3D::Refreshed>("Refreshed");
  t.Field("PointerInstances", &EnemyPointers3D::PointerInstances).NotStored().ReadOnly();
  t.Method<&EnemyPointers3D::RefreshPointers>("RefreshPointers");
}

}  // namespace Vorn::EnemyPointers::Components

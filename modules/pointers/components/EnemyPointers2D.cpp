/*
 * Holds the settings and the live pointers of the 2D flavour. Configure rejects a set that lacks
 * its reference point, targets list or template. RefreshPointers has MakePointers rebuild
 * PointerInstances, which AnimatePointers2D then reads to place them; targets added later get no
 * pointer until the next refresh.
 */
#include "modules/pointers/components/EnemyPointers2D.h"

#include "engine/runtime/Errors.h"
#include "modules/pointers/components/PointerSet.h"

namespace Vorn::EnemyPointers::Components {

void EnemyPointers2D::Configure() {
  if (!zeroPoint) throw Engine::ConfigurationError("zeroPoint is not set");
  if (!pointerTargetsList) throw Engine::ConfigurationError("pointerTargetsList is not set");
  if (!pointerPrefab) throw Engine::ConfigurationError("pointerPrefab is not set");
}

void EnemyPointers2D::RefreshPointers() {
  if (PointerTargetsList* targets = pointerTargetsList.Get()) {
    Detail::MakePointers(*this, *targets, pointerPrefab.Get(), PointerInstances);
  }
  // Both notifications go out after the rebuild, so listeners see the new pointers. They also fire
  // when the targets list is gone and nothing was rebuilt.
  Refreshed.Invoke();
  onRefresh.Invoke();
}

void EnemyPointers2D::Reflect(Core::Base::NodeBuilder<EnemyPointers2D>& t) {
  t.Base<Core::Base::CoreComponent>().Group("EnemyPointers");
  t.Field("zeroPoint", &EnemyPointers2D::zeroPoint);
  t.Field("pointerTargetsList", &EnemyPointers2D::pointerTargetsList);
  t.Field("pointerPrefab", &EnemyPointers2D::pointerPrefab);
  t.Field("radius", &EnemyPointers2D::radius).AtLeast(0);
  t.Field("hidePointerDistance", &EnemyPointers2D::hidePointerDistance).AtLeast(0);
  t.Field("onRefresh", &EnemyPointers2D::onRefresh);
  t.Input<&EnemyPointers2D::Refresh, &EnemyPointers2D::RefreshPointers>("Refresh");
  t.Output<&EnemyPointers2D::Refreshed>("Refreshed");
  // Not stored, because the instances are made at run time by each refresh.
  t.Field("PointerInstances", &EnemyPointers2D::PointerInstances).NotStored().ReadOnly();
  t.Method<&EnemyPointers2D::RefreshPointers>("RefreshPointers");
}

}  // namespace Vorn::EnemyPointers::Components

/*
 * Copies the time parameter to the trail renderer held by the injected component on every run.
 * Required throws before the assignment when that renderer is empty or destroyed.
 */
#include "core/actions/TrailRendererChangeTime.h"

#include "core/actions/Support.h"

namespace Vorn::Core::Actions {

bool TrailRendererChangeTime::Action() {
  // The member on the left is the renderer's; the one on the right is this action's parameter.
  Detail::Required(_trailRendererComponent->TrailRenderer, "TrailRenderer not set").time = time;
  return true;
}

void TrailRendererChangeTime::Reflect(Base::NodeBuilder<TrailRendererChangeTime>& t) {
  t.Base<Base::CoreAction>().Group("Core/TrailRendererComponent");
  t.Field("_trailRendererComponent", &TrailRendererChangeTime::_trailRendererComponent).Private();
  t.Parameter("time", &TrailRendererChangeTime::time).AtLeast(0);
}

}  // namespace Vorn::Core::Actions

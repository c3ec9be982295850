/*
 * Calls Clear on the renderer held by the injected component; the action itself writes no time
 * value. Required throws first when the renderer is empty or destroyed.
 */
#include "core/actions/TrailRendererResetTime.h"

#include "core/actions/Support.h"

namespace Vorn::Core::Actions {

bool TrailRendererResetTime::Action() {
  Detail::Required(_trailRendererComponent->TrailRenderer, "TrailRenderer not set").Clear();
  return true;
}

void TrailRendererResetTime::Reflect(Base::NodeBuilder<TrailRendererResetTime>& t) {
  t.Base<Base::CoreAction>().Group("Core/TrailRendererComponent");
  t.Field("_trailRendererComponent", &TrailRendererResetTime::_trailRendererComponent).Private();
}

}  // namespace Vorn::Core::Actions

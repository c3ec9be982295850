/*
 * Clears the run-wide flag that LaunchChecker keeps in a static member, then lets the chain go on;
 * the launch count stays untouched.
 */
#include "modules/launch/actions/ResetFirstLaunch.h"

#include "modules/launch/components/LaunchChecker.h"

namespace Vorn::LaunchCounter::Actions {

bool ResetFirstLaunch::Action() {
  Components::LaunchChecker::ResetFirstLaunch();
  return true;
}

void ResetFirstLaunch::Reflect(Core::Base::NodeBuilder<ResetFirstLaunch>& t) {
  t.Base<Core::Base::CoreAction>().Group("Launch Counter");
}

}  // namespace Vorn::LaunchCounter::Actions

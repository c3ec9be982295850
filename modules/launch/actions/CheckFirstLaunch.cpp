/*
 * Branches on LaunchChecker's answer: on a first launch it fires the FirstLaunch output and
 * returns false, otherwise it fires nothing and returns true.
 */
#include "modules/launch/actions/CheckFirstLaunch.h"

#include "modules/launch/components/LaunchChecker.h"

namespace Vorn::LaunchCounter::Actions {

using Components::LaunchChecker;

bool CheckFirstLaunch::Action() {
  if (!LaunchChecker::FirstLaunch()) return true;
  FirstLaunch.Invoke();
  return false;
}

void CheckFirstLaunch::Reflect(Core::Base::NodeBuilder<CheckFirstLaunch>& t) {
  t.Base<Core::Base::CoreAction>().Group("Launch Counter");
  t.Output<&CheckFirstLaunch::FirstLaunch>("FirstLaunch");
}

}  // namespace Vorn::LaunchCounter::Actions

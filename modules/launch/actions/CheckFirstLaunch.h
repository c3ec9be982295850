#pragma once
// On a first launch fires FirstLaunch and stops the chain, so only the first-run branch
// runs; otherwise the chain goes on through OnExecuted.

#include "core/base/CoreAction.h"

namespace Vorn::LaunchCounter::Actions {

class CheckFirstLaunch final : public Core::Base::CoreAction {
 public:
  Core::Base::OutputCorePort FirstLaunch;

  static void Reflect(Core::Base::NodeBuilder<CheckFirstLaunch>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::LaunchCounter::Actions

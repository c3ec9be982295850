#pragma once
// Switches the first-launch flag off for the rest of the run, once first-run content was shown.

#include "core/base/CoreAction.h"

namespace Vorn::LaunchCounter::Actions {

class ResetFirstLaunch final : public Core::Base::CoreAction {
 public:
  static void Reflect(Core::Base::NodeBuilder<ResetFirstLaunch>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::LaunchCounter::Actions

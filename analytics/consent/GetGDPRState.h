#pragma once
// Branches a consent screen on the stored answer: OnApplies when it is consent, else
// OnDoesNotApplies. Goes on.

#include "core/base/CoreAction.h"
#include "core/base/Ports.h"

namespace Vorn::KelvoAnalytics::Actions::GDPR {

class GetGDPRState final : public Core::Base::CoreAction {
 public:
  Core::Base::OutputCorePort OnApplies;
  Core::Base::OutputCorePort OnDoesNotApplies;

  static void Reflect(Core::Base::NodeBuilder<GetGDPRState>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::KelvoAnalytics::Actions::GDPR
